// Our VST2 interface declarations against the record layouts that 64-bit hosts and plug-ins
// were built with: a field out of place here breaks every host silently, so each record's
// size and each field's offset is pinned to the binary interface.

#include <gtest/gtest.h>

#include <cstddef>

namespace Vst2
{
#include <pluginterfaces/vst2.x/aeffect.h>
#include <pluginterfaces/vst2.x/aeffectx.h>
}

namespace
{
// One check: a label for the failure message, the value the compiler gives and the value the
// binary interface demands.
struct LayoutRow
{
    const char* what;
    std::size_t actual;
    std::size_t expected;
};

// The stringised names join into a label such as "AEffect::magic". Both macros add the Vst2
// namespace themselves, so the rows use bare type names. The expected values must stay constants:
// inside braces, an int variable would not convert to size_t without a narrowing error.
#define MIVEX_OFFSET(type, field, expected) LayoutRow { #type "::" #field, offsetof (Vst2::type, field), expected }
#define MIVEX_SIZE(type, expected) LayoutRow { "sizeof " #type, sizeof (Vst2::type), expected }

// EXPECT rather than ASSERT, so one run lists every row that is off. A single misplaced field
// often shifts those after it, and the first failing row then points to the cause.
void expectRows (std::initializer_list<LayoutRow> rows)
{
    for (const auto& row : rows)
        EXPECT_EQ (row.actual, row.expected) << row.what;
}
} // namespace

// With 4-byte pointers the function pointers and pointer-sized fields would shrink and most
// offsets would move, so such a build stops here instead of failing row by row.
static_assert (sizeof (void*) == 8, "these layouts are those of 64-bit targets");

TEST (Vst2InterfaceLayout, IntegerTypesHaveTheirFixedWidths)
{
    // The records are built from these types, so a wrong width here also explains failures in the
    // tests below.
    expectRows ({ MIVEX_SIZE (VstInt16, 2), MIVEX_SIZE (VstInt32, 4), MIVEX_SIZE (VstInt64, 8),
                  MIVEX_SIZE (VstIntPtr, 8) });
}

TEST (Vst2InterfaceLayout, EffectRecord)
{
    // Eight-byte fields start on multiples of 8, which leaves gaps: magic at 0 is followed by
    // dispatcher at 8, and flags at 56 by resvd1 at 64. The reserved tail takes the last 56 bytes,
    // from 136 to 192, so a new field has to come out of it for the size to hold.
    expectRows ({
        MIVEX_SIZE (AEffect, 192),
        MIVEX_OFFSET (AEffect, magic, 0),
        MIVEX_OFFSET (AEffect, dispatcher, 8),
        MIVEX_OFFSET (AEffect, process, 16),
        MIVEX_OFFSET (AEffect, setParameter, 24),
        MIVEX_OFFSET (AEffect, getParameter, 32),
        MIVEX_OFFSET (AEffect, numPrograms, 40),
        MIVEX_OFFSET (AEffect, numParams, 44),
        MIVEX_OFFSET (AEffect, numInputs, 48),
        MIVEX_OFFSET (AEffect, numOutputs, 52),
        MIVEX_OFFSET (AEffect, flags, 56),
        MIVEX_OFFSET (AEffect, resvd1, 64),
        MIVEX_OFFSET (AEffect, resvd2, 72),
        MIVEX_OFFSET (AEffect, initialDelay, 80),
        MIVEX_OFFSET (AEffect, realQualities, 84),
        MIVEX_OFFSET (AEffect, offQualities, 88),
        MIVEX_OFFSET (AEffect, ioRatio, 92),
        MIVEX_OFFSET (AEffect, object, 96),
        MIVEX_OFFSET (AEffect, user, 104),
        MIVEX_OFFSET (AEffect, uniqueID, 112),
        MIVEX_OFFSET (AEffect, version, 116),
        MIVEX_OFFSET (AEffect, processReplacing, 120),
        MIVEX_OFFSET (AEffect, processDoubleReplacing, 128),
        MIVEX_OFFSET (AEffect, future, 136),
    });
}

