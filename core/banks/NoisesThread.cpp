/*
 * Runs the bank rescan on its own thread and hands the finished list back to the message thread.
 * The scan started by run() ends in deliver(), whose async update has the processor fetch the list
 * through takeDelivered(). The lock guards that one waiting list.
 */
#include "core/banks/NoisesThread.h"

#include "core/MivexProcessor.h"

namespace mivex
{

NoisesThread::NoisesThread (MivexProcessor& owner)
    : juce::Thread ("NoisesThread"),
      processor (owner)
{
}

NoisesThread::~NoisesThread()
{
    // The rescan looks at the exit flag before every file, so this wait is short.
    stopThread (-1);
    // Comes after the thread has ended, since a running scan could still trigger an update.
    cancelPendingUpdate();
}

void NoisesThread::run()
{
    if (! threadShouldExit())
        processor.rebuildSampleDatabase (true);
}

void NoisesThread::deliver (SampleBankList list)
{
    {
        const juce::ScopedLock lock (deliveryLock);
        delivered = std::make_unique<SampleBankList> (std::move (list));
    }

    triggerAsyncUpdate();
}

std::unique_ptr<SampleBankList> NoisesThread::takeDelivered()
{
    const juce::ScopedLock lock (deliveryLock);
    return std::move (delivered);
}

bool NoisesThread::isRescanPending() const
{
    if (isThreadRunning())
        return true;

    // A list delivered but not yet fetched still counts as pending.
    const juce::ScopedLock lock (deliveryLock);
    return delivered != nullptr;
}

void NoisesThread::handleAsyncUpdate()
{
    processor.adoptRescannedBanks();
}

} // namespace mivex
