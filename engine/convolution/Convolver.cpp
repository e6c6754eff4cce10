#include "engine/convolution/Convolver.h"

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
    stopThread (1000);
}

void ConvolverBackgroundThread::run()
{
    // Linux keeps 15 characters of a thread's name and refuses longer ones, which would leave
    // this thread looking like its parent in profilers.
    juce::Thread::setCurrentThreadName (getThreadName().substring (0, 15));

    while (! threadShouldExit())
    {
        wait (-1);

        if (threadShouldExit())
            return;

        owner.runBackgroundWork();
    }
}

//==============================================================================
Convolver::Convolver()
    : backgroundThread (std::make_unique<ConvolverBackgroundThread> (*this))
{
    backgroundThread->startThread (juce::Thread::Priority::highest);
}

Convolver::~Convolver()
{
    // The thread goes first: it runs this object's tail stage.
    backgroundThread.reset();
}

void Convolver::startBackgroundProcessing()
{
    backgroundThread->notify();
}

bool Convolver::waitForBackgroundProcessing (std::int64_t jobCount, double deadlineMs)
{
    while (! tailJobsFinished (jobCount))
    {
        const double remaining = deadlineMs - juce::Time::getMillisecondCounterHiRes();

        if (remaining <= 0.0)
            return false;

        if (remaining >= 1.0)
            jobDone.wait ((int) remaining);
        else
            std::this_thread::yield();
    }

    return true;
}

void Convolver::tailJobFinished()
{
    jobDone.signal();
}

void Convolver::runBackgroundWork()
{
    while (backgroundHeld.load() && ! juce::Thread::currentThreadShouldExit())
        juce::Thread::sleep (1);

    if (const int delay = backgroundDelayMs.load(); delay > 0)
        juce::Thread::sleep (delay);

    runTailJobs();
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
