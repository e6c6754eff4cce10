/*
 * Replaces the program's global new and delete with malloc-based versions that can count, then
 * uses them to check that processBlock allocates nothing through them. A CountedScope zeroes the
 * total and turns counting on for its own thread, and the tests read the total while the scope is
 * still open. One test shows that the counter does notice an allocation, since a zero from the
 * other would prove nothing otherwise. Direct calls to malloc are not seen.
 */
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

// Sanitizer runtimes bring their own allocation functions; this counter stays out of those builds.
#ifndef MIVEX_SANITIZED

// The whole test program's global allocation functions, so a test can count what one thread
// allocates inside a scope. Everything else allocates as usual.
namespace
{
    // Per thread, so what other threads allocate during a block is not charged to it.
    thread_local bool countingAllocations = false;
    std::atomic<long> allocationsSeen { 0 };

    void* allocate (std::size_t size)
    {
        if (countingAllocations)
            allocationsSeen.fetch_add (1);

        // malloc may return null for size 0, which would pass for a failure here; asking for one
        // byte avoids that.
        if (void* p = std::malloc (size == 0 ? 1 : size))
            return p;

        throw std::bad_alloc();
    }
}

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
// allocate reports failure by throwing, so the nothrow forms turn the exception into null. They
// are counted too.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { try { return allocate (size); } catch (...) { return nullptr; } }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { try { return allocate (size); } catch (...) { return nullptr; } }
// Every form of delete must end in free, because the memory came from malloc.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

namespace mivex
{
namespace
{
    struct CountedScope
    {
        // Scopes must not be nested: an inner one would reset the total and, on closing, stop the
        // outer one's counting.
        CountedScope() { allocationsSeen = 0; countingAllocations = true; }
        ~CountedScope() { countingAllocations = false; }
    };
}

TEST (AudioThread, TheCounterSeesAllocations)
{
    long seen = 0;
    {
        CountedScope counting;
        auto text = std::make_unique<juce::String> ("an allocation");
        seen = allocationsSeen.load();
    }
    EXPECT_GE (seen, 1);
}

TEST (AudioThread, BlockProcessingAllocatesNothing)
{
    test::ProcessorHarness harness;
    auto& p = *harness.processor;

    auto slots = std::make_unique<PulseSampleSlots>();
    for (auto& slot : slots->samples)
        for (int i = 0; i < 2000; ++i)
            slot.data()[i] = 0.5f;

    p.midiToPulsePitch = true;
    p.midiToNoiseClock = true;

    harness.setParameter ("SequencerEnable", 1.0f);
    harness.setParameter ("SequencerRate", 1.0f);
    harness.setParameter ("SequencerLength", 3.0f / 15.0f);
    harness.setParameter ("PulseRandomCycle", 1.0f);
    harness.setParameter ("NoiseRandomCycle", 1.0f);
    harness.setParameter ("PulseRandomStep", 1.0f);
    harness.setParameter ("NoiseRandomStep", 1.0f);
    for (auto* id : { "EchoEnable", "OctaveEnable", "PhaserEnable", "SpringEnable" })
        harness.setParameter (id, 1.0f);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.ensureSize (256);

    auto process = [&]
    {
        buffer.clear();
        CountedScope counting;
        p.processBlock (buffer, midi);
        // Read before the caller's EXPECT_EQ runs, so nothing the test framework allocates is
        // included.
        return allocationsSeen.load();
    };

    // This call's count is ignored, so only the blocks of the loop below are held to zero.
    process();                                        // the first update takes the parameters
    p.voice.setSampleSlots (slots.get());

    using E = EffectSlot;
    const EffectOrder reversed { E::spring, E::phaser, E::octaveFilter, E::echo };

    const float values[] { 0.1f, 0.9f, 0.4f, 0.7f };
    for (int block = 0; block < 64; ++block)
    {
        // Parameter changes and notes between blocks, as the host and the editor make them,
        // Mix values across the middle and new effect orders among them.
        harness.setParameter ("PulseXFade", values[block % 4]);
        // The shifted indices give the parameters different values in one block: block 0 sets
        // PulseStart to 0.9, NoiseTone to 0.4 and EchoMix to 0.7.
        harness.setParameter ("PulseStart", values[(block + 1) % 4]);
        harness.setParameter ("NoiseTone", values[(block + 2) % 4]);
        harness.setParameter ("EchoMix", values[(block + 3) % 4]);
        harness.setParameter ("PhaserMix", values[block % 4]);
        // Blocks 3, 15, 27 ask for the reversed order and 9, 21, 33 for the default, so each
        // request changes the order.
        if (block % 6 == 3)
            p.requestedEffectOrder = packEffectOrder (block % 12 == 3 ? reversed : defaultEffectOrder);
        harness.setParameter ("SequencerSync", block % 8 < 4 ? 0.0f : 1.0f);
        harness.playHead.playing = block % 16 < 12;
        // The position moves on by 256 / 24000 per block, also during the four blocks in sixteen
        // when the play head is stopped.
        harness.playHead.ppq = block * 256 / 24000.0;

        midi.clear();
        if (block % 5 == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 48 + block % 24, (juce::uint8) 100), 0);
        if (block % 5 == 2)
            midi.addEvent (juce::MidiMessage::noteOff (1, 48), 0);

        EXPECT_EQ (process(), 0) << "block " << block;
    }

    // slots is declared after harness and so is destroyed first; the voice must let go of the
    // pointer before that.
    p.voice.setSampleSlots (nullptr);
}

} // namespace mivex

#endif // MIVEX_SANITIZED
