/*
 * Fixes the types through which a host and a plug-in call each other across a shared-library
 * boundary. Control starts at clap_plugin_entry: after init, get_factory yields a
 * clap_plugin_factory, whose create_plugin takes the host's clap_host and returns a clap_plugin.
 * Optional features are reached through get_extension on either side, which answers an identifier
 * string with a table of function pointers that the caller casts from const void*. For each block,
 * clap_process brings together the audio buffers, the transport and the event lists. Each side
 * keeps its own state behind opaque pointers such as host_data, plugin_data and ctx, so no C++
 * object has to cross the boundary.
 */
#pragma once

/*  Our own declarations of the CLAP 1.1 plug-in interface: the entry record, the plug-in
    factory, the plug-in and host objects, the process data, the core events and the
    extensions that this plug-in and its host tools use.

    Every struct mirrors the C layout that CLAP hosts and plug-ins exchange (natural C
    alignment, plain C function pointers), and the identifiers are the interface's own, so
    the official headers can take this file's place without touching the adapter. The layout
    checks at the end pin the sizes and offsets of the structs that cross the boundary. */

#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
 // Naming the convention keeps these calls independent of a compiler switch that changes the
 // default. It belongs inside each function pointer type, so both sides agree on how arguments are
 // passed and the stack is cleared.
 #define CLAP_ABI __cdecl
 #define CLAP_EXPORT __declspec(dllexport)
#else
 #define CLAP_ABI
 // Default visibility keeps a marked symbol findable by the host's loader even when the library is
 // built with hidden symbols.
 #define CLAP_EXPORT __attribute__((visibility ("default")))
#endif

