#include "Vst2EventQueue.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace mivex::vst2
{

bool Vst2EventQueue::add (const VstEvent& event) noexcept
{
    if (event.type != kVstMidiType && event.type != kVstSysExType)
        return true;

    if (count == capacity)
    {
        drop (1);
        return false;
    }

    auto& record = records[count];

    if (event.type == kVstMidiType)
    {
        record.midi = reinterpret_cast<const VstMidiEvent&> (event);
    }
    else
    {
        // A short record typed as sysex carries no dump fields: its "pointer" is whatever follows.
        // A record that holds them may end right after the pointer, so nothing past it is read.
        constexpr auto sysexRecordBytes = offsetof (VstMidiSysexEvent, resvd2);
        if (event.byteSize < (VstInt32) sysexRecordBytes)
        {
            drop (1);
            return false;
        }

        auto& sysex = record.sysex;
        sysex = {};
        std::memcpy (&sysex, &event, sysexRecordBytes);

        if (sysex.sysexDump == nullptr || sysex.dumpBytes <= 0 || sysex.dumpBytes > sysexCapacity - sysexUsed)
        {
            drop (1);
            return false;
        }

        char* const copy = sysexData + sysexUsed;
        std::memcpy (copy, sysex.sysexDump, (size_t) sysex.dumpBytes);
        sysex.sysexDump = copy;
        sysexUsed += sysex.dumpBytes;
    }

    order[count++] = &record.event;
    return true;
}

void Vst2EventQueue::drop (int events) noexcept
{
    dropped += (std::uint64_t) std::max (0, events);
}

VstEvents* Vst2EventQueue::handOver() noexcept
{
    if (count == 0)
        return nullptr;

    // A stable merge sort, later times first, bottom-up between the two pointer arrays: at most
    // capacity * log2 (capacity) steps, with no allocation.
    VstEvent** from = order;
    VstEvent** to = scratch;
    const auto later = [] (const VstEvent* a, const VstEvent* b) { return a->deltaFrames > b->deltaFrames; };

    for (int width = 1; width < count; width *= 2)
    {
        for (int start = 0; start < count; start += 2 * width)
        {
            const int middle = std::min (start + width, count), end = std::min (start + 2 * width, count);
            std::merge (from + start, from + middle, from + middle, from + end, to + start, later);
        }

        std::swap (from, to);
    }

    list.numEvents = count;
    list.reserved = 0;
    std::copy (from, from + count, list.events);
    return reinterpret_cast<VstEvents*> (&list);
}

void Vst2EventQueue::clear() noexcept
{
    count = 0;
    sysexUsed = 0;
}

} // namespace mivex::vst2
