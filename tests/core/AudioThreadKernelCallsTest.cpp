#include "support/KernelCallCounter.h"
#include "support/ProcessorHarness.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace mivex
{
namespace
{
using test::KernelCall;
using test::KernelCallCounter;

long allocationsIn (const std::function<void()>& work)
{
    KernelCallCounter::Scope counting;
    work();
    return KernelCallCounter::count (KernelCall::allocation);
}

TEST (AudioThread, TheCounterSeesEveryKindOfCall)
{
    if (! KernelCallCounter::isAvailable())
        GTEST_SKIP() << "sanitizer builds bring their own allocator and thread functions";

    std::mutex mutex;
    juce::WaitableEvent event, neverSignalled;
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("mivex-counter-test");

    struct Row { const char* name; KernelCall kind; std::function<void()> call; };
    const Row rows[] = {
        { "new", KernelCall::allocation, [] { auto text = std::make_unique<juce::String> ("an allocation"); } },
        { "std::mutex", KernelCall::lock, [&] { const std::lock_guard<std::mutex> lock (mutex); } },
        { "juce::WaitableEvent::signal", KernelCall::signal, [&] { event.signal(); } },
        { "juce::WaitableEvent::wait", KernelCall::wait, [&] { neverSignalled.wait (1); } },
        { "juce::Thread::sleep", KernelCall::sleep, [] { juce::Thread::sleep (1); } },
        { "juce::File::exists", KernelCall::file, [&] { (void) file.exists(); } },
    };

    for (const auto& row : rows)
    {
        KernelCallCounter::Scope counting;
        row.call();
        EXPECT_GE (KernelCallCounter::count (row.kind), 1) << row.name;
    }

    // Another thread's calls are its own: it makes every call while this thread counts.
    std::atomic<int> stage { 0 };
    std::thread other ([&]
    {
        if (! mivex::test::waitUntil ([&] { return stage.load() != 0; }))
            return;
        for (const auto& row : rows)
            row.call();
        stage = 2;
    });

    long elsewhere = 0;
    {
        KernelCallCounter::Scope counting;
        stage = 1;
        // A plain spin: waiting on anything of the kernel's would be counted here.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds (10);
        while (stage.load() != 2 && std::chrono::steady_clock::now() < giveUp) {}
        elsewhere = KernelCallCounter::total();
    }
    EXPECT_EQ (stage.load(), 2) << "the other thread did not make its calls in 10 s";
    other.join();
    EXPECT_EQ (elsewhere, 0) << KernelCallCounter::describe();
}

TEST (AudioThread, BlockProcessingAllocatesNothing)
{
    if (! KernelCallCounter::isAvailable())
        GTEST_SKIP() << "sanitizer builds bring their own allocator";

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
        return allocationsIn ([&] { p.processBlock (buffer, midi); });
    };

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
        harness.setParameter ("PulseStart", values[(block + 1) % 4]);
        harness.setParameter ("NoiseTone", values[(block + 2) % 4]);
        harness.setParameter ("EchoMix", values[(block + 3) % 4]);
        harness.setParameter ("PhaserMix", values[block % 4]);
        if (block % 6 == 3)
            p.requestedEffectOrder = packEffectOrder (block % 12 == 3 ? reversed : defaultEffectOrder);
        harness.setParameter ("SequencerSync", block % 8 < 4 ? 0.0f : 1.0f);
        harness.playHead.playing = block % 16 < 12;
        harness.playHead.ppq = block * 256 / 24000.0;

        midi.clear();
        if (block % 5 == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 48 + block % 24, (juce::uint8) 100), 0);
        if (block % 5 == 2)
            midi.addEvent (juce::MidiMessage::noteOff (1, 48), 0);

        EXPECT_EQ (process(), 0) << "block " << block;
    }

    p.voice.setSampleSlots (nullptr);
}

// Under heavy load the spring's tail threads fall behind and the audio thread runs their jobs
// itself; it then signalled each result through a juce::WaitableEvent (a mutex and a condition
// broadcast), and it waited on that event for a job still in progress.
TEST (AudioThread, ARenderUnderLoadMakesNoKernelCalls)
{
    if (! KernelCallCounter::isAvailable())
        GTEST_SKIP() << "sanitizer builds bring their own allocator and thread functions";

    test::ProcessorHarness harness;
    auto& p = *harness.processor;
    p.setNonRealtime (false);
    for (auto* id : { "SequencerEnable", "EchoEnable", "OctaveEnable", "PhaserEnable", "SpringEnable" })
        harness.setParameter (id, 1.0f);

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.ensureSize (256);

    // In real time the spring's response is built on its own thread; the render starts once it plays.
    const auto& engine = p.spring.getEngine();
    for (int tries = 0; tries < 5000 && ! engine.isReady(); ++tries)
    {
        p.processBlock (buffer, midi);
        juce::Thread::sleep (1);
    }
    ASSERT_TRUE (engine.isReady());

    // Every core busy, as on a loaded machine.
    std::atomic<bool> loaded { true };
    std::vector<std::thread> load;
    for (unsigned k = 0; k < std::max (2u, std::thread::hardware_concurrency()); ++k)
        load.emplace_back ([&] { while (loaded.load (std::memory_order_relaxed)) {} });

    // Blocks back to back, as a host catching up after a stall: results fall due before the
    // tail threads look for them.
    const int ranBefore = engine.getCallerRunJobCount();
    long calls = 0;
    std::string seen;
    {
        KernelCallCounter::Scope counting;
        for (int block = 0; block < 2000; ++block)
        {
            buffer.clear();
            p.processBlock (buffer, midi);
        }
        calls = KernelCallCounter::total();
        seen = KernelCallCounter::describe();
    }

    loaded = false;
    for (auto& t : load)
        t.join();

    EXPECT_GT (engine.getCallerRunJobCount() - ranBefore, 0) << "the audio thread ran tail jobs itself";
    EXPECT_EQ (calls, 0) << seen;
}

} // namespace
} // namespace mivex