extern "C" {

//==============================================================================
// Version and basic types

typedef struct clap_version
{
    uint32_t major;
    uint32_t minor;
    uint32_t revision;
} clap_version_t;

#define CLAP_VERSION_MAJOR 1
#define CLAP_VERSION_MINOR 1
#define CLAP_VERSION_REVISION 8
// Expands to { 1, 1, 8 } and initialises the clap_version member that comes first in the host,
// descriptor and entry records.
#define CLAP_VERSION_INIT { (uint32_t) CLAP_VERSION_MAJOR, (uint32_t) CLAP_VERSION_MINOR, (uint32_t) CLAP_VERSION_REVISION }

/** Every 1.x version can talk to every other 1.x version. */
static inline bool clap_version_is_compatible (const clap_version_t v) { return v.major >= 1; }

typedef uint32_t clap_id;
// The largest 32-bit value is reserved to mean no id, which leaves 0 to 4294967294 for real ids.
static const clap_id CLAP_INVALID_ID = UINT32_MAX;

// Sizes are in bytes and include the terminating null, so a name holds at most 255 bytes of text.
// The arrays sit inside the info structs, so changing a size would move every field after them.
enum { CLAP_NAME_SIZE = 256, CLAP_PATH_SIZE = 1024 };

typedef int64_t clap_beattime;
typedef int64_t clap_sectime;
// Times are stored as the value multiplied by 2^31: 1.5 beats is 3221225472. Divide by the factor
// as a double to get beats back, since integer division would drop the fraction. The LL suffix
// matters because 1 << 31 does not fit a positive 32-bit int.
static const int64_t CLAP_BEATTIME_FACTOR = 1LL << 31;
static const int64_t CLAP_SECTIME_FACTOR = 1LL << 31;

//==============================================================================
// Events

enum { CLAP_CORE_EVENT_SPACE_ID = 0 };

// Every event struct begins with this header, so a list can hand out header pointers to events of
// different kinds. A receiver checks space_id and type before casting to the full struct, because
// the same type number may mean something else in another space.
typedef struct clap_event_header
{
    uint32_t size;      // size of the whole event, this header included
    uint32_t time;      // sample offset within the process block
    uint16_t space_id;
    uint16_t type;
    uint32_t flags;
} clap_event_header_t;

enum clap_event_flags
{
    CLAP_EVENT_IS_LIVE = 1 << 0,
    CLAP_EVENT_DONT_RECORD = 1 << 1,
};

// These numbers cross the binary boundary, so existing values must not be renumbered. The four
// note events, 0 to 3, share clap_event_note, and the two gesture events share
// clap_event_param_gesture, so the type alone tells them apart.
enum
{
    CLAP_EVENT_NOTE_ON = 0,
    CLAP_EVENT_NOTE_OFF = 1,
    CLAP_EVENT_NOTE_CHOKE = 2,
    CLAP_EVENT_NOTE_END = 3,
    CLAP_EVENT_NOTE_EXPRESSION = 4,
    CLAP_EVENT_PARAM_VALUE = 5,
    CLAP_EVENT_PARAM_MOD = 6,
    CLAP_EVENT_PARAM_GESTURE_BEGIN = 7,
    CLAP_EVENT_PARAM_GESTURE_END = 8,
    CLAP_EVENT_TRANSPORT = 9,
    CLAP_EVENT_MIDI = 10,
    CLAP_EVENT_MIDI_SYSEX = 11,
    CLAP_EVENT_MIDI2 = 12,
};

// The value -1 acts as a wildcard when notes are matched: key 60 with channel -1 addresses key 60
// on all channels. The fields must therefore stay signed and be tested before they are used as an
// array index.
typedef struct clap_event_note
{
    clap_event_header_t header;
    int32_t note_id;    // -1 when unspecified
    int16_t port_index;
    int16_t channel;    // 0..15, -1 for every channel
    int16_t key;        // 0..127, -1 for every key
    double velocity;    // 0..1
} clap_event_note_t;

typedef int32_t clap_note_expression;

typedef struct clap_event_note_expression
{
    clap_event_header_t header;
    clap_note_expression expression_id;
    int32_t note_id;
    int16_t port_index;
    int16_t channel;
    int16_t key;
    double value;
} clap_event_note_expression_t;

// The cookie is the pointer the plug-in published in clap_param_info, which can spare a lookup. It
// may be null, so param_id remains the dependable way to find the parameter. The note, port,
// channel and key fields narrow the change to matching voices, with -1 as the wildcard.
typedef struct clap_event_param_value
{
    clap_event_header_t header;
    clap_id param_id;
    void* cookie;
    int32_t note_id;
    int16_t port_index;
    int16_t channel;
    int16_t key;
    double value;
} clap_event_param_value_t;

// This has the same layout as clap_event_param_value but another meaning: amount is an offset on
// top of the parameter's value and does not replace it. A value of 0.5 with an amount of 0.2 plays
// as 0.7, while the stored value stays 0.5.
typedef struct clap_event_param_mod
{
    clap_event_header_t header;
    clap_id param_id;
    void* cookie;
    int32_t note_id;
    int16_t port_index;
    int16_t channel;
    int16_t key;
    double amount;
} clap_event_param_mod_t;

// Begin and end events bracket one user movement of a control, so each begin needs a matching end
// for the same param_id.
typedef struct clap_event_param_gesture
{
    clap_event_header_t header;
    clap_id param_id;
} clap_event_param_gesture_t;

// The HAS bits say which transport fields carry data. Test the bit first: without
// CLAP_TRANSPORT_HAS_TEMPO, for example, the tempo field must not be relied on.
enum clap_transport_flags
{
    CLAP_TRANSPORT_HAS_TEMPO = 1 << 0,
    CLAP_TRANSPORT_HAS_BEATS_TIMELINE = 1 << 1,
    CLAP_TRANSPORT_HAS_SECONDS_TIMELINE = 1 << 2,
    CLAP_TRANSPORT_HAS_TIME_SIGNATURE = 1 << 3,
    CLAP_TRANSPORT_IS_PLAYING = 1 << 4,
    CLAP_TRANSPORT_IS_RECORDING = 1 << 5,
    CLAP_TRANSPORT_IS_LOOP_ACTIVE = 1 << 6,
    CLAP_TRANSPORT_IS_WITHIN_PRE_ROLL = 1 << 7,
};

typedef struct clap_event_transport
{
    clap_event_header_t header;
    uint32_t flags;                  // clap_transport_flags

    clap_beattime song_pos_beats;    // position in beats, fixed point (CLAP_BEATTIME_FACTOR)
    clap_sectime song_pos_seconds;   // position in seconds, fixed point (CLAP_SECTIME_FACTOR)

    double tempo;                    // beats per minute
    // The tempo n samples after the event is tempo + n * tempo_inc: 120 with an increment of 0.01
    // reaches 121 after 100 samples.
    double tempo_inc;                // tempo change per sample

    clap_beattime loop_start_beats;
    clap_beattime loop_end_beats;
    clap_sectime loop_start_seconds;
    clap_sectime loop_end_seconds;

    // Uses the same fixed point as song_pos_beats, so the two subtract directly. A song position
    // of 9.5 beats in a bar that starts at 8 gives 1.5 beats into the bar, once divided by
    // CLAP_BEATTIME_FACTOR.
    clap_beattime bar_start;         // start of the current bar, in beats
    int32_t bar_number;              // bar at the song position, 0-based

    uint16_t tsig_num;
    uint16_t tsig_denom;
} clap_event_transport_t;

typedef struct clap_event_midi
{
    clap_event_header_t header;
    uint16_t port_index;
    uint8_t data[3];
} clap_event_midi_t;

typedef struct clap_event_midi_sysex
{
    clap_event_header_t header;
    uint16_t port_index;
    // The bytes live outside the event, so header.size does not count them. Copying the event by
    // its size copies this pointer only; a receiver that keeps the message must copy the payload
    // as well.
    const uint8_t* buffer;
    uint32_t size;
} clap_event_midi_sysex_t;

typedef struct clap_event_midi2
{
    clap_event_header_t header;
    uint16_t port_index;
    // Four 32-bit words hold the longest Universal MIDI Packet, 128 bits; shorter packets leave
    // the later words unused.
    uint32_t data[4];
} clap_event_midi2_t;

// The functions take the list itself as their argument so that the implementation can reach its
// ctx. Valid indices run from 0 to size - 1, and events are ordered by their time, which lets a
// plug-in split the block at each event in a single pass.
typedef struct clap_input_events
{
    void* ctx;
    uint32_t (CLAP_ABI* size) (const struct clap_input_events* list);
    const clap_event_header_t* (CLAP_ABI* get) (const struct clap_input_events* list, uint32_t index);
} clap_input_events_t;

typedef struct clap_output_events
{
    void* ctx;
    // A false result means the event was not accepted, so the sender cannot assume that the host
    // will see it.
    bool (CLAP_ABI* try_push) (const struct clap_output_events* list, const clap_event_header_t* event);
} clap_output_events_t;

//==============================================================================
// Audio buffers and the process call

typedef struct clap_audio_buffer
{
    // Samples are addressed as data32[channel][frame], or through data64 for double precision.
    // Check which of the two is supplied before reading.
    float** data32;
    double** data64;
    uint32_t channel_count;
    uint32_t latency;
    // Bit n marks channel n as holding one constant value for the block, so 3 marks both channels
    // of a stereo buffer. It is a hint: the sample memory must still be filled, since a reader may
    // ignore the mask.
    uint64_t constant_mask;
} clap_audio_buffer_t;

typedef int32_t clap_process_status;

// Zero is the error code here, so a status must not be tested as if it were a success flag. The
// other values tell the host how long it has to keep calling process.
enum
{
    CLAP_PROCESS_ERROR = 0,
    CLAP_PROCESS_CONTINUE = 1,
    CLAP_PROCESS_CONTINUE_IF_NOT_QUIET = 2,
    CLAP_PROCESS_TAIL = 3,
    CLAP_PROCESS_SLEEP = 4,
};

typedef struct clap_process
{
    int64_t steady_time;                     // sample counter, -1 when the host has none
    // Lies within the limits given to activate, and event times in this block are offsets below
    // it.
    uint32_t frames_count;
    const clap_event_transport_t* transport; // null when the host has no transport
    const clap_audio_buffer_t* audio_inputs;
    clap_audio_buffer_t* audio_outputs;
    // These count ports, not channels: a single stereo output is one entry in audio_outputs with a
    // channel_count of 2.
    uint32_t audio_inputs_count;
    uint32_t audio_outputs_count;
    const clap_input_events_t* in_events;
    const clap_output_events_t* out_events;
} clap_process_t;

//==============================================================================
// Host, plug-in, descriptor, factory and entry

typedef struct clap_host
{
    clap_version_t clap_version;
    void* host_data;
    const char* name;
    const char* vendor;
    const char* url;
    const char* version;

    // Returns null for an extension the host does not offer. ClapGui fetches its tables once in
    // its constructor, then tests both the table and the individual function pointer before a
    // call.
    const void* (CLAP_ABI* get_extension) (const struct clap_host* host, const char* extension_id);
    void (CLAP_ABI* request_restart) (const struct clap_host* host);
    void (CLAP_ABI* request_process) (const struct clap_host* host);
    // Asks for a later call to the plug-in's on_main_thread, which is how work noticed on another
    // thread reaches the main thread.
    void (CLAP_ABI* request_callback) (const struct clap_host* host);
} clap_host_t;

typedef struct clap_plugin_descriptor
{
    clap_version_t clap_version;
    const char* id;
    const char* name;
    const char* vendor;
    const char* url;
    const char* manual_url;
    const char* support_url;
    const char* version;
    const char* description;
    // No count accompanies the array, so a reader walks it until it meets the null pointer.
    // Leaving that out would send the reader past the end.
    const char* const* features; // null-terminated
} clap_plugin_descriptor_t;

// The calls nest: init comes first, then activate, start_processing and any number of process
// calls, then stop_processing, deactivate and finally destroy. The functions take this pointer as
// their first argument, and plugin_data lets them find the plug-in's own object from it.
typedef struct clap_plugin
{
    const clap_plugin_descriptor_t* desc;
    void* plugin_data;

    bool (CLAP_ABI* init) (const struct clap_plugin* plugin);
    void (CLAP_ABI* destroy) (const struct clap_plugin* plugin);
    // The sample rate and the block limits hold until deactivate, so buffers can be allocated here
    // for max_frames_count and need not grow inside process.
    bool (CLAP_ABI* activate) (const struct clap_plugin* plugin, double sample_rate, uint32_t min_frames_count, uint32_t max_frames_count);
    void (CLAP_ABI* deactivate) (const struct clap_plugin* plugin);
    bool (CLAP_ABI* start_processing) (const struct clap_plugin* plugin);
    void (CLAP_ABI* stop_processing) (const struct clap_plugin* plugin);
    void (CLAP_ABI* reset) (const struct clap_plugin* plugin);
    clap_process_status (CLAP_ABI* process) (const struct clap_plugin* plugin, const clap_process_t* process);
    const void* (CLAP_ABI* get_extension) (const struct clap_plugin* plugin, const char* id);
    void (CLAP_ABI* on_main_thread) (const struct clap_plugin* plugin);
} clap_plugin_t;

#define CLAP_PLUGIN_FACTORY_ID "clap.plugin-factory"

typedef struct clap_plugin_factory
{
    uint32_t (CLAP_ABI* get_plugin_count) (const struct clap_plugin_factory* factory);
    const clap_plugin_descriptor_t* (CLAP_ABI* get_plugin_descriptor) (const struct clap_plugin_factory* factory, uint32_t index);
    // The plugin_id is the id from one of the descriptors. The returned instance still needs its
    // init call before other use, and the host object must outlive it.
    const clap_plugin_t* (CLAP_ABI* create_plugin) (const struct clap_plugin_factory* factory, const clap_host_t* host, const char* plugin_id);
} clap_plugin_factory_t;

// The init function runs before get_factory and deinit comes last, after the instances have been
// destroyed. These calls concern the whole library, not one instance.
typedef struct clap_plugin_entry
{
    clap_version_t clap_version;
    bool (CLAP_ABI* init) (const char* plugin_path);
    void (CLAP_ABI* deinit) (void);
    const void* (CLAP_ABI* get_factory) (const char* factory_id);
} clap_plugin_entry_t;

//==============================================================================
// Extension: audio ports

#define CLAP_EXT_AUDIO_PORTS "clap.audio-ports"
#define CLAP_PORT_MONO "mono"
#define CLAP_PORT_STEREO "stereo"

// The flags combine by OR: a main port that also accepts doubles has the value 1 | 2 = 3.
enum
{
    CLAP_AUDIO_PORT_IS_MAIN = 1 << 0,
    CLAP_AUDIO_PORT_SUPPORTS_64BITS = 1 << 1,
    CLAP_AUDIO_PORT_PREFERS_64BITS = 1 << 2,
    CLAP_AUDIO_PORT_REQUIRES_COMMON_SAMPLE_SIZE = 1 << 3,
};

typedef struct clap_audio_port_info
{
    clap_id id;
    char name[CLAP_NAME_SIZE];
    uint32_t flags;
    uint32_t channel_count;
    // Compare the text, not the address: equal literals in the host and the plug-in are separate
    // objects in memory.
    const char* port_type;
    // Names the port of the opposite direction that may share its buffer with this one, or
    // CLAP_INVALID_ID when there is none.
    clap_id in_place_pair;
} clap_audio_port_info_t;

typedef struct clap_plugin_audio_ports
{
    // Inputs and outputs are numbered separately, so index 0 exists once for each direction that
    // has ports.
    uint32_t (CLAP_ABI* count) (const clap_plugin_t* plugin, bool is_input);
    bool (CLAP_ABI* get) (const clap_plugin_t* plugin, uint32_t index, bool is_input, clap_audio_port_info_t* info);
} clap_plugin_audio_ports_t;

enum
{
    CLAP_AUDIO_PORTS_RESCAN_NAMES = 1 << 0,
    CLAP_AUDIO_PORTS_RESCAN_FLAGS = 1 << 1,
    CLAP_AUDIO_PORTS_RESCAN_CHANNEL_COUNT = 1 << 2,
    CLAP_AUDIO_PORTS_RESCAN_PORT_TYPE = 1 << 3,
    CLAP_AUDIO_PORTS_RESCAN_IN_PLACE_PAIR = 1 << 4,
    CLAP_AUDIO_PORTS_RESCAN_LIST = 1 << 5,
};

typedef struct clap_host_audio_ports
{
    bool (CLAP_ABI* is_rescan_flag_supported) (const clap_host_t* host, uint32_t flag);
    void (CLAP_ABI* rescan) (const clap_host_t* host, uint32_t flags);
} clap_host_audio_ports_t;

//==============================================================================
// Extension: audio ports configurations

#define CLAP_EXT_AUDIO_PORTS_CONFIG "clap.audio-ports-config"

typedef struct clap_audio_ports_config
{
    clap_id id;
    char name[CLAP_NAME_SIZE];

    uint32_t input_port_count;
    uint32_t output_port_count;

    // When this is false, the channel count and port type that follow describe nothing. The same
    // rule links has_main_output to its two fields.
    bool has_main_input;
    uint32_t main_input_channel_count;
    const char* main_input_port_type;

    bool has_main_output;
    uint32_t main_output_channel_count;
    const char* main_output_port_type;
} clap_audio_ports_config_t;

typedef struct clap_plugin_audio_ports_config
{
    uint32_t (CLAP_ABI* count) (const clap_plugin_t* plugin);
    bool (CLAP_ABI* get) (const clap_plugin_t* plugin, uint32_t index, clap_audio_ports_config_t* config);
    // Takes the id found in clap_audio_ports_config, not the index that get uses. The two need not
    // be equal.
    bool (CLAP_ABI* select) (const clap_plugin_t* plugin, clap_id config_id);
} clap_plugin_audio_ports_config_t;

typedef struct clap_host_audio_ports_config
{
    void (CLAP_ABI* rescan) (const clap_host_t* host);
} clap_host_audio_ports_config_t;

//==============================================================================
// Extension: note ports

#define CLAP_EXT_NOTE_PORTS "clap.note-ports"

enum clap_note_dialect
{
    CLAP_NOTE_DIALECT_CLAP = 1 << 0,
    CLAP_NOTE_DIALECT_MIDI = 1 << 1,
    CLAP_NOTE_DIALECT_MIDI_MPE = 1 << 2,
    CLAP_NOTE_DIALECT_MIDI2 = 1 << 3,
};

typedef struct clap_note_port_info
{
    clap_id id;
    // This is a mask of clap_note_dialect bits, whereas preferred_dialect is a single one of them:
    // 3 offers CLAP and MIDI, and 1 then prefers CLAP.
    uint32_t supported_dialects;
    uint32_t preferred_dialect;
    char name[CLAP_NAME_SIZE];
} clap_note_port_info_t;

typedef struct clap_plugin_note_ports
{
    uint32_t (CLAP_ABI* count) (const clap_plugin_t* plugin, bool is_input);
    bool (CLAP_ABI* get) (const clap_plugin_t* plugin, uint32_t index, bool is_input, clap_note_port_info_t* info);
} clap_plugin_note_ports_t;

typedef struct clap_host_note_ports
{
    uint32_t (CLAP_ABI* supported_dialects) (const clap_host_t* host);
    void (CLAP_ABI* rescan) (const clap_host_t* host, uint32_t flags);
} clap_host_note_ports_t;

//==============================================================================
// Extension: parameters

#define CLAP_EXT_PARAMS "clap.params"

// The bits without a PER suffix grant automation or modulation as a whole, and the PER bits refine
// it to single notes, keys, channels or ports.
enum
{
    CLAP_PARAM_IS_STEPPED = 1 << 0,
    CLAP_PARAM_IS_PERIODIC = 1 << 1,
    CLAP_PARAM_IS_HIDDEN = 1 << 2,
    CLAP_PARAM_IS_READONLY = 1 << 3,
    CLAP_PARAM_IS_BYPASS = 1 << 4,
    CLAP_PARAM_IS_AUTOMATABLE = 1 << 5,
    CLAP_PARAM_IS_AUTOMATABLE_PER_NOTE_ID = 1 << 6,
    CLAP_PARAM_IS_AUTOMATABLE_PER_KEY = 1 << 7,
    CLAP_PARAM_IS_AUTOMATABLE_PER_CHANNEL = 1 << 8,
    CLAP_PARAM_IS_AUTOMATABLE_PER_PORT = 1 << 9,
    CLAP_PARAM_IS_MODULATABLE = 1 << 10,
    CLAP_PARAM_IS_MODULATABLE_PER_NOTE_ID = 1 << 11,
    CLAP_PARAM_IS_MODULATABLE_PER_KEY = 1 << 12,
    CLAP_PARAM_IS_MODULATABLE_PER_CHANNEL = 1 << 13,
    CLAP_PARAM_IS_MODULATABLE_PER_PORT = 1 << 14,
    CLAP_PARAM_REQUIRES_PROCESS = 1 << 15,
};
typedef uint32_t clap_param_info_flags;

typedef struct clap_param_info
{
    clap_id id;
    clap_param_info_flags flags;
    void* cookie;                 // handed back by the host in parameter events
    char name[CLAP_NAME_SIZE];
    char module[CLAP_PATH_SIZE];
    // The range is in the parameter's own units, not normalised to 0..1, and parameter events use
    // the same units. A stepped parameter from 0 to 3 therefore has four values.
    double min_value;
    double max_value;
    double default_value;
} clap_param_info_t;

typedef struct clap_plugin_params
{
    uint32_t (CLAP_ABI* count) (const clap_plugin_t* plugin);
    // Only this function takes a position from 0 to count - 1. The value and text functions below
    // take the id it reports, so passing an index there could address another parameter.
    bool (CLAP_ABI* get_info) (const clap_plugin_t* plugin, uint32_t param_index, clap_param_info_t* param_info);
    bool (CLAP_ABI* get_value) (const clap_plugin_t* plugin, clap_id param_id, double* out_value);
    bool (CLAP_ABI* value_to_text) (const clap_plugin_t* plugin, clap_id param_id, double value, char* out_buffer, uint32_t out_buffer_capacity);
    bool (CLAP_ABI* text_to_value) (const clap_plugin_t* plugin, clap_id param_id, const char* param_value_text, double* out_value);
    // Carries parameter events when no process call is there to do it, and must not run at the
    // same time as process.
    void (CLAP_ABI* flush) (const clap_plugin_t* plugin, const clap_input_events_t* in, const clap_output_events_t* out);
} clap_plugin_params_t;

enum
{
    CLAP_PARAM_RESCAN_VALUES = 1 << 0,
    CLAP_PARAM_RESCAN_TEXT = 1 << 1,
    CLAP_PARAM_RESCAN_INFO = 1 << 2,
    CLAP_PARAM_RESCAN_ALL = 1 << 3,
};
typedef uint32_t clap_param_rescan_flags;

enum
{
    CLAP_PARAM_CLEAR_ALL = 1 << 0,
    CLAP_PARAM_CLEAR_AUTOMATIONS = 1 << 1,
    CLAP_PARAM_CLEAR_MODULATIONS = 1 << 2,
};
typedef uint32_t clap_param_clear_flags;

typedef struct clap_host_params
{
    void (CLAP_ABI* rescan) (const clap_host_t* host, clap_param_rescan_flags flags);
    void (CLAP_ABI* clear) (const clap_host_t* host, clap_id param_id, clap_param_clear_flags flags);
    void (CLAP_ABI* request_flush) (const clap_host_t* host);
} clap_host_params_t;

//==============================================================================
// Extension: state

#define CLAP_EXT_STATE "clap.state"

// One read may deliver fewer bytes than asked for, so a loader loops until it has enough, sees 0
// or gets -1. The result is signed and needs the error test before it is added to an unsigned
// total.
typedef struct clap_istream
{
    void* ctx;
    /** Returns the number of bytes read: 0 at the end of the stream, -1 on error. */
    int64_t (CLAP_ABI* read) (const struct clap_istream* stream, void* buffer, uint64_t size);
} clap_istream_t;

// A write may also be partial: if 400 of 1000 bytes are taken, the caller advances the buffer by
// 400 and offers the remaining 600.
typedef struct clap_ostream
{
    void* ctx;
    /** Returns the number of bytes written, -1 on error. */
    int64_t (CLAP_ABI* write) (const struct clap_ostream* stream, const void* buffer, uint64_t size);
} clap_ostream_t;

typedef struct clap_plugin_state
{
    bool (CLAP_ABI* save) (const clap_plugin_t* plugin, const clap_ostream_t* stream);
    bool (CLAP_ABI* load) (const clap_plugin_t* plugin, const clap_istream_t* stream);
} clap_plugin_state_t;

typedef struct clap_host_state
{
    void (CLAP_ABI* mark_dirty) (const clap_host_t* host);
} clap_host_state_t;

//==============================================================================
// Extension: timer support

#define CLAP_EXT_TIMER_SUPPORT "clap.timer-support"

// One callback serves all timers of an instance, so timer_id has to be compared with the id that
// register_timer wrote.
typedef struct clap_plugin_timer_support
{
    void (CLAP_ABI* on_timer) (const clap_plugin_t* plugin, clap_id timer_id);
} clap_plugin_timer_support_t;

typedef struct clap_host_timer_support
{
    // The id is an output and is meaningful only after a true result. Keep it, because
    // unregister_timer needs it. ClapGui::create refuses to open an editor when the host does not
    // drive this timer.
    bool (CLAP_ABI* register_timer) (const clap_host_t* host, uint32_t period_ms, clap_id* timer_id);
    bool (CLAP_ABI* unregister_timer) (const clap_host_t* host, clap_id timer_id);
} clap_host_timer_support_t;

//==============================================================================
// Extension: render (real-time or offline rendering)

#define CLAP_EXT_RENDER "clap.render"

enum
{
    CLAP_RENDER_REALTIME = 0,   // the default: processing must keep up with the audio device
    CLAP_RENDER_OFFLINE = 1,    // processing may take as long as it needs
};
typedef int32_t clap_plugin_render_mode;

typedef struct clap_plugin_render
{
    /** True when the plug-in can only render in real time. */
    bool (CLAP_ABI* has_hard_realtime_requirement) (const clap_plugin_t* plugin);
    bool (CLAP_ABI* set) (const clap_plugin_t* plugin, clap_plugin_render_mode mode);
} clap_plugin_render_t;

//==============================================================================
// Host extensions: log and thread check

#define CLAP_EXT_LOG "clap.log"

// The last two values name the side at fault and do not continue the scale of severity, so a test
// such as severity >= CLAP_LOG_ERROR catches them too.
enum
{
    CLAP_LOG_DEBUG = 0,
    CLAP_LOG_INFO = 1,
    CLAP_LOG_WARNING = 2,
    CLAP_LOG_ERROR = 3,
    CLAP_LOG_FATAL = 4,
    CLAP_LOG_HOST_MISBEHAVING = 5,
    CLAP_LOG_PLUGIN_MISBEHAVING = 6,
};
typedef int32_t clap_log_severity;

typedef struct clap_host_log
{
    void (CLAP_ABI* log) (const clap_host_t* host, clap_log_severity severity, const char* msg);
} clap_host_log_t;

#define CLAP_EXT_THREAD_CHECK "clap.thread-check"

// Both functions report on the calling thread, which suits assertions about the threading rules.
typedef struct clap_host_thread_check
{
    bool (CLAP_ABI* is_main_thread) (const clap_host_t* host);
    bool (CLAP_ABI* is_audio_thread) (const clap_host_t* host);
} clap_host_thread_check_t;

} // extern "C"

