// The VST2 entry point of MIVEX.so. JUCE's VST2 wrapper builds the effect record (its own entry
// point is renamed to mivexJuceVSTPluginMain when it is compiled, see formats/CMakeLists.txt);
// this file hands the host that record with guards in front of the calls on which the wrapper
// trusts the host too far:
// - process calls with a negative sample count (the wrapper sizes and copies buffers by it);
// - effProcessEvents lists: the wrapper inserts each event by walking every event queued since
//   the last process call, so lists sent again and again without a process call between got
//   slower with every list. Each instance queues its events here instead (Vst2EventQueue: a
//   list costs only its own events, one block takes a bounded number, the rest is dropped and
//   counted) and the wrapper gets them in one list just before it processes. Null entries and
//   system-exclusive events whose record is too short to hold the sysex fields, or that point
//   nowhere, are left out (the wrapper reads the dump pointer and length from beyond a short record);
// - setParameter values that are no finite number (kept out before they reach any listener);
// - effSetChunk with no data or a negative size;
// - effEditOpen with a window that does not exist (null, or an id the X server does not know).
// Everything else passes unchanged.

#include "Vst2EventQueues.h"

#include "core/vantle/platform/ParentWindow.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <new>

using mivex::vst2::AEffect;
using mivex::vst2::audioMasterCallback;

extern "C" AEffect* mivexJuceVSTPluginMain (audioMasterCallback audioMaster);

namespace mivex::vst2
{
namespace
{
    // JUCE's own calls: the same functions for every instance, captured at each entry (always
    // the same values; atomic because the audio thread of one instance reads them while another
    // instance is created).
    std::atomic<AEffectDispatcherProc> wrappedDispatcher { nullptr };
    std::atomic<AEffectProcessProc> wrappedProcess { nullptr }, wrappedProcessReplacing { nullptr };
    std::atomic<AEffectProcessDoubleProc> wrappedProcessDoubleReplacing { nullptr };
    std::atomic<AEffectSetParameterProc> wrappedSetParameter { nullptr };

    // The most entries of one event list that are read; the rest are dropped (hosts send a few
    // hundred at most).
    constexpr int maximumListEntries = 2048;

    VstIntPtr queueEvents (AEffect* effect, const VstEvents* events) noexcept
    {
        if (events == nullptr || events->numEvents <= 0)
            return 0;

        auto* queue = Vst2EventQueues::find (effect);
        if (queue == nullptr)
            return 0;

        const int readable = events->numEvents < maximumListEntries ? events->numEvents : maximumListEntries;
        int read = 0;

        for (; read < readable && ! queue->isFull(); ++read)
            if (const auto* event = events->events[read]; event != nullptr)
                queue->add (*event);

        queue->drop (events->numEvents - read);
        return 1;
    }

    /** Gives the wrapper the block's events right before it processes the block. */
    void handOverEvents (AEffect* effect) noexcept
    {
        if (auto* queue = Vst2EventQueues::find (effect))
        {
            if (auto* list = queue->handOver())
                wrappedDispatcher.load() (effect, effProcessEvents, 0, 0, list, 0.0f);

            queue->clear();
        }
    }

    VstIntPtr VSTCALLBACK dispatcher (AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
    {
        if (opcode == effProcessEvents)
            return queueEvents (effect, static_cast<const VstEvents*> (ptr));

        if (opcode == effSetChunk && (ptr == nullptr || value < 0))
            return 0;

        // A null or vanished window would end the host at the wrapper's first X call on it.
        if (opcode == effEditOpen && ! vantle::platform::parentWindowExists ((std::uintptr_t) ptr))
            return 0;

        // The wrapper empties its MIDI buffer when processing resumes: events sent before
        // belong to no block.
        if (opcode == effMainsChanged && value != 0)
            if (auto* queue = Vst2EventQueues::find (effect))
                queue->clear();

        const auto result = wrappedDispatcher.load() (effect, opcode, index, value, ptr, opt);

        if (opcode == effClose)
            Vst2EventQueues::release (effect);

        return result;
    }

    void VSTCALLBACK processReplacing (AEffect* effect, float** inputs, float** outputs, VstInt32 sampleFrames)
    {
        if (sampleFrames <= 0 || outputs == nullptr)
            return;

        handOverEvents (effect);
        wrappedProcessReplacing.load() (effect, inputs, outputs, sampleFrames);
    }

    void VSTCALLBACK process (AEffect* effect, float** inputs, float** outputs, VstInt32 sampleFrames)
    {
        if (sampleFrames <= 0 || outputs == nullptr)
            return;

        handOverEvents (effect);
        wrappedProcess.load() (effect, inputs, outputs, sampleFrames);
    }

    void VSTCALLBACK processDoubleReplacing (AEffect* effect, double** inputs, double** outputs, VstInt32 sampleFrames)
    {
        if (sampleFrames <= 0 || outputs == nullptr)
            return;

        handOverEvents (effect);
        wrappedProcessDoubleReplacing.load() (effect, inputs, outputs, sampleFrames);
    }

    void VSTCALLBACK setParameter (AEffect* effect, VstInt32 index, float value)
    {
        if (std::isfinite (value))
            wrappedSetParameter.load() (effect, index, value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value));
    }

    template <typename Proc>
    void capture (std::atomic<Proc>& wrapped, Proc& slot, Proc guard) noexcept
    {
        if (slot == nullptr || slot == guard)
            return;

        wrapped.store (slot);
        slot = guard;
    }
}
} // namespace mivex::vst2

// The module's one entry, which hosts find by name; declared here, as the interface's headers
// leave it to the plug-in.
extern "C" __attribute__ ((visibility ("default"))) AEffect* VSTPluginMain (audioMasterCallback audioMaster);

extern "C" __attribute__ ((visibility ("default"))) AEffect* VSTPluginMain (audioMasterCallback audioMaster)
{
    using namespace mivex::vst2;

    auto* effect = mivexJuceVSTPluginMain (audioMaster);
    if (effect == nullptr)
        return nullptr;

    // Instances are created on the host's main thread; the wrapped calls are the same for all.
    capture (wrappedDispatcher, effect->dispatcher, &dispatcher);
    capture (wrappedProcess, effect->process, &process);
    capture (wrappedProcessReplacing, effect->processReplacing, &processReplacing);
    capture (wrappedProcessDoubleReplacing, effect->processDoubleReplacing, &processDoubleReplacing);
    capture (wrappedSetParameter, effect->setParameter, &setParameter);
    Vst2EventQueues::claim (effect);
    return effect;
}
