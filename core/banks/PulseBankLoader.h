#pragma once

#include "core/banks/SampleDatabase.h"
#include "core/vantle/platform/WakeupSignal.h"
#include "engine/sequencer/PulseSampleSlots.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <atomic>
#include <cstdint>
#include <memory>

namespace mivex
{

/** Reads a bank's eight sample files into a complete set of pulse sample slots on its own thread
    and hands the finished set to the audio thread by swapping one pointer. The audio thread only
    posts requests and takes finished sets: it never waits on a file, a lock or an allocation.
    Sets that the audio thread lets go of are freed here, off the audio thread. */
class PulseBankLoader : private juce::Thread
{
public:
    PulseBankLoader();
    ~PulseBankLoader() override;

    /** Message thread: the list that bank indices refer to from now on. */
    void setBankList (std::shared_ptr<const SampleBankList> list);

    /** Audio thread: asks for a bank to be loaded; the latest request wins. */
    void requestBank (int bankIndex) noexcept;

    /** Audio thread: the set finished since the last call, or null. The loader keeps ownership.
        The set handed out before stays alive until retireReplacedSlots (or the next take). */
    const PulseSampleSlots* takeLoadedSlots() noexcept;

    /** Audio thread, once the voice plays the set just taken: retires the set it replaced, which
        the loader's thread frees when no reader holds a ReadScope. */
    void retireReplacedSlots() noexcept;

    /** Held by a thread other than the audio thread (the editor's waveform view) while it reads
        the slots the voice plays: no retired set is freed meanwhile. Take it before loading the
        voice's slots pointer. */
    class ReadScope
    {
    public:
        explicit ReadScope (const PulseBankLoader& l) noexcept : loader (l)
        {
            loader.readers.fetch_add (1);
            std::atomic_thread_fence (std::memory_order_seq_cst);   // orders the pointer loads after it
        }
        ~ReadScope() { loader.readers.fetch_sub (1); }

    private:
        const PulseBankLoader& loader;
        JUCE_DECLARE_NON_COPYABLE (ReadScope)
    };

    /** Audio thread: the set last taken, or null before the first. */
    const PulseSampleSlots* currentSlots() const noexcept;

    /** Never on the audio thread: waits until every request made so far has been loaded. */
    bool waitUntilLoaded (int timeoutMs) const;

    /** Fills slots with the first channel of each of the bank's files: up to one slot length,
        converted to the slots' rate, silence after the end; silence for a file that is missing or has no reader.
        Stops early (with silence) when shouldStop says so. */
    static void readBank (const SampleBank& bank, PulseSampleSlots& slots, juce::AudioFormatManager& formats,
                          const std::function<bool()>& shouldStop = {});

private:
    struct LoadedSet
    {
        PulseSampleSlots slots { PulseSampleSlots::Silent {} };
        LoadedSet* nextRetired = nullptr;
    };

    void run() override;
    void freeRetired() noexcept;
    static void freeChain (LoadedSet* set) noexcept;

    juce::AudioFormatManager formats;                 // loader thread

    juce::CriticalSection listLock;                   // never taken by the audio thread
    std::shared_ptr<const SampleBankList> bankList;   // guarded by listLock

    std::atomic<uint64_t> request { 0 };              // serial << 32 | bank index; written by the audio thread
    std::atomic<uint32_t> completedSerial { 0 };      // written by the loader thread
    std::atomic<LoadedSet*> finished { nullptr };     // loader -> audio thread
    std::atomic<LoadedSet*> retired { nullptr };      // audio -> loader thread (a lock-free stack)
    LoadedSet* inUse = nullptr;                       // audio thread
    LoadedSet* replaced = nullptr;                    // audio thread: the set inUse took over from
    mutable std::atomic<int> readers { 0 };           // ReadScopes held by other threads
    LoadedSet* awaitingFree = nullptr;                // loader thread: retired while a reader was in

    vantle::platform::WakeupSignal wakeup;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PulseBankLoader)
};

} // namespace mivex
