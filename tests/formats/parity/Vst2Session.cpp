/*
 * Drives a VST2 build through the AEffect its entry function returns, using the dispatcher for
 * set-up, MIDI and state and the direct function pointers for parameters and audio. The
 * constructor opens the effect, prepare sets the rate and block size and switches it on, and the
 * destructor switches it off and closes it. A rejected effect is held as null and makes prepare
 * fail; the remaining methods do not check for it.
 */
#include "DeliverableSession.h"

#include "pluginterfaces/vst2.x/aeffect.h"
#include "pluginterfaces/vst2.x/aeffectx.h"

#include <dlfcn.h>

#include <cstring>

namespace mivex::test
{
namespace
{
    using EntryProc = AEffect* (*) (audioMasterCallback);

    // The host side of the interface: it knows the version and nothing else.
    VstIntPtr VSTCALLBACK hostCallback (AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float)
    {
        return opcode == audioMasterVersion ? 2400 : 0;
    }

    class Vst2Session : public DeliverableSession
    {
    public:
        explicit Vst2Session (EntryProc entry) : effect (entry (hostCallback))
        {
            // An effect without the expected magic number is not a usable AEffect, so it is
            // dropped before anything is dispatched to it.
            if (effect != nullptr && effect->magic == kEffectMagic)
                dispatch (effOpen);
            else
                effect = nullptr;
        }

        ~Vst2Session() override
        {
            if (effect == nullptr)
                return;

            // Processing is switched off before closing. After effClose the effect may be gone, so
            // nothing touches it again.
            dispatch (effMainsChanged, 0, 0);
            dispatch (effClose);
        }

        bool prepare (double rate, int block) override
        {
            if (effect == nullptr)
                return false;

            // Rate and block size are sent ahead of effMainsChanged, so the plug-in knows both
            // when it is switched on.
            dispatch (effSetSampleRate, 0, 0, nullptr, (float) rate);
            dispatch (effSetBlockSize, 0, block);
            dispatch (effMainsChanged, 0, 1);
            // Exactly two outputs are required because process hands over two channel pointers.
            return effect->numOutputs == 2;
        }

        int parameterCount() override               { return effect->numParams; }
        float getParameter (int i) override         { return effect->getParameter (effect, i); }
        void setParameter (int i, float v) override { effect->setParameter (effect, i, v); }

        void process (const std::vector<MidiEvent>& midi, float* left, float* right, int n) override
        {
            // Sized in full before the loop: the list stores the addresses of these elements, and
            // growing the vector could move them.
            std::vector<VstMidiEvent> events (midi.size());
            // VstEvents ends in a short fixed array of pointers, so extra room for one pointer per
            // message is added behind it. An empty block still sends a valid list with numEvents
            // 0.
            std::vector<char> storage (sizeof (VstEvents) + midi.size() * sizeof (VstEvent*));
            auto* list = reinterpret_cast<VstEvents*> (storage.data());
            list->numEvents = (VstInt32) midi.size();

            for (size_t i = 0; i < midi.size(); ++i)
            {
                auto& e = events[i];
                e.type = kVstMidiType;
                e.byteSize = sizeof (VstMidiEvent);
                e.deltaFrames = midi[i].offset;
                std::memcpy (e.midiData, midi[i].bytes, 3);
                list->events[i] = reinterpret_cast<VstEvent*> (&e);
            }

            // Events go in before the audio call for the block they belong to. A plug-in may keep
            // the pointers until then, so the list and its events live until this method returns.
            dispatch (effProcessEvents, 0, 0, list);

            float* outputs[] = { left, right };
            effect->processReplacing (effect, nullptr, outputs, n);
        }

        std::vector<uint8_t> saveState() override
        {
            void* data = nullptr;
            // The plug-in points data at memory of its own and returns the size, so the bytes are
            // copied out before any further call can change them.
            const auto size = dispatch (effGetChunk, 0, 0, &data);
            if (data == nullptr || size <= 0)
                return {};

            auto* bytes = static_cast<const uint8_t*> (data);
            return { bytes, bytes + size };
        }

        bool loadState (const std::vector<uint8_t>& state) override
        {
            // The dispatcher takes a non-const pointer, so the plug-in is given a copy and the
            // caller's state stays untouched.
            auto copy = state;
            dispatch (effSetChunk, 0, (VstIntPtr) copy.size(), copy.data());
            // The dispatcher's answer is not consulted: true means that the chunk was sent, and
            // whether it arrived shows in the parameters.
            return true;
        }

    private:
        VstIntPtr dispatch (VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f)
        {
            return effect->dispatcher (effect, opcode, index, value, ptr, opt);
        }

        AEffect* effect;
    };

    class Vst2Deliverable : public Deliverable
    {
    public:
        explicit Vst2Deliverable (const std::string& path)
        {
            if (auto* library = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL))
                entry = (EntryProc) dlsym (library, "VSTPluginMain");
        }

        std::string name() const override { return "VST2"; }

        std::unique_ptr<DeliverableSession> createSession() override
        {
            return entry != nullptr ? std::make_unique<Vst2Session> (entry) : nullptr;
        }

    private:
        EntryProc entry = nullptr;
    };
}

std::unique_ptr<Deliverable> openVst2 (const std::string& path)
{
    return std::make_unique<Vst2Deliverable> (path);
}

} // namespace mivex::test
