#pragma once

#include "engine/convolution/DoubleConvolver.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

namespace mivex
{

class Convolver;

/** Runs a convolver's tail stage whenever the audio thread hands over a tail block. */
class ConvolverBackgroundThread final : public juce::Thread
{
public:
    explicit ConvolverBackgroundThread (Convolver& owner);
    ~ConvolverBackgroundThread() override;

    void run() override;

private:
    Convolver& owner;
};

/** A two-stage convolver whose tail stage runs on its own "ConvolutionBackground" thread. */
class Convolver : public DoubleConvolver
{
public:
    Convolver();
    ~Convolver() override;

    /** Test hooks: slow every tail job down, or hold all of them until released. */
    void setBackgroundDelayForTesting (int milliseconds) noexcept { backgroundDelayMs.store (milliseconds); }
    void holdBackgroundForTesting (bool shouldHold) noexcept { backgroundHeld.store (shouldHold); }

    /** Test hook: waits until the tail thread has finished every job handed to it. */
    bool waitUntilBackgroundIdleForTesting (int timeoutMilliseconds);

protected:
    void startBackgroundProcessing() override;
    bool waitForBackgroundProcessing (std::int64_t jobCount, double deadlineMs) override;
    void tailJobFinished() override;

private:
    friend class ConvolverBackgroundThread;
    void runBackgroundWork();   // tail thread

    juce::WaitableEvent jobDone;           // signalled by the tail thread after every job
    std::atomic<int> backgroundDelayMs { 0 };
    std::atomic<bool> backgroundHeld { false };

    // Declared last: destroyed (and stopped) before anything it uses.
    std::unique_ptr<ConvolverBackgroundThread> backgroundThread;
};

} // namespace mivex
