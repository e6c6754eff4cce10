/*
 * Puts a JUCE processor behind CLAP's plug-in calls. The constructor only stores pointers; init
 * builds the processor, its parameter table, change listener and editor in that order, and
 * activate must prepare the processor before process runs. process cuts each block at its events,
 * turns them into MIDI or parameter values, renders each piece straight into the host's channels
 * and sends parameter changes and MIDI back. outputChannels, set by the port configuration while
 * inactive, decides whether process may render at all. State moves as one blob between the host's
 * streams and the processor.
 */
#include "formats/clap/ClapAdapter.h"

#include "core/vantle/VantleProcessor.h"
#include "core/vantle/XmlFiles.h"

#include <cstring>
#include <limits>


namespace mivex::clap
{
namespace
{
    const char* const outputPortName = "Output";
    const char* const noteInputName = "MIDI In";
    const char* const noteOutputName = "MIDI Out";

    // Audio port configurations: the stereo output (the default) and a mono one.
    struct PortsConfig
    {
        clap_id id;
        const char* name;
        int channels;
    };

    const PortsConfig portsConfigs[] = { { 0, "Stereo", 2 }, { 1, "Mono", 1 } };

    // MidiBuffer stores a sample position and a length before each message, so a 3-byte note takes
    // 3 + 6 = 9 bytes.
    constexpr int midiEventOverhead = (int) (sizeof (int32_t) + sizeof (uint16_t)); // per MidiBuffer event

    // Rounds down to a multiple of the grid: 70 becomes 70 - 6 = 64, and 31 becomes 0.
    uint32_t alignToGrid (uint32_t sample) noexcept
    {
        return sample - sample % ClapAdapter::eventGrid;
    }

    // Maps 0..1 to 0..127, so 0.8 gives 101.6 and then 102. Values outside the range are clamped,
    // which keeps the top bit clear as a MIDI data byte requires.
    juce::uint8 midiByte (double unit) noexcept
    {
        return (juce::uint8) juce::jlimit (0, 127, juce::roundToInt (unit * 127.0));
    }

