// The VST2 entry point of MIVEX.so. JUCE's VST2 wrapper builds the effect record (its own entry
// point is renamed to mivexJuceVSTPluginMain when it is compiled, see formats/CMakeLists.txt);
// this file hands the host that record with guards in front of the calls on which the wrapper
// trusts the host too far:
// - process calls with a negative sample count (the wrapper sizes and copies buffers by it);
// - effProcessEvents lists with null entries or system-exclusive events whose record is too
//   short to hold the sysex fields, or that point nowhere (the wrapper reads the dump pointer
//   and length from beyond a short record);
// - setParameter values that are no finite number (kept out before they reach any listener);
// - effSetChunk with no data or a negative size;
// - effEditOpen with a window that does not exist (null, or an id the X server does not know).
// Everything else passes unchanged.

#include "core/vantle/platform/ParentWindow.h"

#include <atomic>
#include <cmath>
#include <cstdint>

namespace mivex::vst2
{
#include "pluginterfaces/vst2.x/aeffect.h"
#include "pluginterfaces/vst2.x/aeffectx.h"
}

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

    // The largest event list passed on at once; the rest of a longer list is dropped (hosts send
    // a few hundred at most). The filtered copy lives on the audio thread's stack.
    constexpr int maximumEvents = 2048;

    // The largest system-exclusive message passed on.
    constexpr VstInt32 maximumSysexBytes = 1 << 16;

    struct EventList
    {
        VstInt32 numEvents;
        VstIntPtr reserved;
        VstEvent* events[maximumEvents];
    };

    bool isUsableEvent (const VstEvent* event) noexcept
    {
        if (event == nullptr)
            return false;

        if (event->type != kVstSysExType)
            return true;

        // A short record typed as sysex carries no dump fields; its "pointer" is whatever follows.
        constexpr auto sysexRecordBytes = (VstInt32) (sizeof (VstMidiSysexEvent) - 2 * sizeof (VstInt32));
        if (event->byteSize < sysexRecordBytes)
            return false;

        const auto* sysex = reinterpret_cast<const VstMidiSysexEvent*> (event);
        return sysex->sysexDump != nullptr && sysex->dumpBytes > 0 && sysex->dumpBytes <= maximumSysexBytes;
    }

    VstIntPtr VSTCALLBACK dispatcher (AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
    {
        if (opcode == effProcessEvents)
        {
            const auto* events = static_cast<const VstEvents*> (ptr);
            if (events == nullptr || events->numEvents <= 0)
                return 0;

            EventList kept;
            kept.numEvents = 0;
            kept.reserved = 0;

            const int count = events->numEvents < maximumEvents ? events->numEvents : maximumEvents;
            for (int i = 0; i < count; ++i)
                if (isUsableEvent (events->events[i]))
                    kept.events[kept.numEvents++] = events->events[i];

            if (kept.numEvents == 0)
                return 0;

            return wrappedDispatcher.load() (effect, opcode, index, value, &kept, opt);
        }

        if (opcode == effSetChunk && (ptr == nullptr || value < 0))
            return 0;

        // A null or vanished window would end the host at the wrapper's first X call on it.
        if (opcode == effEditOpen && ! vantle::platform::parentWindowExists ((std::uintptr_t) ptr))
            return 0;

        return wrappedDispatcher.load() (effect, opcode, index, value, ptr, opt);
    }

    void VSTCALLBACK processReplacing (AEffect* effect, float** inputs, float** outputs, VstInt32 sampleFrames)
    {
        if (sampleFrames > 0 && outputs != nullptr)
            wrappedProcessReplacing.load() (effect, inputs, outputs, sampleFrames);
    }

    void VSTCALLBACK process (AEffect* effect, float** inputs, float** outputs, VstInt32 sampleFrames)
    {
        if (sampleFrames > 0 && outputs != nullptr)
            wrappedProcess.load() (effect, inputs, outputs, sampleFrames);
    }

    void VSTCALLBACK processDoubleReplacing (AEffect* effect, double** inputs, double** outputs, VstInt32 sampleFrames)
    {
        if (sampleFrames > 0 && outputs != nullptr)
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
    return effect;
}
