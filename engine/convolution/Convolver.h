#pragma once

#include "engine/convolution/DoubleConvolver.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

namespace mivex
{

class Convolver;

/** Runs a convolver's tail levels: polls for published blocks, so that the audio thread hands
    work over without a wake-up call. */
class ConvolverBackgroundThread final : public juce::Thread
{
public:
    explicit ConvolverBackgroundThread (Convolver& owner);
    ~ConvolverBackgroundThread() override;

    void run() override;

private:
    Convolver& owner;
};

/** A non-uniformly partitioned convolver whose tail levels run on its own "ConvolutionBackground"
    thread, at real-time priority where the system grants it and the highest normal one otherwise. */
class Convolver : public DoubleConvolver
{
public:
    Convolver();
    ~Convolver() override;

    /** How often the tail thread looks for work while it has none; a third of the smallest
        tail block's duration leaves the rest of the block to the work. */
    void setPollInterval (int milliseconds) noexcept { pollIntervalMs.store (juce::jlimit (1, 50, milliseconds)); }

    /** The time between hand-overs of the smallest tail level in real time (its block's duration). */
    void setHandOverPeriod (double milliseconds) noexcept { handOverPeriodMs.store (milliseconds); }
    int getPollInterval() const noexcept { return pollIntervalMs.load(); }

    /** Test hooks: slow every tail job down, or hold all of them until released. */
    void setBackgroundDelayForTesting (int milliseconds) noexcept { backgroundDelayMs.store (milliseconds); }
    void holdBackgroundForTesting (bool shouldHold) noexcept { backgroundHeld.store (shouldHold); }

    /** Test hook: waits until the tail thread has taken a job of a level and is running it. */
    bool waitUntilTailThreadRunsAJobForTesting (int level, int timeoutMilliseconds);

    /** Test hook: waits until the tail thread has finished every job handed to it. */
    bool waitUntilBackgroundIdleForTesting (int timeoutMilliseconds);

protected:
    void startBackgroundProcessing() override;
    bool waitForBackgroundProcessing (int level, std::int64_t jobCount, double deadlineMs) override;
    void beforeTailJob() override;
    void tailJobFinished() override;

private:
    friend class ConvolverBackgroundThread;
    bool runBackgroundWork();   // tail thread

    juce::WaitableEvent jobDone;           // signalled by the tail thread after every job, waited on offline only
    std::atomic<int> pollIntervalMs { 2 };
    std::atomic<double> handOverPeriodMs { 10.0 };
    std::atomic<double> lastHandOverMs { 0.0 };   // written by the audio thread, read by the tail thread
    std::atomic<int> backgroundDelayMs { 0 };
    std::atomic<bool> backgroundHeld { false };

    // Declared last: destroyed (and stopped) before anything it uses.
    std::unique_ptr<ConvolverBackgroundThread> backgroundThread;
};

} // namespace mivex
