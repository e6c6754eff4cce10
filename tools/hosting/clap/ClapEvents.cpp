/*
 * Builds the host's side of the CLAP structures that a plug-in reads, writes or calls back into.
 * The lists and streams put their own address into ctx, and their callbacks cast it back to reach
 * the object, so each object must stay in place and alive while a plug-in holds its structure.
 * Events are copied on the way in and owned by their list until it is cleared or destroyed. Host
 * events enter through add, and host transports through clapTransportOf.
 */
#include "hosting/clap/ClapEvents.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace mivex::hosting
{

ClapEventList::ClapEventList()
{
    list.ctx = this;
    list.size = [] (const clap_input_events_t* l) { return static_cast<const ClapEventList*> (l->ctx)->size(); };
    list.get = [] (const clap_input_events_t* l, uint32_t index) -> const clap_event_header_t*
    {
        const auto& self = *static_cast<const ClapEventList*> (l->ctx);
        // Stored blocks start with the event's header, so the cast is enough to hand one out. An
        // index past the end gives null.
        return index < self.events.size() ? reinterpret_cast<const clap_event_header_t*> (self.events[index].get()) : nullptr;
    };
}

void ClapEventList::add (const void* event, size_t size)
{
    // Whole 64-bit words give the copy the alignment that doubles and pointers in an event need.
    // The count rounds up: 41 bytes take 6 words. The blocks stay where they are when the vector
    // grows, so header pointers already given out remain valid until clear.
    std::unique_ptr<uint64_t[]> copy (new uint64_t[(size + 7) / 8]);
    std::memcpy (copy.get(), event, size);
    events.push_back (std::move (copy));
}

void ClapEventList::note (uint16_t type, uint32_t time, int16_t key, double velocity, int16_t channel)
{
    clap_event_note_t event {};
    event.header = { (uint32_t) sizeof (event), time, CLAP_CORE_EVENT_SPACE_ID, type, 0 };
    // In CLAP a note ID of -1 means unspecified; the plug-in matches the note by port, channel and
    // key.
    event.note_id = -1;
    event.port_index = 0;
    event.channel = channel;
    event.key = key;
    event.velocity = velocity;
    add (&event, sizeof (event));
}

void ClapEventList::midi (uint32_t time, uint8_t status, uint8_t data1, uint8_t data2)
{
    clap_event_midi_t event {};
    event.header = { (uint32_t) sizeof (event), time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_MIDI, 0 };
    event.port_index = 0;
    event.data[0] = status;
    event.data[1] = data1;
    event.data[2] = data2;
    add (&event, sizeof (event));
}

void ClapEventList::paramValue (uint32_t time, clap_id id, double value, void* cookie)
{
    clap_event_param_value_t event {};
    event.header = { (uint32_t) sizeof (event), time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0 };
    event.param_id = id;
    event.cookie = cookie;
    // CLAP reads -1 in these four fields as a wildcard, so the value applies to the parameter as a
    // whole and not to a single voice.
    event.note_id = -1;
    event.port_index = -1;
    event.channel = -1;
    event.key = -1;
    event.value = value;
    add (&event, sizeof (event));
}

void ClapEventList::transport (uint32_t time, const clap_event_transport_t& transport)
{
    auto event = transport;
    // The header is written afresh, so its size, time and type are right whatever the caller's
    // struct held. The caller's own struct stays unchanged.
    event.header = { (uint32_t) sizeof (event), time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_TRANSPORT, 0 };
    add (&event, sizeof (event));
}

void ClapEventList::add (const HostEvent& e)
{
    // A negative offset is moved to the start of the block; cast directly, -1 would become a time
    // far beyond it.
    const auto time = (uint32_t) std::max (0, e.sampleInBlock);

    if (e.isMidi)
        midi (time, e.midi[0], e.midi[1], e.midi[2]);
    else
        note (e.on ? CLAP_EVENT_NOTE_ON : CLAP_EVENT_NOTE_OFF, time, (int16_t) e.key, e.velocity, (int16_t) e.channel);
}

//==============================================================================
ClapOutputEvents::ClapOutputEvents (size_t maxEvents) : capacity (maxEvents)
{
    list.ctx = this;
    list.try_push = [] (const clap_output_events_t* l, const clap_event_header_t* event)
    {
        auto& self = *static_cast<ClapOutputEvents*> (l->ctx);
        // Returning false tells the plug-in that the event was not taken. With a capacity of 2 the
        // third push is refused, until clear makes room again.
        if (self.events.size() >= self.capacity)
            return false;

        // The plug-in's event need not outlive the push, so it is copied by the size in its own
        // header, which must cover the whole event.
        std::unique_ptr<uint64_t[]> copy (new uint64_t[(event->size + 7) / 8]);
        std::memcpy (copy.get(), event, event->size);
        self.events.push_back (std::move (copy));
        return true;
    };
}

size_t ClapOutputEvents::countOfType (uint16_t type) const
{
    size_t n = 0;
    for (size_t i = 0; i < events.size(); ++i)
        if (at (i).type == type)
            ++n;
    return n;
}

//==============================================================================
ClapMemoryOutStream::ClapMemoryOutStream (uint64_t chunk) : maxChunk (chunk)
{
    stream.ctx = this;
    stream.write = [] (const clap_ostream_t* s, const void* buffer, uint64_t size) -> int64_t
    {
        auto& self = *static_cast<ClapMemoryOutStream*> (s->ctx);
        ++self.calls;
        // A short count tells the plug-in to write the rest in another call. With maxChunk 4, a
        // 10-byte state arrives as 4, 4 and 2 bytes, and calls ends at 3.
        const auto n = self.maxChunk > 0 ? std::min (size, self.maxChunk) : size;
        const auto* bytes = static_cast<const uint8_t*> (buffer);
        self.data.insert (self.data.end(), bytes, bytes + n);
        return (int64_t) n;
    };
}

ClapMemoryInStream::ClapMemoryInStream (std::vector<uint8_t> bytes, uint64_t chunk)
    : data (std::move (bytes)), maxChunk (chunk)
{
    stream.ctx = this;
    stream.read = [] (const clap_istream_t* s, void* buffer, uint64_t size) -> int64_t
    {
        auto& self = *static_cast<ClapMemoryInStream*> (s->ctx);
        const auto left = (uint64_t) (self.data.size() - self.position);
        // Tested before anything is copied, so all the data is still delivered before the error.
        // Without failAtEnd the code below returns 0, which marks the end of the stream.
        if (left == 0 && self.failAtEnd)
            return -1;

        auto n = std::min (size, left);
        if (self.maxChunk > 0)
            n = std::min (n, self.maxChunk);

        std::memcpy (buffer, self.data.data() + self.position, (size_t) n);
        self.position += (size_t) n;
        return (int64_t) n;
    };
}

//==============================================================================
clap_event_transport_t clapTransportOf (const Transport& t)
{
    clap_event_transport_t transport {};
    transport.header = { (uint32_t) sizeof (transport), 0, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_TRANSPORT, 0 };
    // Transport has a value for each of these fields, so their flags are set every time; only the
    // playing flag varies.
    transport.flags = CLAP_TRANSPORT_HAS_TEMPO | CLAP_TRANSPORT_HAS_BEATS_TIMELINE | CLAP_TRANSPORT_HAS_SECONDS_TIMELINE
                      | CLAP_TRANSPORT_HAS_TIME_SIGNATURE | (t.playing ? (uint32_t) CLAP_TRANSPORT_IS_PLAYING : 0u);
    transport.tempo = t.bpm;
    // CLAP counts beats and seconds in 64-bit fixed point with 31 fractional bits: 1.5 beats is
    // 3221225472.
    transport.song_pos_beats = (clap_beattime) std::llround (t.beats * (double) CLAP_BEATTIME_FACTOR);
    transport.song_pos_seconds = (clap_sectime) std::llround (t.seconds * (double) CLAP_SECTIME_FACTOR);
    transport.bar_start = (clap_beattime) std::llround (t.barStartBeats * (double) CLAP_BEATTIME_FACTOR);
    transport.bar_number = t.barNumber;
    transport.tsig_num = (uint16_t) t.numerator;
    transport.tsig_denom = (uint16_t) t.denominator;
    return transport;
}

clap_event_transport_t makeTransport (double bpm, double beats, bool playing)
{
    Transport t;
    t.bpm = bpm;
    t.beats = beats;
    // The tempo is a divisor and must not be zero. Beat 9.5 at 120 bpm lies at 4.75 seconds, in
    // bar 2, which starts at beat 8.
    t.seconds = beats * 60.0 / bpm;
    // Rounding down keeps positions before zero in the right bar: beat -1 falls in bar -1,
    // starting at beat -4, where truncation would give bar 0.
    t.barNumber = (int) std::floor (beats / 4.0);
    t.barStartBeats = t.barNumber * 4.0;
    t.playing = playing;
    return clapTransportOf (t);
}

ClapOutputBuffer::ClapOutputBuffer (uint32_t channels, uint32_t frames, float fill)
    : samples (channels, std::vector<float> (frames, fill))
{
    // Taken once all channels have their full size; resizing samples or pointers later would leave
    // buffer with stale addresses.
    for (auto& channel : samples)
        pointers.push_back (channel.data());

    buffer.data32 = pointers.data();
    buffer.channel_count = channels;
    // A set bit marks a channel as constant, so all channels count as constant until the plug-in
    // writes its own mask.
    buffer.constant_mask = ~0ull;
}

} // namespace mivex::hosting