// Event records are passed around as VstEvent pointers and told apart by their type, so
// deltaFrames and flags must sit at 8 and 12 in each of them.
TEST (Vst2InterfaceLayout, EventRecords)
{
    // VstEvents has room for two 8-byte pointers from offset 16, hence 32 bytes; longer lists need
    // a larger allocation. The sysex record takes 48 bytes, so copying it by the size of VstEvent
    // would cut off its dump pointer.
    expectRows ({
        MIVEX_SIZE (VstEvent, 32),
        MIVEX_OFFSET (VstEvent, type, 0),
        MIVEX_OFFSET (VstEvent, byteSize, 4),
        MIVEX_OFFSET (VstEvent, deltaFrames, 8),
        MIVEX_OFFSET (VstEvent, flags, 12),
        MIVEX_OFFSET (VstEvent, data, 16),

        MIVEX_SIZE (VstEvents, 32),
        MIVEX_OFFSET (VstEvents, numEvents, 0),
        MIVEX_OFFSET (VstEvents, reserved, 8),
        MIVEX_OFFSET (VstEvents, events, 16),

        MIVEX_SIZE (VstMidiEvent, 32),
        MIVEX_OFFSET (VstMidiEvent, deltaFrames, 8),
        MIVEX_OFFSET (VstMidiEvent, flags, 12),
        MIVEX_OFFSET (VstMidiEvent, noteLength, 16),
        MIVEX_OFFSET (VstMidiEvent, noteOffset, 20),
        MIVEX_OFFSET (VstMidiEvent, midiData, 24),
        MIVEX_OFFSET (VstMidiEvent, detune, 28),
        MIVEX_OFFSET (VstMidiEvent, noteOffVelocity, 29),
        MIVEX_OFFSET (VstMidiEvent, reserved1, 30),
        MIVEX_OFFSET (VstMidiEvent, reserved2, 31),

        MIVEX_SIZE (VstMidiSysexEvent, 48),
        MIVEX_OFFSET (VstMidiSysexEvent, deltaFrames, 8),
        MIVEX_OFFSET (VstMidiSysexEvent, dumpBytes, 16),
        MIVEX_OFFSET (VstMidiSysexEvent, resvd1, 24),
        MIVEX_OFFSET (VstMidiSysexEvent, sysexDump, 32),
        MIVEX_OFFSET (VstMidiSysexEvent, resvd2, 40),
    });
}

TEST (Vst2InterfaceLayout, TimeRecord)
{
    // Eight 8-byte fields fill the first 64 bytes and six 4-byte fields follow, 64 + 24 = 88. That
    // is a multiple of 8, so no padding is added at the end.
    expectRows ({
        MIVEX_SIZE (VstTimeInfo, 88),
        MIVEX_OFFSET (VstTimeInfo, samplePos, 0),
        MIVEX_OFFSET (VstTimeInfo, sampleRate, 8),
        MIVEX_OFFSET (VstTimeInfo, nanoSeconds, 16),
        MIVEX_OFFSET (VstTimeInfo, ppqPos, 24),
        MIVEX_OFFSET (VstTimeInfo, tempo, 32),
        MIVEX_OFFSET (VstTimeInfo, barStartPos, 40),
        MIVEX_OFFSET (VstTimeInfo, cycleStartPos, 48),
        MIVEX_OFFSET (VstTimeInfo, cycleEndPos, 56),
        MIVEX_OFFSET (VstTimeInfo, timeSigNumerator, 64),
        MIVEX_OFFSET (VstTimeInfo, timeSigDenominator, 68),
        MIVEX_OFFSET (VstTimeInfo, smpteOffset, 72),
        MIVEX_OFFSET (VstTimeInfo, smpteFrameRate, 76),
        MIVEX_OFFSET (VstTimeInfo, samplesToNextClock, 80),
        MIVEX_OFFSET (VstTimeInfo, flags, 84),
    });
}

TEST (Vst2InterfaceLayout, EditorPinAndSpeakerRecords)
{
    // ERect runs top, left, bottom, right in 2-byte steps, so swapping two fields would keep its
    // size and only the offsets would show it. The arrangement's 904 bytes are an 8-byte head and
    // eight speaker records of 112 bytes each, so a change to VstSpeakerProperties shows up in
    // both sizes.
    expectRows ({
        MIVEX_SIZE (ERect, 8),
        MIVEX_OFFSET (ERect, top, 0),
        MIVEX_OFFSET (ERect, left, 2),
        MIVEX_OFFSET (ERect, bottom, 4),
        MIVEX_OFFSET (ERect, right, 6),

        MIVEX_SIZE (VstPinProperties, 128),
        MIVEX_OFFSET (VstPinProperties, label, 0),
        MIVEX_OFFSET (VstPinProperties, flags, 64),
        MIVEX_OFFSET (VstPinProperties, arrangementType, 68),
        MIVEX_OFFSET (VstPinProperties, shortLabel, 72),
        MIVEX_OFFSET (VstPinProperties, future, 80),

        MIVEX_SIZE (VstSpeakerProperties, 112),
        MIVEX_OFFSET (VstSpeakerProperties, azimuth, 0),
        MIVEX_OFFSET (VstSpeakerProperties, elevation, 4),
        MIVEX_OFFSET (VstSpeakerProperties, radius, 8),
        MIVEX_OFFSET (VstSpeakerProperties, reserved, 12),
        MIVEX_OFFSET (VstSpeakerProperties, name, 16),
        MIVEX_OFFSET (VstSpeakerProperties, type, 80),
        MIVEX_OFFSET (VstSpeakerProperties, future, 84),

        MIVEX_SIZE (VstSpeakerArrangement, 904),
        MIVEX_OFFSET (VstSpeakerArrangement, type, 0),
        MIVEX_OFFSET (VstSpeakerArrangement, numChannels, 4),
        MIVEX_OFFSET (VstSpeakerArrangement, speakers, 8),
    });
}
