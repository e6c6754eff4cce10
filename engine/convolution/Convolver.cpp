#include "engine/convolution/Convolver.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace mivex
{

ConvolverBackgroundThread::ConvolverBackgroundThread (Convolver& ownerToUse)
    : juce::Thread ("ConvolutionBackground"),
      owner (ownerToUse)
{
}

ConvolverBackgroundThread::~ConvolverBackgroundThread()
{
    signalThreadShouldExit();
    notify();

    // The woken thread ends within microseconds; stopThread alone would look only every 2 ms,
    // which made every rebuild of the spring (two convolvers) take 4 ms of the host's thread.
    const auto giveUp = juce::Time::getMillisecondCounterHiRes() + 1000.0;

    while (isThreadRunning() && juce::Time::getMillisecondCounterHiRes() < giveUp)
        std::this_thread::sleep_for (std::chrono::microseconds (50));

    stopThread (1000);
}

void ConvolverBackgroundThread::run()
{
    // Linux keeps 15 characters of a thread's name and refuses longer ones, which would leave
    // this thread looking like its parent in profilers.
    juce::Thread::setCurrentThreadName (getThreadName().substring (0, 15));

    while (! threadShouldExit())
    {
        if (owner.runBackgroundWork())
            continue;

        // Offline the audio thread wakes this thread for every job. In real time the thread
        // sleeps until the next hand-over is due (one smallest tail block after the last one),
        // and from then on polls: every wake costs the system a little, so it wakes rarely.
        const int poll = owner.pollIntervalMs.load (std::memory_order_relaxed);

        if (owner.isNonRealtime())
        {
            wait (poll);
            continue;
        }

        // The wait, not a plain sleep, so that destruction wakes the thread at once.
        const double now = juce::Time::getMillisecondCounterHiRes();
        const double due = owner.lastHandOverMs.load (std::memory_order_relaxed)
                         + owner.handOverPeriodMs.load (std::memory_order_relaxed);
        wait (due > now + 1.0 ? (int) std::ceil (std::min (due - now, 50.0)) : poll);
    }
}

//==============================================================================
Convolver::Convolver()
    : backgroundThread (std::make_unique<ConvolverBackgroundThread> (*this))
{
    // A tail thread that loses the processor to busy threads drops reverb in real time.
    juce::Thread::RealtimeOptions options;
    options.priority = 8;

    if (! backgroundThread->startRealtimeThread (options))
        backgroundThread->startThread (juce::Thread::Priority::highest);
}

Convolver::~Convolver()
{
    // The thread goes first: it runs this object's tail levels.
    backgroundThread.reset();
}

void Convolver::startBackgroundProcessing()
{
    // In real time the tail thread finds the job when it next polls: a wake-up call would cost
    // the audio thread more than the poll costs the tail thread. Offline, every result is
    // waited for, so the thread is woken at once.
    if (isNonRealtime())
        backgroundThread->notify();
    else
        lastHandOverMs.store (juce::Time::getMillisecondCounterHiRes(), std::memory_order_relaxed);
}

bool Convolver::waitForBackgroundProcessing (int level, std::int64_t jobCount, double deadlineMs)
{
    const bool offline = isNonRealtime();

    if (offline)
        backgroundThread->notify();

    while (! tailJobsFinished (level, jobCount) && isTailJobRunning (level))
    {
        const double remaining = deadlineMs - juce::Time::getMillisecondCounterHiRes();

        if (remaining <= 0.0)
            return false;

        // In real time the audio thread watches the job counters and never waits on a kernel
        // object (the wait lasts half a block at most); offline it sleeps on the tail thread's event.
        if (offline && remaining >= 1.0)
            jobDone.wait (std::isinf (remaining) ? 100 : (int) remaining);
        else
            std::this_thread::yield();
    }

    return true;
}

void Convolver::tailJobFinished()
{
    // Tail thread: wakes an offline caller waiting for this result.
    jobDone.signal();
}

bool Convolver::runBackgroundWork()
{
    return hasTailJobsWaiting() && runTailJobs();
}

void Convolver::beforeTailJob()
{
    // The test hooks act on jobs the tail thread has taken, like a thread that lost the processor.
    while (backgroundHeld.load() && ! juce::Thread::currentThreadShouldExit())
        juce::Thread::sleep (1);

    if (const int delay = backgroundDelayMs.load(); delay > 0)
        juce::Thread::sleep (delay);
}

bool Convolver::waitUntilTailThreadRunsAJobForTesting (int level, int timeoutMilliseconds)
{
    const double deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMilliseconds;

    while (! isTailJobRunning (level))
    {
        if (juce::Time::getMillisecondCounterHiRes() > deadline)
            return false;

        juce::Thread::sleep (1);
    }

    return true;
}

bool Convolver::waitUntilBackgroundIdleForTesting (int timeoutMilliseconds)
{
    const double deadline = juce::Time::getMillisecondCounterHiRes() + timeoutMilliseconds;

    while (hasTailJobsWaiting())
    {
        if (juce::Time::getMillisecondCounterHiRes() > deadline)
            return false;

        juce::Thread::sleep (1);
    }

    return true;
}

} // namespace mivex
