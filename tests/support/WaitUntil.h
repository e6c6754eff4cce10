#pragma once

#include <chrono>
#include <thread>

namespace mivex::test
{

/** Waits until the condition holds (a flag or count that another thread sets), yielding between
    looks, for at most the given time; true when it held. A test asserts on the answer, so a
    thread that never gets there fails the test with a message instead of hanging it. (A thread's
    end is waited for with juce::Thread::waitForThreadToExit.) */
template <typename Condition>
bool waitUntil (Condition condition, std::chrono::milliseconds limit = std::chrono::seconds (10))
{
    const auto giveUp = std::chrono::steady_clock::now() + limit;

    while (! condition())
    {
        if (std::chrono::steady_clock::now() >= giveUp)
            return condition();
        std::this_thread::yield();
    }

    return true;
}

} // namespace mivex::test
