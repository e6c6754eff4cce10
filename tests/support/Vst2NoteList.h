#pragma once

#include "pluginterfaces/vst2.x/aeffectx.h"

#include <cstddef>
#include <vector>

namespace mivex::test
{

/** A host's list of MIDI events as the VST2 interface lays it out (a count, then that many
    pointers), spread evenly over a block in time order: note-ons and note-offs in turn over four
    octaves at velocity 100. A test may write other bytes into the records before it sends the list. */
class Vst2NoteList
{
public:
    Vst2NoteList (int count, int blockSize)
        : notes ((std::size_t) count), storage (sizeof (VstEvents) + (std::size_t) count * sizeof (VstEvent*))
    {
        auto* list = events();
        list->numEvents = count;

        for (int i = 0; i < count; ++i)
        {
            auto& n = notes[(std::size_t) i];
            n.type = kVstMidiType;
            n.byteSize = sizeof (VstMidiEvent);
            n.deltaFrames = i * blockSize / count;
            n.midiData[0] = (char) (i % 2 == 0 ? 0x90 : 0x80);
            n.midiData[1] = (char) (36 + i / 2 % 48);
            n.midiData[2] = 100;
            list->events[i] = reinterpret_cast<VstEvent*> (&n);
        }
    }

    VstEvents* events() noexcept { return reinterpret_cast<VstEvents*> (storage.data()); }

    std::vector<VstMidiEvent> notes;

private:
    std::vector<char> storage;
};

} // namespace mivex::test
