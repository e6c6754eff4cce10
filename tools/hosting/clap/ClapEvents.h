#pragma once

#include "formats/clap/ClapInterface.h"
#include "hosting/PluginSession.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace mivex::hosting
{

/** An input event list: events are kept in the order they are added (add them in time order). */
class ClapEventList
{
public:
    ClapEventList();

    ClapEventList (const ClapEventList&) = delete;
    ClapEventList& operator= (const ClapEventList&) = delete;

    void note (uint16_t type, uint32_t time, int16_t key, double velocity, int16_t channel = 0);
    void noteOn (uint32_t time, int16_t key, double velocity, int16_t channel = 0) { note (CLAP_EVENT_NOTE_ON, time, key, velocity, channel); }
    void noteOff (uint32_t time, int16_t key, double velocity, int16_t channel = 0) { note (CLAP_EVENT_NOTE_OFF, time, key, velocity, channel); }
    void midi (uint32_t time, uint8_t status, uint8_t data1, uint8_t data2);
    void paramValue (uint32_t time, clap_id id, double value, void* cookie = nullptr);
    void transport (uint32_t time, const clap_event_transport_t& transport);

    /** A host event: a note as a CLAP note event, a MIDI message as a CLAP MIDI event. */
    void add (const HostEvent& event);

    void clear() { events.clear(); }
    uint32_t size() const noexcept { return (uint32_t) events.size(); }
    const clap_input_events_t* input() const noexcept { return &list; }

private:
    void add (const void* event, size_t size);

    std::vector<std::unique_ptr<uint64_t[]>> events; // 8-byte aligned copies
    clap_input_events_t list {};
};

/** Collects what the plug-in pushes; refuses pushes beyond an optional capacity. */
class ClapOutputEvents
{
public:
    explicit ClapOutputEvents (size_t capacity = 1 << 20);

    ClapOutputEvents (const ClapOutputEvents&) = delete;
    ClapOutputEvents& operator= (const ClapOutputEvents&) = delete;

    const clap_output_events_t* output() const noexcept { return &list; }

    size_t size() const noexcept { return events.size(); }
    const clap_event_header_t& at (size_t i) const { return *reinterpret_cast<const clap_event_header_t*> (events[i].get()); }

    template <typename Event>
    const Event& as (size_t i) const { return reinterpret_cast<const Event&> (at (i)); }

    size_t countOfType (uint16_t type) const;
    void clear() { events.clear(); }

    size_t capacity;

private:
    std::vector<std::unique_ptr<uint64_t[]>> events;
    clap_output_events_t list {};
};

/** A state stream into memory; maxChunk > 0 makes it take at most that many bytes per call. */
class ClapMemoryOutStream
{
public:
    explicit ClapMemoryOutStream (uint64_t maxChunk = 0);

    ClapMemoryOutStream (const ClapMemoryOutStream&) = delete;
    ClapMemoryOutStream& operator= (const ClapMemoryOutStream&) = delete;

    const clap_ostream_t* get() const noexcept { return &stream; }

    std::vector<uint8_t> data;
    uint64_t maxChunk;
    int calls = 0;

private:
    clap_ostream_t stream {};
};

/** A state stream out of memory; maxChunk > 0 makes it give at most that many bytes per call. */
class ClapMemoryInStream
{
public:
    explicit ClapMemoryInStream (std::vector<uint8_t> bytes, uint64_t maxChunk = 0);

    ClapMemoryInStream (const ClapMemoryInStream&) = delete;
    ClapMemoryInStream& operator= (const ClapMemoryInStream&) = delete;

    const clap_istream_t* get() const noexcept { return &stream; }

    std::vector<uint8_t> data;
    size_t position = 0;
    uint64_t maxChunk;
    bool failAtEnd = false; // report a read error instead of the end of the stream

private:
    clap_istream_t stream {};
};

/** The host transport as a CLAP transport event (positions rounded to CLAP's fixed point). */
clap_event_transport_t clapTransportOf (const Transport& transport);

/** A host transport: tempo in beats per minute, position in beats, 4/4. */
clap_event_transport_t makeTransport (double bpm, double beats, bool playing);

/** An audio output of up to two channels that the caller owns. */
struct ClapOutputBuffer
{
    ClapOutputBuffer (uint32_t channels, uint32_t frames, float fill = 0.5f);

    clap_audio_buffer_t* get() noexcept { return &buffer; }

    std::vector<std::vector<float>> samples;
    std::vector<float*> pointers;
    clap_audio_buffer_t buffer {};
};

} // namespace mivex::hosting
