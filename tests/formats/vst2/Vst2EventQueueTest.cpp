/*
 * Exercises the queue that holds one block's events between the host's calls and the hand-over.
 * Small builders make note and system-exclusive records, which go in through add and come out as
 * the list that handOver returns. Notes carry their order of arrival in the key byte, so the order
 * of the output can be read straight from the keys. The tests cover the limits on events and sysex
 * bytes, the count of refused events, the order of the list, and how far a host's record is read.
 */
#include "Vst2EventQueue.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace
{
using namespace mivex::vst2;

// Callers pass the result as a temporary that is gone after add returns, so the queue must have
// copied the event by then.
VstMidiEvent note (int time, int key)
{
    VstMidiEvent e {};
    e.type = kVstMidiType;
    e.byteSize = sizeof (VstMidiEvent);
    e.deltaFrames = time;
    e.midiData[0] = (char) 0x90;
    e.midiData[1] = (char) key;
    e.midiData[2] = 100;
    return e;
}

// The record only points at the vector's bytes, so dump must stay alive and unresized until add
// has run.
VstMidiSysexEvent sysex (std::vector<char>& dump, int time = 0)
{
    VstMidiSysexEvent e {};
    e.type = kVstSysExType;
    e.byteSize = sizeof (VstMidiSysexEvent);
    e.deltaFrames = time;
    e.dumpBytes = (VstInt32) dump.size();
    e.sysexDump = dump.data();
    return e;
}

// The record types share their leading fields, and type tells the queue which one it really has.
const VstEvent& asEvent (const VstMidiEvent& e) { return reinterpret_cast<const VstEvent&> (e); }
const VstEvent& asEvent (const VstMidiSysexEvent& e) { return reinterpret_cast<const VstEvent&> (e); }

// Reads every entry as a MIDI event, so it fits only lists made of notes. A null list, the
// hand-over of an empty queue, gives no keys.
std::vector<int> keysOf (const VstEvents* list)
{
    std::vector<int> keys;
    for (int i = 0; list != nullptr && i < list->numEvents; ++i)
        keys.push_back (reinterpret_cast<const VstMidiEvent*> (list->events[i])->midiData[1]);
    return keys;
}

TEST (Vst2EventQueue, TakesOneBlockOfEventsAndCountsTheRest)
{
    auto queue = std::make_unique<Vst2EventQueue>();
    for (int i = 0; i < Vst2EventQueue::capacity; ++i)
        ASSERT_TRUE (queue->add (asEvent (note (0, i % 128))));

    EXPECT_TRUE (queue->isFull());
    for (int i = 0; i < 100; ++i)
        EXPECT_FALSE (queue->add (asEvent (note (0, 1))));
    // Counts events that never went through add: 100 refused above plus these 5 make 105.
    queue->drop (5);

    EXPECT_EQ (queue->size(), Vst2EventQueue::capacity);
    EXPECT_EQ (queue->getDroppedCount(), 105u);

    // Empties the queue but leaves the dropped count alone.
    queue->clear();
    EXPECT_EQ (queue->handOver(), nullptr);
    EXPECT_TRUE (queue->add (asEvent (note (0, 1))));
    EXPECT_EQ (queue->getDroppedCount(), 105u) << "the count runs on";
}

// The hand-over puts later events first: JUCE's buffer inserts each behind every event at or
// before its time, so the buffer ends in time order while each insertion walks only past events
// of its own time. Events of one time keep the order they came in.
TEST (Vst2EventQueue, HandsLaterEventsOverFirstAndEventsOfOneTimeInTheirOrder)
{
    struct Row { std::vector<int> times; std::vector<int> expectedKeys; };
    // Keys are positions in the times list. For 9, 0, 9, 3, 0 the two at 9 come first (keys 0 and
    // 2), then the one at 3 (key 3), then the two at 0 (keys 1 and 4).
    const Row rows[] = {
        { { 0, 1, 2, 3 }, { 3, 2, 1, 0 } },
        { { 5, 5, 5 }, { 0, 1, 2 } },
        { { 9, 0, 9, 3, 0 }, { 0, 2, 3, 1, 4 } },
        { { 200, 7 }, { 0, 1 } },
    };

    for (const auto& row : rows)
    {
        auto queue = std::make_unique<Vst2EventQueue>();
        for (size_t k = 0; k < row.times.size(); ++k)
            queue->add (asEvent (note (row.times[k], (int) k)));

        EXPECT_EQ (keysOf (queue->handOver()), row.expectedKeys);
    }

    // A long list in the wrong order comes out sorted, stably.
    auto queue = std::make_unique<Vst2EventQueue>();
    // Times step by 4 modulo 11 (0, 4, 8, 1, 5, ...), so 300 events share 11 times and neighbours
    // in the list may be equal.
    for (int k = 0; k < 300; ++k)
        queue->add (asEvent (note ((k * 37) % 11, k % 128)));
    const auto* list = queue->handOver();
    ASSERT_NE (list, nullptr);
    ASSERT_EQ (list->numEvents, 300);
    for (int i = 1; i < list->numEvents; ++i)
        ASSERT_GE (list->events[i - 1]->deltaFrames, list->events[i]->deltaFrames);
}

TEST (Vst2EventQueue, HoldsSysexDumpsItsOwnWayAndRefusesWhatItCannot)
{
    auto queue = std::make_unique<Vst2EventQueue>();
    std::vector<char> dump { (char) 0xf0, 0x01, (char) 0xf7 };

    auto shortRecord = sysex (dump);
    // Sixteen bytes cover only the leading fields every event has, so the dump's size and pointer
    // lie outside the declared record.
    shortRecord.byteSize = 16;
    auto nowhere = sysex (dump);
    nowhere.sysexDump = nullptr;
    auto empty = sysex (dump);
    empty.dumpBytes = 0;
    std::vector<char> huge ((size_t) Vst2EventQueue::sysexCapacity + 1, 0x01);
    auto tooLarge = sysex (huge);

    for (const auto* refused : { &shortRecord, &nowhere, &empty, &tooLarge })
        EXPECT_FALSE (queue->add (asEvent (*refused)));
    EXPECT_EQ (queue->getDroppedCount(), 4u);

    // Dumps fill the block's sysex memory, then are dropped.
    std::vector<char> half ((size_t) Vst2EventQueue::sysexCapacity / 2, 0x02);
    // Two halves leave at most one byte free, after rounding down, so the three-byte dump that
    // follows cannot fit.
    EXPECT_TRUE (queue->add (asEvent (sysex (half))));
    EXPECT_TRUE (queue->add (asEvent (sysex (half))));
    EXPECT_FALSE (queue->add (asEvent (sysex (dump))));
    EXPECT_EQ (queue->getDroppedCount(), 5u);

    // Other event types mean nothing to the wrapper and are passed over.
    VstEvent other {};
    other.type = 99;
    // True here means not refused, although nothing is stored: the size stays at the two dumps.
    EXPECT_TRUE (queue->add (other));
    EXPECT_EQ (queue->size(), 2);
}

TEST (Vst2EventQueue, ASysexRecordThatEndsRightAfterItsDumpPointerIsReadNoFurther)
{
    // The record ends where the host's memory does: the page after it is not readable.
    const auto page = (size_t) ::sysconf (_SC_PAGESIZE);
    auto* pages = static_cast<char*> (::mmap (nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE (pages, MAP_FAILED);
    ASSERT_EQ (::mprotect (pages + page, page, PROT_NONE), 0);

    std::vector<char> dump { (char) 0xf0, 0x7d, 0x05, (char) 0xf7 };
    auto full = sysex (dump, 9);
    // The length up to the unused last field, which is the least a record needs to carry its dump
    // pointer.
    constexpr auto recordBytes = offsetof (VstMidiSysexEvent, resvd2);
    full.byteSize = (VstInt32) recordBytes;
    // Puts the record's last byte on the last readable byte, so copying a whole VstMidiSysexEvent
    // from here would crash the test.
    char* const record = pages + page - recordBytes;
    std::memcpy (record, &full, recordBytes);

    auto queue = std::make_unique<Vst2EventQueue>();
    EXPECT_TRUE (queue->add (*reinterpret_cast<const VstEvent*> (record)));

    const auto* list = queue->handOver();
    ASSERT_NE (list, nullptr);
    ASSERT_EQ (list->numEvents, 1);
    const auto* held = reinterpret_cast<const VstMidiSysexEvent*> (list->events[0]);
    EXPECT_EQ (held->deltaFrames, 9);
    ASSERT_EQ (held->dumpBytes, (VstInt32) dump.size());
    // A different address with equal bytes shows that the queue made its own copy.
    EXPECT_NE (held->sysexDump, dump.data());
    EXPECT_EQ (std::vector<char> (held->sysexDump, held->sysexDump + held->dumpBytes), dump);

    ::munmap (pages, 2 * page);
}

} // namespace
