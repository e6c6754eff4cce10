#include "Vst2EventQueue.h"

#include <algorithm>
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
        constexpr auto sysexRecordBytes = (VstInt32) (sizeof (VstMidiSysexEvent) - 2 * sizeof (VstInt32));
        if (event.byteSize < sysexRecordBytes)
        {
            drop (1);
            return false;
        }

        const auto& sysex = reinterpret_cast<const VstMidiSysexEvent&> (event);
        if (sysex.sysexDump == nullptr || sysex.dumpBytes <= 0 || sysex.dumpBytes > sysexCapacity - sysexUsed)
        {
            drop (1);
            return false;
        }

        record.sysex = sysex;
        record.sysex.sysexDump = sysexData + sysexUsed;
        std::memcpy (record.sysex.sysexDump, sysex.sysexDump, (size_t) sysex.dumpBytes);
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