//==============================================================================
// The binary contract on 64-bit platforms: the sizes and offsets that hosts rely on.
#if UINTPTR_MAX == 0xffffffffffffffffu
static_assert (sizeof (clap_version_t) == 12, "clap_version layout");
static_assert (sizeof (clap_event_header_t) == 16, "clap_event_header layout");
static_assert (offsetof (clap_event_header_t, type) == 10, "clap_event_header layout");
// The three 16-bit fields end at byte 26, and the double needs a multiple of 8, so velocity starts
// at 32 and the struct ends at 40.
static_assert (sizeof (clap_event_note_t) == 40 && offsetof (clap_event_note_t, key) == 24
                   && offsetof (clap_event_note_t, velocity) == 32, "clap_event_note layout");
// The id ends at 20 and the pointer aligns to 24; key ends at 42 and the double aligns to 48.
static_assert (sizeof (clap_event_param_value_t) == 56 && offsetof (clap_event_param_value_t, cookie) == 24
                   && offsetof (clap_event_param_value_t, value) == 48, "clap_event_param_value layout");
static_assert (sizeof (clap_event_param_gesture_t) == 20, "clap_event_param_gesture layout");
static_assert (sizeof (clap_event_transport_t) == 104 && offsetof (clap_event_transport_t, song_pos_beats) == 24
                   && offsetof (clap_event_transport_t, tempo) == 40 && offsetof (clap_event_transport_t, bar_start) == 88
                   && offsetof (clap_event_transport_t, tsig_denom) == 102, "clap_event_transport layout");
