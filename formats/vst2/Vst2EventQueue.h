#pragma once

#include <cstdint>

namespace mivex::vst2
{
#include "pluginterfaces/vst2.x/aeffect.h"
#include "pluginterfaces/vst2.x/aeffectx.h"

/** The MIDI events a VST2 host sends (effProcessEvents) between two process calls, held for the
    next block and handed to JUCE's wrapper in one list just before it processes.

    JUCE's wrapper inserts every event into its MIDI buffer by walking all the events queued
    before it (juce::MidiBuffer::addEvent), so a host that sent list after list without a process
    call between made each list cost more than the last. Here a list costs only its own events:
    each is copied once to the end of the queue, with no walk. What is queued is bounded by what
    one block can use (the rest is dropped and counted), and the hand-over puts the latest events
    first, where the wrapper's walk stops at once.

    Audio thread: the host's events and process calls come one after another, as JUCE's own
    buffer assumes. Nothing here allocates after construction. */
class Vst2EventQueue
{
public:
    /** Events one block takes. Far more than any host sends between two blocks (hosts send a few
        hundred at most), and few enough that the hand-over costs the wrapper little. */
    static constexpr int capacity = 512;

    /** Bytes of system-exclusive data one block takes (the host's dumps are copied: their
        memory is the host's only during its call). */
    static constexpr int sysexCapacity = 1 << 16;

    Vst2EventQueue() = default;

    /** Copies a MIDI or system-exclusive event to the end of the queue; false (and counted as
        dropped) when the block has no room left for it, or for a system-exclusive record too
        short to hold its dump's fields or pointing nowhere (the wrapper would read the dump's
        pointer and length from beyond it). Other event types carry nothing for the wrapper and
        are left out. */
    bool add (const VstEvent& event) noexcept;

    bool isFull() const noexcept { return count == capacity; }

    /** Counts events a host sent that were never queued (a list longer than it may be). */
    void drop (int count) noexcept;

    /** The queued events as one list for the wrapper: later times first, events of one time in
        the order they came, which the wrapper's buffer turns into time order. Null when empty;
        valid until the next add or clear. */
    VstEvents* handOver() noexcept;

    void clear() noexcept;

    int size() const noexcept { return count; }

    /** Events dropped since construction. */
    std::uint64_t getDroppedCount() const noexcept { return dropped; }

private:
    union Record
    {
        VstEvent event;
        VstMidiEvent midi;
        VstMidiSysexEvent sysex;
    };

    Record records[capacity] {};
    char sysexData[sysexCapacity] {};
    VstEvent* order[capacity] {};
    VstEvent* scratch[capacity] {};

    // The list as the interface lays it out, with room for every pointer.
    struct List
    {
        VstInt32 numEvents;
        VstIntPtr reserved;
        VstEvent* events[capacity];
    };
    List list {};

    int count = 0;
    int sysexUsed = 0;
    std::uint64_t dropped = 0;
};

} // namespace mivex::vst2
