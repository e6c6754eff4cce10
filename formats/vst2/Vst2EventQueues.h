#pragma once

#include "Vst2EventQueue.h"

namespace mivex::vst2
{

/** Each VST2 instance's event queue, found by its effect record. A queue is claimed when an
    instance is made (on a host's main thread) and given back at effClose; the audio thread finds
    its own without a lock or an allocation, walking a list of entries that are reused and live
    as long as the module. */
struct Vst2EventQueues
{
    /** Gives the instance a queue; without memory for one its events are dropped. */
    static void claim (const AEffect* effect);

    static void release (const AEffect* effect) noexcept;

    /** The instance's queue; null for an effect record that has none. */
    static Vst2EventQueue* find (const AEffect* effect) noexcept;
};

} // namespace mivex::vst2
