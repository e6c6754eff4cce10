// The built MIVEX.so driven through its effect record as a hostile host would: process calls with
// a negative sample count, system-exclusive events that carry short MIDI records, values that
// are no number, hostile chunks, an unsupported sample rate, and every shown parameter text
// typed back in. Each crashed or poisoned JUCE's VST2 wrapper or the processor behind it.

#include "hosting/SharedLibrary.h"
#include "hosting/TemporaryHome.h"
#include "support/HostileInputs.h"
#include "support/KernelCallCounter.h"
#include "support/Vst2NoteList.h"

#include "pluginterfaces/vst2.x/aeffect.h"
#include "pluginterfaces/vst2.x/aeffectx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
using EntryProc = AEffect* (*) (audioMasterCallback);

VstIntPtr VSTCALLBACK hostCallback (AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    switch (opcode)
    {
        case audioMasterVersion:       return kVstVersion;
        case audioMasterGetSampleRate: return 48000;
        case audioMasterGetBlockSize:  return 256;
        default:                       return 0;
    }
}

struct LoadedLibrary
{
    std::unique_ptr<mivex::hosting::TemporaryHome> home;
    EntryProc entry = nullptr;
};

LoadedLibrary& library()
{
    static LoadedLibrary l;
    return l;
}

class Vst2HostileHost : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        auto& l = library();
        if (l.entry != nullptr)
            return;

        l.home = std::make_unique<mivex::hosting::TemporaryHome>();
        std::string error;
        void* handle = mivex::hosting::openSharedLibrary (MIVEX_VST2_PATH, "VST2 plug-in", error);
        ASSERT_NE (handle, nullptr) << error;
        l.entry = reinterpret_cast<EntryProc> (mivex::hosting::findSymbol (handle, "VSTPluginMain"));
        ASSERT_NE (l.entry, nullptr);
    }

    void SetUp() override
    {
        effect = library().entry (hostCallback);
        ASSERT_NE (effect, nullptr);
        dispatch (effOpen);
        dispatch (effSetSampleRate, 0, 0, nullptr, 48000.0f);
        dispatch (effSetBlockSize, 0, 256);
        dispatch (effMainsChanged, 0, 1);
    }

    void TearDown() override
    {
        if (effect != nullptr)
        {
            dispatch (effMainsChanged, 0, 0);
            dispatch (effClose);
        }
    }

    VstIntPtr dispatch (VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f)
    {
        return effect->dispatcher (effect, opcode, index, value, ptr, opt);
    }

    /** Renders blocks and says whether every sample was finite. */
    bool renderFinite (int blocks, float* peak = nullptr)
    {
        std::vector<float> left (256), right (256);
        float* outputs[] = { left.data(), right.data() };
        bool finite = true;
        float top = 0.0f;

        for (int b = 0; b < blocks; ++b)
        {
            effect->processReplacing (effect, nullptr, outputs, 256);
            for (int i = 0; i < 256; ++i)
            {
                finite = finite && std::isfinite (left[(size_t) i]) && std::isfinite (right[(size_t) i]);
                top = std::max ({ top, std::abs (left[(size_t) i]), std::abs (right[(size_t) i]) });
            }
        }

        if (peak != nullptr)
            *peak = top;
        return finite;
    }

    std::string display (int index)
    {
        char text[64] {};
        dispatch (effGetParamDisplay, index, 0, text);
        return text;
    }

    AEffect* effect = nullptr;
};

TEST_F (Vst2HostileHost, NegativeOrZeroSampleCountsAreIgnored)
{
    std::vector<float> left (256, 0.25f), right (256, 0.25f);
    float* outputs[] = { left.data(), right.data() };

    for (const VstInt32 frames : { -1, -256, std::numeric_limits<VstInt32>::min(), 0 })
        effect->processReplacing (effect, nullptr, outputs, frames);

    EXPECT_EQ (left[0], 0.25f) << "nothing was written";
    EXPECT_TRUE (renderFinite (4));
}

TEST_F (Vst2HostileHost, ShortRecordsTypedAsSysexAreDropped)
{
    // A short MIDI record typed as sysex: the sysex fields would be read from beyond it.
    VstMidiEvent shortRecord {};
    shortRecord.type = kVstSysExType;
    shortRecord.byteSize = sizeof (VstMidiEvent);
    shortRecord.midiData[0] = (char) 0x90;
    shortRecord.midiData[1] = 60;
    shortRecord.midiData[2] = 100;

    // A full sysex record that points nowhere, and one with a length but no data.
    VstMidiSysexEvent nowhere {};
    nowhere.type = kVstSysExType;
    nowhere.byteSize = sizeof (VstMidiSysexEvent);
    nowhere.dumpBytes = 1 << 20;
    nowhere.sysexDump = nullptr;

    char dump[] = { (char) 0xf0, 0x7d, 0x01, (char) 0xf7 };
    VstMidiSysexEvent good {};
    good.type = kVstSysExType;
    good.byteSize = sizeof (VstMidiSysexEvent);
    good.dumpBytes = sizeof (dump);
    good.sysexDump = dump;

    std::vector<char> storage (sizeof (VstEvents) + 4 * sizeof (VstEvent*));
    auto* list = reinterpret_cast<VstEvents*> (storage.data());
    list->numEvents = 4;
    list->events[0] = reinterpret_cast<VstEvent*> (&shortRecord);
    list->events[1] = reinterpret_cast<VstEvent*> (&nowhere);
    auto** rest = list->events + 2;   // the list runs past the declared two entries
    rest[0] = nullptr;
    rest[1] = reinterpret_cast<VstEvent*> (&good);

    for (int b = 0; b < 4; ++b)
    {
        dispatch (effProcessEvents, 0, 0, list);
        ASSERT_TRUE (renderFinite (1));
    }

    dispatch (effProcessEvents, 0, 0, nullptr);
    EXPECT_TRUE (renderFinite (1));
}

