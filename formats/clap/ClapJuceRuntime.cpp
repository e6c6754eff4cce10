#include "formats/clap/ClapJuceRuntime.h"

#if JUCE_LINUX || JUCE_BSD
namespace juce
{
    // JUCE's own one-message step of its event loop (juce_events); it never blocks when asked not to.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}
#endif

namespace mivex::clap
{

ClapJuceRuntime::ClapJuceRuntime()
{
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
}

void ClapJuceRuntime::dispatchPendingMessages()
{
   #if JUCE_LINUX || JUCE_BSD
    // Bounded, so that a message that posts another cannot keep the host's thread here.
    for (int i = 0; i < 1000; ++i)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            break;
   #endif
    // Elsewhere the host's system event loop delivers JUCE's messages itself.
}

} // namespace mivex::clap
