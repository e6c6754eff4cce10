#pragma once

#include <juce_events/juce_events.h>

namespace mivex::clap
{

/** JUCE's message machinery on the host's main thread, shared by every instance in the process
    (hold it through juce::SharedResourcePointer). The host's main thread becomes JUCE's message
    thread; the adapter delivers pending messages from the host's timer and main-thread
    callbacks, since a CLAP host runs its own event loop. */
class ClapJuceRuntime
{
public:
    ClapJuceRuntime();

    /** Main thread: delivers every message that is waiting, then returns. */
    void dispatchPendingMessages();

private:
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
};

} // namespace mivex::clap