// effProcessEvents called again and again without a process call between (1000 notes each) got
// slower with every call: the wrapper's MIDI buffer grew on the audio thread and every note
// walked past all those held before it. The lists are queued in memory the instance holds from
// the start: no call allocates, locks or waits, and the next block plays.
TEST_F (Vst2HostileHost, PiledEventListsAllocateNothingAndTheNextBlockPlays)
{
    if (! mivex::test::KernelCallCounter::isAvailable())
        GTEST_SKIP() << "sanitizer builds bring their own allocator and thread functions";

    mivex::test::Vst2NoteList notes (1000, 256);
    auto* list = notes.events();

    long calls = 0;
    std::string seen;
    for (int call = 0; call < 32; ++call)
    {
        mivex::test::KernelCallCounter::Scope counting;
        dispatch (effProcessEvents, 0, 0, list);
        if (mivex::test::KernelCallCounter::total() > 0 && seen.empty())
            seen = "call " + std::to_string (call) + ": " + mivex::test::KernelCallCounter::describe();
        calls += mivex::test::KernelCallCounter::total();
    }

    EXPECT_EQ (calls, 0) << seen;
    EXPECT_TRUE (renderFinite (2));
}

// NaN on Pulse XFade, Pitch or Start crashed the audio thread; NaN or 1e30 on volumes, tones and
// Enables left the output non-finite for good.
TEST_F (Vst2HostileHost, ValuesThatAreNoNumberNeverReachTheSound)
{
    for (int i = 0; i < effect->numParams; ++i)
    {
        const float before = effect->getParameter (effect, i);

        for (const float hostile : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity() })
        {
            effect->setParameter (effect, i, hostile);
            EXPECT_EQ (effect->getParameter (effect, i), before) << i;
        }

        effect->setParameter (effect, i, 1.0e30f);
        const float after = effect->getParameter (effect, i);
        EXPECT_TRUE (after >= 0.0f && after <= 1.0f) << i << " " << after;

        ASSERT_TRUE (renderFinite (2)) << "parameter " << i;
    }
}

TEST_F (Vst2HostileHost, HostileChunksChangeNothing)
{
    const auto before = display (0) + display (10) + display (30);

    for (const auto& input : mivex::test::hostileXmlInputs())
    {
        auto container = mivex::test::asStateContainer (input.bytes);
        dispatch (effSetChunk, 0, (VstIntPtr) container.getSize(), container.getData());
        auto copy = input.bytes;
        dispatch (effSetChunk, 0, (VstIntPtr) copy.getSize(), copy.getData());
    }

    char byte = 0;
    dispatch (effSetChunk, 0, -5, &byte);
    dispatch (effSetChunk, 0, 100, nullptr);

    EXPECT_EQ (display (0) + display (10) + display (30), before);
    EXPECT_TRUE (renderFinite (2));
}

// A sample rate below 1 Hz hung the audio thread in an LFO's phase wrap.
TEST_F (Vst2HostileHost, AnUnsupportedSampleRateGivesSilenceAndNoHang)
{
    for (const float rate : { 0.5f, 1.0f, 1.0e9f })
    {
        dispatch (effMainsChanged, 0, 0);
        dispatch (effSetSampleRate, 0, 0, nullptr, rate);
        dispatch (effMainsChanged, 0, 1);

        float peak = 1.0f;
        ASSERT_TRUE (renderFinite (4, &peak)) << rate;
        EXPECT_EQ (peak, 0.0f) << rate;
    }
}

// Every parameter's display text, typed back with effString2Parameter, shows the same text.
TEST_F (Vst2HostileHost, EveryShownTextReadsBack)
{
    for (int i = 0; i < effect->numParams; ++i)
    {
        int failures = 0;

        for (int k = 0; k <= 200; ++k)
        {
            effect->setParameter (effect, i, (float) k / 200.0f);
            auto text = display (i);

            char typed[64] {};
            std::strncpy (typed, text.c_str(), sizeof (typed) - 1);
            dispatch (effString2Parameter, i, 0, typed);

            if (display (i) != text && ++failures <= 3)
                ADD_FAILURE() << "parameter " << i << " at " << k << ": \"" << text << "\" reads back as \"" << display (i) << "\"";
        }

        EXPECT_EQ (failures, 0) << "parameter " << i;
    }
}

} // namespace
