#pragma once

#include <juce_events/juce_events.h>

namespace juce
{
    // JUCE's one-message step of its event loop; never blocks when asked not to.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace mivex::test
{

/** Delivers the messages that are waiting, for up to the given time. */
inline void runMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

/** Delivers messages until the condition holds or the time is up; true when it held. */
template <typename Condition>
bool runMessagesUntil (Condition condition, int milliseconds = 10000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }
    return true;
}

} // namespace mivex::test
