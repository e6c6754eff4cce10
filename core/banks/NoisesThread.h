#pragma once

#include "core/banks/SampleDatabase.h"

#include <juce_events/juce_events.h>

#include <memory>

namespace mivex
{

class MivexProcessor;

/** The sample-bank rescan thread. Each start rebuilds the database once on this thread and hands
    the finished bank list to the message thread, which swaps it in whole (the audio thread and the
    editor never see a list that is being replaced). Asked to stop, the rescan ends at its next file. */
class NoisesThread : public juce::Thread,
                     private juce::AsyncUpdater
{
public:
    explicit NoisesThread (MivexProcessor& owner);
    ~NoisesThread() override;

    void run() override;

    /** Rescan thread: hands a finished list over and wakes the message thread. */
    void deliver (SampleBankList list);

    /** Message thread: the finished list waiting to be swapped in, or null. */
    std::unique_ptr<SampleBankList> takeDelivered();

    /** True from the start of a rescan until the message thread has swapped in its result. */
    bool isRescanPending() const;

private:
    void handleAsyncUpdate() override;

    MivexProcessor& processor;
    juce::CriticalSection deliveryLock;
    std::unique_ptr<SampleBankList> delivered;    // guarded by deliveryLock

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoisesThread)
};

} // namespace mivex