// Data fills bytes 18 to 20, and the header's 4-byte alignment rounds the size of 21 up to 24.
static_assert (sizeof (clap_event_midi_t) == 24 && offsetof (clap_event_midi_t, data) == 18, "clap_event_midi layout");
static_assert (sizeof (clap_audio_buffer_t) == 32 && offsetof (clap_audio_buffer_t, constant_mask) == 24, "clap_audio_buffer layout");
static_assert (sizeof (clap_process_t) == 64 && offsetof (clap_process_t, transport) == 16
                   && offsetof (clap_process_t, in_events) == 48, "clap_process layout");
static_assert (sizeof (clap_host_t) == 88 && offsetof (clap_host_t, get_extension) == 56, "clap_host layout");
static_assert (sizeof (clap_plugin_descriptor_t) == 88 && offsetof (clap_plugin_descriptor_t, id) == 16, "clap_plugin_descriptor layout");
static_assert (sizeof (clap_plugin_t) == 96 && offsetof (clap_plugin_t, process) == 72, "clap_plugin layout");
static_assert (sizeof (clap_plugin_entry_t) == 40 && offsetof (clap_plugin_entry_t, init) == 16, "clap_plugin_entry layout");
// The name spans bytes 4 to 259, which puts flags at 260. The port_type pointer aligns from 268 to
// 272, and the last id ends at 284, rounded up to 288.
static_assert (sizeof (clap_audio_port_info_t) == 288 && offsetof (clap_audio_port_info_t, flags) == 260
                   && offsetof (clap_audio_port_info_t, port_type) == 272, "clap_audio_port_info layout");
static_assert (sizeof (clap_audio_ports_config_t) == 304 && offsetof (clap_audio_ports_config_t, main_output_port_type) == 296,
               "clap_audio_ports_config layout");
static_assert (sizeof (clap_note_port_info_t) == 268, "clap_note_port_info layout");
// The two text arrays add up as 16 + 256 + 1024 = 1296, where min_value starts; three doubles then
// end at 1320.
static_assert (sizeof (clap_param_info_t) == 1320 && offsetof (clap_param_info_t, name) == 16
                   && offsetof (clap_param_info_t, min_value) == 1296, "clap_param_info layout");
#endif
