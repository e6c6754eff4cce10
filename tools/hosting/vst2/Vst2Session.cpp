/*
 * Drives one AEffect through its dispatcher and function pointers, and answers the calls it makes
 * back to the host. The constructor runs the entry point, opens the effect and reads its defaults
 * and description; prepare, process and release then carry the audio, and the destructor closes
 * what is still open. blockTransport is set only while process runs, so audioMasterGetTime has an
 * answer only then. Apart from the destructor, methods that reach the plug-in use effect without a
 * null check, so isValid must be true first.
 */
#include "hosting/vst2/Vst2Session.h"

#include "pluginterfaces/vst2.x/aeffect.h"
#include "pluginterfaces/vst2.x/aeffectx.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace mivex::hosting
{

// Derives from the interface's struct so that the header can hold a pointer to it without the
// interface's declarations. It adds no members, so its address serves the plug-in as that of a
// VstTimeInfo.
struct Vst2Session::TimeInfo : VstTimeInfo {};

/** The host side of the interface. A session finds itself through AEffect::resvd1, which the
    interface keeps for the host; calls made from inside the entry point, before that is set,
    learn only the interface version. */
struct Vst2HostCallback
{
    // The version is answered before the session is looked up, because a plug-in may ask for it
    // while the entry point still runs and effect may be null. Opcodes without a case get 0.
    static VstIntPtr VSTCALLBACK call (AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void*, float opt)
    {
        if (opcode == audioMasterVersion)
            return kVstVersion;

        auto* session = effect != nullptr ? reinterpret_cast<Vst2Session*> (effect->resvd1) : nullptr;
        if (session == nullptr)
            return 0;

        switch (opcode)
        {
            case audioMasterGetTime:       return timeOf (*session);
            // The answer is an integer, so a fractional rate loses its fraction here; the time
            // record carries the full double.
            case audioMasterGetSampleRate: return (VstIntPtr) session->sampleRate;
            case audioMasterGetBlockSize:  return (VstIntPtr) session->blockSize;

            // These sessions render as fast as the machine goes, never at a device's pace.
            case audioMasterGetCurrentProcessLevel: return kVstProcessLevelOffline;

            // What the plug-in tells the host: recorded, answered as a plain host does.
            case audioMasterAutomate:
                session->notices.push_back ("audioMasterAutomate " + std::to_string (index) + " " + std::to_string (opt));
                return 0;
            case audioMasterBeginEdit:     session->notices.push_back ("audioMasterBeginEdit " + std::to_string (index)); return 0;
            case audioMasterEndEdit:       session->notices.push_back ("audioMasterEndEdit " + std::to_string (index)); return 0;
            case audioMasterUpdateDisplay: session->notices.push_back ("audioMasterUpdateDisplay"); return 0;
            case audioMasterIOChanged:     session->notices.push_back ("audioMasterIOChanged"); return 0;
            case audioMasterSizeWindow:
                session->notices.push_back ("audioMasterSizeWindow " + std::to_string (index) + " " + std::to_string (value));
                return 0;
            default:                       return 0;
        }
    }

    // Fills the session's one time record and returns its address as an integer, or 0 when no
    // block is being rendered. The plug-in reads the record after this returns, so it lives in the
    // session and not on the stack; the next call overwrites it.
    static VstIntPtr timeOf (Vst2Session& session)
    {
        const auto* t = session.blockTransport;
        if (t == nullptr)
            return 0;

        auto& info = *session.time;
        // Read before the record is wiped: the flags of the previous answer are the only memory of
        // the last transport state. A playing transport after a stopped answer sets both the
        // playing and the changed flag.
        const bool wasPlaying = (info.flags & kVstTransportPlaying) != 0;
        info = {};
        info.samplePos = (double) t->samples;
        info.sampleRate = session.sampleRate;
        info.ppqPos = t->beats;
        info.tempo = t->bpm;
        info.barStartPos = t->barStartBeats;
        info.timeSigNumerator = t->numerator;
        info.timeSigDenominator = t->denominator;
        info.flags = kVstPpqPosValid | kVstTempoValid | kVstBarsValid | kVstTimeSigValid
                     | (t->playing ? kVstTransportPlaying : 0)
                     | (t->playing != wasPlaying ? kVstTransportChanged : 0);
        return reinterpret_cast<VstIntPtr> (&info);
    }
};

namespace
{
    // A version number as its bytes, most significant first: 0x010000 reads "1.0.0".
    std::string versionText (VstIntPtr version)
    {
        if (version <= 0)
            return "0";

        // Takes the lowest byte first and puts each one in front of the last, stopping when
        // nothing but zero bits remain. A plain decimal 1000 is 0x03E8 and reads "3.232".
        std::vector<int> parts;
        for (auto v = (uint64_t) version; v != 0; v >>= 8)
            parts.insert (parts.begin(), (int) (v & 0xff));

        std::string text;
        for (auto part : parts)
            text += (text.empty() ? "" : ".") + std::to_string (part);
        return text;
    }

    // The reported category wins; the synth flag decides only when the category is unknown or not
    // listed.
    const char* categoryText (VstIntPtr category, bool isSynth)
    {
        switch (category)
        {
            case kPlugCategEffect:         return "Effect";
            case kPlugCategSynth:          return "Synth";
            case kPlugCategAnalysis:       return "Analysis";
            case kPlugCategMastering:      return "Mastering";
            case kPlugCategSpacializer:    return "Spacial";
            case kPlugCategRoomFx:         return "Reverb";
            case kPlugSurroundFx:          return "Surround";
            case kPlugCategRestoration:    return "Restoration";
            case kPlugCategOfflineProcess: return "Offline Process";
            case kPlugCategShell:          return "Shell";
            case kPlugCategGenerator:      return "Tone generation";
            default:                       return isSynth ? "Synth" : "Unknown";
        }
    }
}

// On a null effect or a wrong magic number this returns early and leaves effect null, which is
// what isValid reports and the destructor checks.
Vst2Session::Vst2Session (Vst2Module::EntryPoint entry) : time (std::make_unique<TimeInfo>())
{
    *time = {};
    auto* created = static_cast<AEffect*> (entry (reinterpret_cast<void*> (&Vst2HostCallback::call)));
    if (created == nullptr || created->magic != kEffectMagic)
        return;

    // dispatch needs effect, and resvd1 must hold this session before effOpen, so that callbacks
    // made while the plug-in opens can find it.
    effect = created;
    effect->resvd1 = reinterpret_cast<VstIntPtr> (this);
    dispatch (effOpen);

    // Read before this session sets any parameter, so these are the values the plug-in starts
    // with.
    for (int i = 0; i < effect->numParams; ++i)
        defaults.push_back (effect->getParameter (effect, i));

    readPluginInfo();
}

// Undoes the set-up in reverse: the editor goes first, then processing is switched off, and
// effClose comes last because the effect must not be used after it.
Vst2Session::~Vst2Session()
{
    if (effect == nullptr)
        return;

    closeEditor();
    release();
    dispatch (effClose);
}

intptr_t Vst2Session::dispatch (int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt) const
{
    return (intptr_t) effect->dispatcher (effect, opcode, index, (VstIntPtr) value, ptr, opt);
}

// The buffer starts zeroed, so an opcode the plug-in ignores gives an empty string. The last byte
// is set to zero again in case the plug-in filled the whole buffer.
std::string Vst2Session::textOf (int32_t opcode, int32_t index) const
{
    // Larger than any of the interface's text limits: plug-ins write past them in practice.
    char text[256] {};
    dispatch (opcode, index, 0, text);
    text[sizeof (text) - 1] = 0;
    return text;
}

intptr_t Vst2Session::canDo (const char* capability) const
{
    return dispatch (effCanDo, 0, 0, const_cast<char*> (capability));
}

void Vst2Session::readPluginInfo()
{
    const bool isSynth = (effect->flags & effFlagsIsSynth) != 0;

    pluginInfo.format = "VST2";
    // The product's name where the plug-in gives one (the effect's name may be longer).
    pluginInfo.name = textOf (effGetProductString);
    if (pluginInfo.name.empty())
        pluginInfo.name = textOf (effGetEffectName);
    pluginInfo.vendor = textOf (effGetVendorString);

    const auto vendorVersion = dispatch (effGetVendorVersion);
    // A plug-in that does not answer the vendor version returns 0; the number in the AEffect then
    // stands in.
    pluginInfo.version = versionText (vendorVersion != 0 ? vendorVersion : effect->version);
    pluginInfo.id = fourCharacterCode (effect->uniqueID);
    pluginInfo.category = categoryText (dispatch (effGetPlugCategory), isSynth);
    pluginInfo.isInstrument = isSynth;
    // Only a positive answer counts, so "no" (-1) and "does not know" (0) both read as false. A
    // synth is taken to accept MIDI without being asked.
    pluginInfo.acceptsMidi = isSynth || canDo ("receiveVstMidiEvent") > 0;
    pluginInfo.producesMidi = canDo ("sendVstMidiEvent") > 0;
    pluginInfo.numInputs = effect->numInputs;
    pluginInfo.numOutputs = effect->numOutputs;
}

int Vst2Session::parameterCount() const             { return effect->numParams; }
std::string Vst2Session::parameterName (int i) const { return textOf (effGetParamName, i); }
std::string Vst2Session::parameterText (int i) const { return textOf (effGetParamDisplay, i); }
// i must be from 0 to the parameter count taken when the instance was opened; there is no range
// check.
float Vst2Session::parameterDefault (int i) const    { return defaults[(size_t) i]; }
float Vst2Session::getParameter (int i) const        { return effect->getParameter (effect, i); }

void Vst2Session::setParameter (int i, float v)
{
    effect->setParameter (effect, i, std::clamp (v, 0.0f, 1.0f));
}

// Processing is switched off first, so a repeated prepare changes the rate and block size while
// the plug-in is suspended. The members are stored before the calls, so a plug-in that asks back
// during them hears the new values.
bool Vst2Session::prepare (double rate, int maxBlockSize, std::string& error)
{
    release();

    sampleRate = rate;
    blockSize = maxBlockSize;
    dispatch (effSetSampleRate, 0, 0, nullptr, (float) rate);
    dispatch (effSetBlockSize, 0, maxBlockSize);
    dispatch (effMainsChanged, 0, 1);
    // Set before the check below, so that release still switches the plug-in off when prepare
    // fails there.
    resumed = true;

    if ((effect->flags & effFlagsCanReplacing) == 0 || effect->processReplacing == nullptr)
    {
        error = "the plug-in has no replacing process call";
        return false;
    }
    return true;
}

void Vst2Session::process (const ProcessBlock& block)
{
    // One event record per message, and the block handed over as the interface lays it out:
    // a count, then that many pointers.
    std::vector<VstMidiEvent> midi (block.events.size());
    // VstEvents ends in a short pointer array that is used past its declared length, hence the
    // extra room for one pointer per event. midi already has its final size, so the pointers
    // stored into it stay valid.
    std::vector<char> storage (sizeof (VstEvents) + block.events.size() * sizeof (VstEvent*));
    auto* list = reinterpret_cast<VstEvents*> (storage.data());
    list->numEvents = (VstInt32) block.events.size();

    for (size_t i = 0; i < block.events.size(); ++i)
    {
        auto& e = midi[i];
        e.type = kVstMidiType;
        e.byteSize = sizeof (VstMidiEvent);
        e.deltaFrames = block.events[i].sampleInBlock;

        uint8_t bytes[3];
        block.events[i].toMidiBytes (bytes);
        std::memcpy (e.midiData, bytes, 3);
        list->events[i] = reinterpret_cast<VstEvent*> (&e);
    }

    blockTransport = block.transport;
    // Events apply to the block processed next, so they go in before processReplacing, with the
    // transport already set for any time request made meanwhile.
    dispatch (effProcessEvents, 0, 0, list);

    // The plug-in reads its inputs before it writes its outputs, so both may be the host's own.
    std::vector<float> silence ((size_t) block.numFrames, 0.0f);
    // All inputs the host does not supply share one silent buffer. With two plug-in inputs and one
    // host input, the first points at the host's channel and the second at silence. The max keeps
    // a negative count from becoming a huge size.
    std::vector<float*> inputs ((size_t) std::max (0, effect->numInputs), silence.data());
    for (int ch = 0; ch < std::min (block.numInputs, effect->numInputs); ++ch)
        inputs[(size_t) ch] = const_cast<float*> (block.inputs[ch]);

    std::vector<std::vector<float>> spare;
    std::vector<float*> outputs (block.outputs, block.outputs + block.numOutputs);
    // The plug-in writes to every output it declares, so missing ones get throwaway buffers: four
    // outputs against the host's two add two. When spare grows, its inner vectors move with their
    // storage, so the pointers already taken stay valid.
    while ((int) outputs.size() < effect->numOutputs)
        outputs.push_back (spare.emplace_back ((size_t) block.numFrames, 0.0f).data());

    effect->processReplacing (effect, inputs.data(), outputs.data(), block.numFrames);
    // The transport belongs to the caller and may be gone after this call.
    blockTransport = nullptr;
}

// Does nothing unless prepare switched the plug-in on, so calling it twice, or before prepare, is
// harmless.
void Vst2Session::release()
{
    if (resumed)
        dispatch (effMainsChanged, 0, 0);
    resumed = false;
}

bool Vst2Session::openEditor (unsigned long parentWindow, std::string& error)
{
    if (editorOpen)
    {
        error = "the editor is open already";
        return false;
    }

    // The window's number itself travels in the pointer argument. A plug-in without the editor
    // flag is not asked, and on failure editorOpen stays false, so idle and closeEditor send
    // nothing.
    if ((effect->flags & effFlagsHasEditor) == 0 || dispatch (effEditOpen, 0, 0, reinterpret_cast<void*> (parentWindow)) == 0)
    {
        error = "the plug-in opened no editor";
        return false;
    }

    editorOpen = true;
    return true;
}

void Vst2Session::closeEditor()
{
    if (! editorOpen)
        return;

    dispatch (effEditClose);
    editorOpen = false;
}

void Vst2Session::idle()
{
    if (editorOpen)
        dispatch (effEditIdle);
}

// The plug-in owns the memory it points data at, so the bytes are copied out before returning. No
// data or a size of zero or less gives an empty vector.
std::vector<uint8_t> Vst2Session::saveState()
{
    void* data = nullptr;
    const auto size = dispatch (effGetChunk, 0, 0, &data);
    if (data == nullptr || size <= 0)
        return {};

    const auto* bytes = static_cast<const uint8_t*> (data);
    return { bytes, bytes + size };
}

bool Vst2Session::loadState (const std::vector<uint8_t>& state, std::string& error)
{
    if (state.empty() || (effect->flags & effFlagsProgramChunks) == 0)
    {
        error = "the plug-in refused the state chunk";
        return false;
    }

    // effSetChunk takes a writable pointer, so the plug-in gets a copy and the caller's state
    // stays as it was.
    auto copy = state;
    dispatch (effSetChunk, 0, (intptr_t) copy.size(), copy.data());
    return true;
}

} // namespace mivex::hosting
