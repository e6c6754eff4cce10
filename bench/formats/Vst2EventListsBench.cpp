// Event lists through MIVEX.so's own VST2 entry, from a host that sends list after list of 1000
// notes without a process call between. Vst2PiledEventList/piled:N times the list that follows
// N such lists (it costs what the first costs, whatever N); Vst2BlockAfterPiledEventLists/piled:N
// the process call after them, which hands what one block takes to JUCE's wrapper.
//
//   build/bench/mivex_bench --benchmark_filter=Vst2
//
// The plug-in's documents folder lies in a temporary HOME, as for the tests that load it, and it
// is kept off any X server.

#include "hosting/SharedLibrary.h"
#include "hosting/TemporaryHome.h"
#include "support/Vst2NoteList.h"

#include "pluginterfaces/vst2.x/aeffect.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace
{
using EntryProc = AEffect* (*) (audioMasterCallback);

constexpr int blockSize = 256;
constexpr int notesPerList = 1000;

VstIntPtr VSTCALLBACK hostCallback (AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
{
    switch (opcode)
    {
        case audioMasterVersion:       return kVstVersion;
        case audioMasterGetSampleRate: return 48000;
        case audioMasterGetBlockSize:  return blockSize;
        default:                       return 0;
    }
}

EntryProc entry()
{
    static mivex::hosting::TemporaryHome home;
    static EntryProc found = []
    {
        // The plug-in stays off every X server: JUCE opens ":0" when DISPLAY is unset, which may
        // be a test's short-lived Xvfb, and the host ends when that connection breaks.
        ::setenv ("DISPLAY", ":1999", 1);

        std::string error;
        void* library = mivex::hosting::openSharedLibrary (MIVEX_VST2_PATH, "VST2 plug-in", error);
        return library != nullptr ? reinterpret_cast<EntryProc> (mivex::hosting::findSymbol (library, "VSTPluginMain")) : nullptr;
    }();
    return found;
}

/** One instance, prepared and resumed, with a list of note-ons and offs spread over a block. */
class Instance
{
public:
    Instance() : notes (notesPerList, blockSize)
    {
        if (auto* main = entry())
            effect = main (hostCallback);
        if (effect == nullptr)
            return;

        dispatch (effOpen, 0);
        dispatch (effSetSampleRate, 0, nullptr, 48000.0f);
        dispatch (effSetBlockSize, blockSize);
        dispatch (effMainsChanged, 1);
    }

    ~Instance()
    {
        if (effect == nullptr)
            return;
        dispatch (effMainsChanged, 0);
        dispatch (effClose, 0);
    }

    bool isValid() const { return effect != nullptr; }

    void sendList() { dispatch (effProcessEvents, 0, notes.events()); }

    void processBlock()
    {
        float* outputs[] { left, right };
        effect->processReplacing (effect, nullptr, outputs, blockSize);
    }

private:
    VstIntPtr dispatch (VstInt32 opcode, VstIntPtr value, void* ptr = nullptr, float opt = 0.0f)
    {
        return effect->dispatcher (effect, opcode, 0, value, ptr, opt);
    }

    AEffect* effect = nullptr;
    mivex::test::Vst2NoteList notes;
    float left[blockSize] {}, right[blockSize] {};
};

/** Sends the iteration's piled lists, untimed. */
void pileLists (benchmark::State& state, Instance& instance)
{
    state.PauseTiming();
    for (int k = 0; k < state.range (0); ++k)
        instance.sendList();
    state.ResumeTiming();
}

void Vst2PiledEventList (benchmark::State& state)
{
    Instance instance;
    if (! instance.isValid())
        return state.SkipWithError ("MIVEX.so did not load");

    for (auto _ : state)
    {
        pileLists (state, instance);
        instance.sendList();

        state.PauseTiming();
        instance.processBlock();
        state.ResumeTiming();
    }
}

void Vst2BlockAfterPiledEventLists (benchmark::State& state)
{
    Instance instance;
    if (! instance.isValid())
        return state.SkipWithError ("MIVEX.so did not load");

    for (auto _ : state)
    {
        pileLists (state, instance);
        instance.processBlock();
    }
}
}

BENCHMARK (Vst2PiledEventList)->ArgName ("piled")->Arg (0)->Arg (16)->Arg (64)->Arg (128)->Unit (benchmark::kMicrosecond);
BENCHMARK (Vst2BlockAfterPiledEventLists)->ArgName ("piled")->Arg (0)->Arg (1)->Arg (16)->Arg (128)->Unit (benchmark::kMicrosecond);