    void copyName (const char* text, char* destination)
    {
        // strncpy adds no terminator when the text fills the space, so the last byte is set by
        // hand. Longer names are cut.
        std::strncpy (destination, text, CLAP_NAME_SIZE - 1);
        destination[CLAP_NAME_SIZE - 1] = 0;
    }
}

ClapAdapter::ClapAdapter (const clap_host_t* h, const clap_plugin_t& cInterface, ProcessorFactory factory)
    : host (h), clapPlugin (cInterface), makeProcessor (factory)
{
    // clapPlugin is this instance's own copy of the C table, so each instance can carry its own
    // pointer. ClapAdapter::of reads it back on every call from the host.
    clapPlugin.plugin_data = this;
}

ClapAdapter::~ClapAdapter()
{
    // A host that skips gui.destroy still gets the editor deleted before its processor.
    gui.reset();

    // Unregistered first, while the adapter is still whole, so that no tick arrives for a deleted
    // object.
    if (hostTimers != nullptr && timerId != CLAP_INVALID_ID)
        hostTimers->unregister_timer (host, timerId);

    // The processor is null if init failed or was not called; each later member may then be null
    // too.
    if (processor != nullptr)
    {
        // Still active means that deactivate did not run, so the release that pairs with
        // prepareToPlay happens here.
        if (active)
            processor->releaseResources();

        if (changes != nullptr)
            processor->removeListener (changes.get());

        // The play head is a member of this adapter and the processor holds only a pointer to it.
        processor->setPlayHead (nullptr);
    }

    // The processor goes before the table and listener that point into it; JUCE's runtime last.
    processor.reset();
    changes.reset();
    parameters.reset();
    juceRuntime.reset();
}

// The cast is unchecked: the caller must pair the type with the matching id. A null result means
// that the host lacks the extension, and callers have to test for it.
template <typename Extension>
const Extension* ClapAdapter::hostExtension (const char* id) const
{
    if (host == nullptr || host->get_extension == nullptr)
        return nullptr;

    return static_cast<const Extension*> (host->get_extension (host, id));
}

//==============================================================================
bool ClapAdapter::init()
{
    // Taken before the processor is made and released after it is deleted, so the processor's
    // whole life lies within JUCE's runtime.
    juceRuntime.emplace();

    processor.reset (makeProcessor != nullptr ? makeProcessor() : nullptr);
    // On failure the table, listener and editor stay null, which the destructor and the parameter
    // queries allow for.
    if (processor == nullptr)
        return false;

    processor->setPlayHead (&playHead);

    // The listener refers to the table, so the table comes first, and it is registered only once
    // both exist.
    parameters = std::make_unique<ClapParameterTable> (*processor);
    changes = std::make_unique<ClapParameterChanges> (*parameters, [this] { requestParameterFlush(); });
    processor->addListener (changes.get());

    hostParams = hostExtension<clap_host_params_t> (CLAP_EXT_PARAMS);
    hostTimers = hostExtension<clap_host_timer_support_t> (CLAP_EXT_TIMER_SUPPORT);

    // JUCE's messages (async calls, timers) reach the processor through the host's timer.
    if (hostTimers != nullptr && ! hostTimers->register_timer (host, 20, &timerId))
        timerId = CLAP_INVALID_ID;

    // The editor is told whether a timer was registered, which also covers a host that has the
    // extension but refused the request.
    gui = std::make_unique<ClapGui> (host, *processor, timerId != CLAP_INVALID_ID);
    return true;
}

bool ClapAdapter::activate (double newSampleRate, uint32_t, uint32_t maxFrames)
{
    // Checked before anything is changed, so a refused rate leaves the adapter inactive with its
    // earlier settings.
    if (! vantle::VantleProcessor::supportsSampleRate (newSampleRate))
        return false;

    sampleRate = newSampleRate;
    // A block without events is rendered as one piece, so the processor must be prepared for the
    // full block and not just for a grid step. A maximum of 0 becomes 256, and the cap of 1048576
    // keeps the cast to int in range.
    const int blockSize = maxFrames > 0 ? (int) juce::jmin (maxFrames, (uint32_t) (1 << 20)) : 256;

    // Allocates here so that addMidi has its space ready on the audio thread.
    midi.ensureSize ((size_t) midiBufferBytes);
    midi.clear();
    playHead.setSampleRate (sampleRate);

    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
    active = true;
    return true;
}

void ClapAdapter::deactivate()
{
    // Forgets the held notes, so a wildcard note-off after the next activate does not end notes
    // from before.
    heldNotes.reset();
    processor->releaseResources();
    active = false;
}

bool ClapAdapter::startProcessing() { return true; }
void ClapAdapter::stopProcessing() {}

bool ClapAdapter::setRenderMode (clap_plugin_render_mode mode)
{
    if (processor == nullptr || (mode != CLAP_RENDER_REALTIME && mode != CLAP_RENDER_OFFLINE))
        return false;

    processor->setNonRealtime (mode == CLAP_RENDER_OFFLINE);
    return true;
}

void ClapAdapter::reset()
{
    processor->reset();
}

// Runs the JUCE messages that are waiting. Before init there is no runtime and the call does
// nothing.
void ClapAdapter::onMainThread()
{
    if (juceRuntime.has_value())
        (*juceRuntime)->dispatchPendingMessages();
}

// The timer leads to the same dispatch as a main thread callback from the host; ticks with another
// id are ignored.
void ClapAdapter::onTimer (clap_id id)
{
    if (id == timerId)
        onMainThread();
}

// The listener's callback, handed over in init. Without the host's params extension there is
// nobody to ask and it does nothing.
void ClapAdapter::requestParameterFlush()
{
    if (hostParams != nullptr && hostParams->request_flush != nullptr)
        hostParams->request_flush (host);
}

//==============================================================================
clap_process_status ClapAdapter::process (const clap_process_t& p)
{
    // Lives until process returns, so it spans every parameter change and every drain below.
    const ClapParameterChanges::ScopedHostCall insideProcess;

    const uint32_t frames = p.frames_count;

    // Without an output port the bus keeps zero channels. That matches no configuration, so
    // nothing is rendered, but events are still read and parameter changes still go out.
    OutputBus bus;
    if (p.audio_outputs_count > 0 && p.audio_outputs != nullptr)
    {
        auto& out = p.audio_outputs[0];
        // Channels without 32-bit buffers cannot be rendered into; the block is refused before any
        // event is taken.
        if (out.channel_count > 0 && out.data32 == nullptr)
            return CLAP_PROCESS_ERROR;

        // A zero mask makes no claim that a channel is constant, which holds for sound and silence
        // alike.
        out.constant_mask = 0;
        bus.channels = out.data32;
        bus.numChannels = (int) out.channel_count;
    }

    // The processor renders its configured channel count; anything else leaves the bus silent.
    const bool busMatches = bus.numChannels == outputChannels;
    // Six channels from the host against a stereo configuration, for example, are all cleared over
    // the whole block.
    if (! busMatches)
        for (int ch = 0; ch < bus.numChannels; ++ch)
            if (bus.channels[ch] != nullptr)
                juce::FloatVectorOperations::clear (bus.channels[ch], (int) frames);

    // A suspended processor, or one that the message thread holds, outputs silence this block.
    const juce::ScopedTryLock callbackLock (processor->getCallbackLock());
    // Decided once, so all pieces of the block agree. The lock is tried and not waited for, and if
    // taken it is held until process returns.
    const bool canRender = busMatches && callbackLock.isLocked() && ! processor->isSuspended();

    playHead.beginBlock (p.transport);

    const auto* in = p.in_events;
    const uint32_t eventCount = in != nullptr && in->size != nullptr ? in->size (in) : 0;
    uint32_t nextEvent = 0;

    // Times past the end are pulled onto the last frame: in a block of 64, time 70 becomes 63.
    // This keeps each cut point below the block's end.
    auto eventTime = [frames] (const clap_event_header_t& e) { return frames > 0 ? juce::jmin (e.time, frames - 1) : 0u; };

    // With 100 frames and events at 10, 40 and 70, the pieces are 0-32, 32-64 and 64-100. The
    // event at 10 rounds down to 0 and joins the first piece; those at 40 and 70 open the second
    // and third. As a do loop it also runs once for a block of zero frames, whose events and
    // parameter changes are then still handled.
    uint32_t start = 0;
    do
    {
        midi.clear();
        midiBytesUsed = 0;

        uint32_t end = frames;

        while (nextEvent < eventCount)
        {
            const auto* event = in->get (in, nextEvent);
            if (event == nullptr)
            {
                // The index has to move on here too, or the loop would not end.
                ++nextEvent;
                continue;
            }

            const uint32_t time = eventTime (*event);
            // An event beyond this piece stays unread and sets where the piece ends; the next pass
            // takes it. The cut is strictly after start, so each pass advances. An event that
            // comes late, with a time before start, is taken into the current piece.
            if (alignToGrid (time) > start)
            {
                end = alignToGrid (time);
                break;
            }

            handleEvent (*event, time, start);
            ++nextEvent;
        }

        // An empty piece does not reach the processor.
        const bool rendered = end > start && renderPiece (bus, start, end - start, canRender);

        // Output events go in time order: the piece's parameter changes at its start, then its MIDI.
        changes->drain (p.out_events, start);
        // After rendering, the buffer holds what the processor left in it. Without rendering it
        // still holds the host's own input, which must not be sent back.
        if (rendered)
            sendMidiOutput (start, end - start, p.out_events);

        start = end;
    }
    while (start < frames);

    return CLAP_PROCESS_CONTINUE;
}

bool ClapAdapter::renderPiece (const OutputBus& bus, uint32_t start, uint32_t numFrames, bool canRender)
{
    // Clears just this piece and returns false, so that process sends no MIDI for it.
    if (! canRender)
    {
        for (int ch = 0; ch < bus.numChannels; ++ch)
            if (bus.channels[ch] != nullptr)
                juce::FloatVectorOperations::clear (bus.channels[ch] + start, (int) numFrames);
        return false;
    }

    // canRender means that the bus has exactly the configured one or two channels, so the array is
    // large enough.
    float* channels[maxChannels] = {};
    const int numChannels = juce::jmin (bus.numChannels, maxChannels);
    for (int ch = 0; ch < numChannels; ++ch)
        channels[ch] = bus.channels[ch];

    // The buffer points into the host's channels from start on, so the processor writes its output
    // in place and sees sample 0 as the piece's first frame.
    pieceBuffer.setDataToReferTo (channels, numChannels, (int) start, (int) numFrames);
    // Set before each render, as one block may hold several and each begins at another frame.
    playHead.setRenderStart (start);

    processor->processBlock (pieceBuffer, midi);
    return true;
}

void ClapAdapter::sendMidiOutput (uint32_t start, uint32_t numFrames, const clap_output_events_t* out) noexcept
{
    if (out == nullptr || out->try_push == nullptr)
        return;

    for (const auto metadata : midi)
    {
        // Only short messages have a CLAP event of their own.
        if (metadata.numBytes <= 0 || metadata.numBytes > 3)
            continue;

        // Zeroed first, so a message of one or two bytes leaves the rest of data at 0.
        clap_event_midi_t event {};
        // Positions count from the piece and the host wants them from the block: position 6 in the
        // piece at 64 goes out as 70. The clamp needs numFrames of at least 1, which holds because
        // only rendered pieces get here.
        const uint32_t offset = (uint32_t) juce::jlimit (0, (int) numFrames - 1, metadata.samplePosition);
        event.header = { (uint32_t) sizeof (event), start + offset, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_MIDI, 0 };
        event.port_index = 0;
        std::memcpy (event.data, metadata.data, (size_t) metadata.numBytes);
        out->try_push (out, &event.header);
    }
}

// The budget starts anew with each piece. At 9 bytes per note, 65536 bytes hold 7281 notes; the
// next one is dropped.
void ClapAdapter::addMidi (const uint8_t* bytes, int numBytes, int sampleInRender) noexcept
{
    // The buffer was sized in activate; events beyond it are dropped rather than allocated for.
    if (midiBytesUsed + numBytes + midiEventOverhead > midiBufferBytes)
        return;

    midi.addEvent (bytes, numBytes, sampleInRender);
    // Must grow by the same sum that the check uses, or the check no longer reflects what the
    // buffer holds.
    midiBytesUsed += numBytes + midiEventOverhead;
}

void ClapAdapter::endNotes (int key, int channel, uint8_t velocity, int sampleInRender) noexcept
{
    const bool anyKey = key == -1, anyChannel = channel == -1;

    // Only -1 is a wildcard. Other values outside 0..127 for keys or 0..15 for channels are
    // ignored, and this keeps the bit index below 16 * 128.
    if ((! anyKey && ! juce::isPositiveAndBelow (key, 128)) || (! anyChannel && ! juce::isPositiveAndBelow (channel, 16)))
        return;

    // One key on one channel goes on as it is, held or not: the host may know of notes that
    // reached the plug-in another way.
    if (! anyKey && ! anyChannel)
    {
        // Key 60 on channel 2 becomes the bytes 0x82, 60 and the velocity, and clears bit 2 * 128
        // + 60 = 316.
        const uint8_t bytes[3] = { (uint8_t) (0x80 | channel), (uint8_t) key, velocity };
        addMidi (bytes, 3, sampleInRender);
        heldNotes.reset ((size_t) (channel * 128 + key));
        return;
    }

    // Walks every combination that the wildcards cover, up to 2048, but sends a note-off only for
    // held notes. Key 60 on any channel tests 16 bits. Each bit is cleared as its note ends, so a
    // repeated wildcard sends nothing more.
    for (int c = anyChannel ? 0 : channel; c <= (anyChannel ? 15 : channel); ++c)
        for (int k = anyKey ? 0 : key; k <= (anyKey ? 127 : key); ++k)
            if (heldNotes.test ((size_t) (c * 128 + k)))
            {
                const uint8_t bytes[3] = { (uint8_t) (0x80 | c), (uint8_t) k, velocity };
                addMidi (bytes, 3, sampleInRender);
                heldNotes.reset ((size_t) (c * 128 + k));
            }
}

void ClapAdapter::handleEvent (const clap_event_header_t& event, uint32_t sampleInBlock, uint32_t renderStart)
{
    // Type numbers mean something only within their own event space, so this test must come before
    // the switch.
    if (event.space_id != CLAP_CORE_EVENT_SPACE_ID)
        return;

    // Offset within the piece: an event at 40 in the piece from 32 gets 8, so MIDI keeps its exact
    // position although the piece starts earlier.
    const int sampleInRender = (int) (sampleInBlock > renderStart ? sampleInBlock - renderStart : 0);

    switch (event.type)
    {
        case CLAP_EVENT_NOTE_ON:
        case CLAP_EVENT_NOTE_OFF:
        case CLAP_EVENT_NOTE_CHOKE:
        {
            // The header's size tells how much the host really supplied; it is tested before the
            // cast lets the code read past the header.
            if (event.size < sizeof (clap_event_note_t))
                return;

            const auto& note = reinterpret_cast<const clap_event_note_t&> (event);

            if (event.type != CLAP_EVENT_NOTE_ON)
            {
                const auto velocity = event.type == CLAP_EVENT_NOTE_OFF ? midiByte (note.velocity) : (juce::uint8) 0;
                // Key and channel go on as signed values, so that -1 arrives as the wildcard.
                endNotes ((int) note.key, (int) note.channel, velocity, sampleInRender);
                return;
            }

            // A note-on names one key on one channel; wildcards mean nothing there.
            if (! juce::isPositiveAndBelow ((int) note.key, 128) || ! juce::isPositiveAndBelow ((int) note.channel, 16))
                return;

            uint8_t bytes[3];
            // The channel was checked to be 0..15, so it fits the low four bits beside the note-on
            // status.
            bytes[0] = (uint8_t) (0x90 | note.channel);
            bytes[1] = (uint8_t) note.key;
            // A note-on keeps a velocity of at least 1: 0 would read as a note-off.
            bytes[2] = juce::jmax ((juce::uint8) 1, midiByte (note.velocity));
            addMidi (bytes, 3, sampleInRender);
            // Recorded so that a later wildcard note-off can find this note.
            heldNotes.set ((size_t) (note.channel * 128 + note.key));
            return;
        }

        case CLAP_EVENT_MIDI:
        {
            if (event.size < sizeof (clap_event_midi_t))
                return;

            const auto& message = reinterpret_cast<const clap_event_midi_t&> (event);
            const uint8_t status = message.data[0];

            // Status bytes only; system exclusive comes as its own event type.
            if (status < 0x80 || status == 0xf0 || status == 0xf7)
                return;

            // The status byte fixes the length: a program change (0xc0) takes two of the three
            // bytes, a note three. The extra data byte is not passed on.
            addMidi (message.data, juce::MidiMessage::getMessageLengthFromFirstByte (status), sampleInRender);

            // Notes that come as MIDI end with a wildcard note-off too.
            const auto note = (size_t) ((status & 0x0f) * 128 + (message.data[1] & 0x7f));
            // A note-on with velocity 0 counts as a note-off, so 0x90, 60, 0 clears the bit for
            // key 60. Other messages leave the held notes alone.
            if ((status & 0xf0) == 0x90 && message.data[2] > 0)
                heldNotes.set (note);
            else if ((status & 0xf0) == 0x80 || (status & 0xf0) == 0x90)
                heldNotes.reset (note);

            return;
        }

        case CLAP_EVENT_PARAM_VALUE:
            // Applied while the events are read, before the piece is rendered, so the value holds
            // from the piece's first sample: a change at 40 is heard from 32.
            if (event.size >= sizeof (clap_event_param_value_t))
                applyParameterEvent (reinterpret_cast<const clap_event_param_value_t&> (event));
            return;

        case CLAP_EVENT_TRANSPORT:
            // Gets the position within the block, not within the piece as the MIDI events do.
            if (event.size >= sizeof (clap_event_transport_t))
                playHead.takeTransport (reinterpret_cast<const clap_event_transport_t&> (event), sampleInBlock);
            return;

        default:
            return;
    }
}

void ClapAdapter::applyParameterEvent (const clap_event_param_value_t& event)
{
    // An id that the table does not know is ignored. The host sends values in the parameter's own
    // range and setValue expects 0..1, hence the conversion.
    if (const auto* entry = parameters->find (event.param_id, event.cookie))
    {
        // setValue, not setValueNotifyingHost: the host made this change and needs no echo.
        entry->parameter->setValue (ClapParameterTable::toNormalised (*entry, event.value));
    }
}

//==============================================================================
uint32_t ClapAdapter::audioPortCount (bool isInput) const noexcept
{
    return isInput ? 0u : 1u;
}

bool ClapAdapter::audioPortInfo (uint32_t index, bool isInput, clap_audio_port_info_t& info) const
{
    if (isInput || index != 0)
        return false;

    std::memset (&info, 0, sizeof (info));
    info.id = 0;
    copyName (outputPortName, info.name);
    info.flags = CLAP_AUDIO_PORT_IS_MAIN;
    // Follows the selected configuration, so the answer changes after selectAudioPortsConfig.
    info.channel_count = (uint32_t) outputChannels;
    info.port_type = outputChannels == 1 ? CLAP_PORT_MONO : CLAP_PORT_STEREO;
    // There is no audio input whose buffer the output could share.
    info.in_place_pair = CLAP_INVALID_ID;
    return true;
}

uint32_t ClapAdapter::audioPortsConfigCount() const noexcept
{
    return (uint32_t) juce::numElementsInArray (portsConfigs);
}

bool ClapAdapter::audioPortsConfigInfo (uint32_t index, clap_audio_ports_config_t& config) const
{
    if (index >= audioPortsConfigCount())
        return false;

    const auto& c = portsConfigs[index];
    std::memset (&config, 0, sizeof (config));
    config.id = c.id;
    copyName (c.name, config.name);
    config.input_port_count = 0;
    config.output_port_count = 1;
    config.has_main_input = false;
    config.main_input_channel_count = 0;
    config.main_input_port_type = "";   // CLAP's texts are never null, even where unused
    config.has_main_output = true;
    config.main_output_channel_count = (uint32_t) c.channels;
    config.main_output_port_type = c.channels == 1 ? CLAP_PORT_MONO : CLAP_PORT_STEREO;
    return true;
}

bool ClapAdapter::selectAudioPortsConfig (clap_id configId)
{
    // The layout and outputChannels must stay fixed while process may read them.
    if (active)
        return false;

    for (const auto& c : portsConfigs)
    {
        if (c.id != configId)
            continue;

        // Works on a copy: the processor is changed only by setBusesLayout.
        auto layout = processor->getBusesLayout();
        if (layout.outputBuses.isEmpty())
            return false;

        layout.getChannelSet (false, 0) = c.channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();

        if (! processor->setBusesLayout (layout))
            return false;

        // Set only after the processor accepted the layout, so the two stay in step. process
        // renders only when the host's channel count equals this one.
        outputChannels = c.channels;
        return true;
    }

    return false;
}

uint32_t ClapAdapter::notePortCount (bool) const noexcept
{
    return 1;
}

bool ClapAdapter::notePortInfo (uint32_t index, bool isInput, clap_note_port_info_t& info) const
{
    if (index != 0)
        return false;

    std::memset (&info, 0, sizeof (info));
    info.id = 0;

    if (isInput)
    {
        // Input comes as CLAP notes or raw MIDI, both handled by handleEvent; the output below
        // offers MIDI only, as sendMidiOutput builds no other event.
        info.supported_dialects = CLAP_NOTE_DIALECT_CLAP | CLAP_NOTE_DIALECT_MIDI;
        info.preferred_dialect = CLAP_NOTE_DIALECT_CLAP;
        copyName (noteInputName, info.name);
    }
    else
    {
        info.supported_dialects = CLAP_NOTE_DIALECT_MIDI;
        info.preferred_dialect = CLAP_NOTE_DIALECT_MIDI;
        copyName (noteOutputName, info.name);
    }

    return true;
}

//==============================================================================
uint32_t ClapAdapter::paramCount() const noexcept
{
    // Zero before init, so a host that asks early sees no parameters.
    return parameters != nullptr ? parameters->size() : 0u;
}

bool ClapAdapter::paramInfo (uint32_t index, clap_param_info_t& info) const
{
    const auto* entry = parameters != nullptr ? parameters->entryAt (index) : nullptr;
    if (entry == nullptr)
        return false;

    parameters->fillInfo (*entry, info);
    return true;
}

bool ClapAdapter::paramValue (clap_id id, double& value) const
{
    const auto* entry = parameters != nullptr ? parameters->find (id) : nullptr;
    if (entry == nullptr)
        return false;

    value = ClapParameterTable::currentValue (*entry);
    return true;
}

bool ClapAdapter::paramValueToText (clap_id id, double value, char* buffer, uint32_t capacity) const
{
    const auto* entry = parameters != nullptr ? parameters->find (id) : nullptr;
    return entry != nullptr && ClapParameterTable::valueToText (*entry, value, buffer, capacity);
}

bool ClapAdapter::paramTextToValue (clap_id id, const char* text, double& value) const
{
    const auto* entry = parameters != nullptr ? parameters->find (id) : nullptr;
    if (entry == nullptr || text == nullptr)
        return false;

    value = ClapParameterTable::textToValue (*entry, text);
    return true;
}

// Moves parameter values in both directions without rendering. Other event types are skipped, and
// changes go out at time 0 because there is no block to place them in.
void ClapAdapter::paramsFlush (const clap_input_events_t* in, const clap_output_events_t* out)
{
    const ClapParameterChanges::ScopedHostCall insideFlush;

    const uint32_t eventCount = in != nullptr && in->size != nullptr ? in->size (in) : 0;

    for (uint32_t i = 0; i < eventCount; ++i)
        if (const auto* event = in->get (in, i))
            if (event->space_id == CLAP_CORE_EVENT_SPACE_ID && event->type == CLAP_EVENT_PARAM_VALUE
                && event->size >= sizeof (clap_event_param_value_t))
                applyParameterEvent (reinterpret_cast<const clap_event_param_value_t&> (*event));

    changes->drain (out, 0);
}

//==============================================================================
bool ClapAdapter::saveState (const clap_ostream_t& stream)
{
    if (stream.write == nullptr)
        return false;

    juce::MemoryBlock state;
    processor->getStateInformation (state);

    const auto* bytes = static_cast<const uint8_t*> (state.getData());
    uint64_t remaining = state.getSize();

    // A stream may take fewer bytes than offered: write until all are taken.
    while (remaining > 0)
    {
        const int64_t written = stream.write (&stream, bytes, remaining);
        // Zero counts as failure, since retrying could loop forever. A count above what was
        // offered would make the unsigned remainder wrap around.
        if (written <= 0 || (uint64_t) written > remaining)
            return false;

        bytes += written;
        remaining -= (uint64_t) written;
    }

    return true;
}

bool ClapAdapter::loadState (const clap_istream_t& stream)
{
    if (stream.read == nullptr)
        return false;

    // The whole stream is gathered before the processor sees any of it, so a read that fails
    // halfway leaves its state untouched.
    juce::MemoryOutputStream state;
    uint8_t chunk[4096];

    for (;;)
    {
        const int64_t got = stream.read (&stream, chunk, sizeof (chunk));
        if (got < 0 || (uint64_t) got > sizeof (chunk))
            return false;
        // Zero marks the end of the stream, while a negative count above is an error. A short read
        // is normal and the loop goes on.
        if (got == 0)
            break;

        state.write (chunk, (size_t) got);
    }

    // The processor's readers take the size as an int, so larger data is refused before the casts
    // below.
    if (state.getDataSize() > (size_t) std::numeric_limits<int>::max())
        return false;

    bool loaded = false;
    {
        // The host is restoring a state of its own and reads the values back itself: no change
        // events and no rescan, which hosts take for edits (a reopened session marked as changed).
        // The processor reads the bytes with its guarded reader and says whether it took them.
        const ClapParameterChanges::ScopedSilence silence;
        if (auto* ours = dynamic_cast<vantle::VantleProcessor*> (processor.get()))
        {
            loaded = ours->loadHostState (state.getData(), (int) state.getDataSize());
        }
        else if (vantle::parseXmlFromBinary (state.getData(), (int) state.getDataSize()) != nullptr)
        {
            // A processor of another kind (the adapter's tests) is handed only data that reads.
            processor->setStateInformation (state.getData(), (int) state.getDataSize());
            // setStateInformation returns nothing, so the successful parse above is what counts as
            // loaded.
            loaded = true;
        }
    }

    return loaded;
}

} // namespace mivex::clap
