/* The AAX stand-in interface: the smallest C interface that carries what the AAX deliverable
   gives an AAX host (identity values, stem formats, instances with process and state calls),
   so that MIVEX.aaxdll can be built and driven on a machine without the AAX SDK or an AAX host.
   It is ours, not Avid's: the real SDK's wrapper (JUCE's AAX wrapper) replaces it, and nothing
   else in the product depends on it.

   Entry point: the library exports one C function,

       const AAXStandInPlugin* AAXStandIn_GetPlugin (uint32_t interfaceVersion);

   which a host looks up by the name AAX_STAND_IN_ENTRY_NAME (dlsym / GetProcAddress) and calls
   with AAX_STAND_IN_INTERFACE_VERSION. It returns the plug-in's static call table, or null when
   the host asks for another interface version. The table and its description live as long as
   the library stays loaded.

   Threads: create, destroy, prepare, the parameter calls and the state calls run on the host's
   main thread, never while process runs; process runs on the audio thread and neither allocates
   nor locks anything but the processor's own callback lock. */

#ifndef MIVEX_AAX_STAND_IN_H
#define MIVEX_AAX_STAND_IN_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define AAX_STAND_IN_INTERFACE_VERSION 1u
#define AAX_STAND_IN_ENTRY_NAME "AAXStandIn_GetPlugin"

/* One stem format the plug-in runs in: its output channel count and the type IDs under which a
   host files that variant (native and AudioSuite), as AAX keeps one ID per stem format. */
typedef struct AAXStandInStem
{
    uint32_t channels;              /* 1 mono, 2 stereo */
    int32_t nativePlugInId;
    int32_t audioSuitePlugInId;
} AAXStandInStem;

/* The identity values of the plug-in. Four-character codes are packed most significant byte
   first ('Zntv' is 0x5a6e7476). */
typedef struct AAXStandInDescription
{
    const char* name;               /* product name */
    const char* manufacturerName;
    int32_t manufacturerId;         /* four-character manufacturer code */
    int32_t productId;              /* four-character product code */
    uint32_t versionCode;           /* 0xMMmmbb: major, minor, bug-fix */
    const char* category;           /* AAX category name */
    const char* outputStemName;     /* name of the plug-in's output as a host lists it */
    uint32_t numStems;
    const AAXStandInStem* stems;
    uint32_t acceptsMidi;           /* 1 when the plug-in takes MIDI input */
    uint32_t producesMidi;          /* 1 when it declares a MIDI output */
} AAXStandInDescription;

/* A short MIDI message at a sample offset of the block, after AAX's MIDI packet. */
typedef struct AAXStandInMidiPacket
{
    uint32_t timestamp;             /* sample offset in the block */
    uint32_t length;                /* 1 to 3 bytes used */
    uint8_t data[4];
} AAXStandInMidiPacket;

/* One plug-in instance; opaque to the host. */
typedef struct AAXStandInInstance AAXStandInInstance;

typedef struct AAXStandInPlugin
{
    uint32_t interfaceVersion;      /* AAX_STAND_IN_INTERFACE_VERSION */
    const AAXStandInDescription* description;

    /* A new instance, or null when it could not be made; destroy releases it. */
    AAXStandInInstance* (*create) (void);
    void (*destroy) (AAXStandInInstance* instance);

    /* The wrapper type the processor was created under ("AAX"). */
    const char* (*wrapperType) (const AAXStandInInstance* instance);

    /* Prepares for a sample rate, a largest block and one of the description's stems (by its
       channel count). Returns 1, or 0 when the stem is refused or the values are unusable. */
    int32_t (*prepare) (AAXStandInInstance* instance, double sampleRate, int32_t maxBlockSize,
                        uint32_t outputChannels);

    /* Renders numSamples (at most the prepared largest block) into the prepared stem's output
       channels, with the block's MIDI input in timestamp order. The plug-in's MIDI output goes to
       midiOut (up to midiOutCapacity packets; numMidiOut receives the count); midiOut and
       numMidiOut may be null. With bypassed set the processor's bypassed render runs instead. */
    void (*process) (AAXStandInInstance* instance, float* const* outputs, int32_t numSamples,
                     const AAXStandInMidiPacket* midiIn, uint32_t numMidiIn,
                     AAXStandInMidiPacket* midiOut, uint32_t midiOutCapacity, uint32_t* numMidiOut,
                     int32_t bypassed);

    /* Parameters by index, with normalised values (0 to 1). parameterId writes the stable ID,
       zero-terminated and cut to capacity, and returns its full length. */
    int32_t (*parameterCount) (const AAXStandInInstance* instance);
    float (*getParameter) (const AAXStandInInstance* instance, int32_t index);
    void (*setParameter) (AAXStandInInstance* instance, int32_t index, float value);
    int32_t (*parameterId) (const AAXStandInInstance* instance, int32_t index, char* buffer, uint32_t capacity);

    /* State, as AAX moves a chunk: getStateSize takes the instance's state and returns its size;
       getState copies that state into destination and returns 1 (0 when capacity is too small
       or no state was taken); setState restores a state and returns 1 (0 for no data, or data the plug-in refuses: not its state, cut off or malformed). */
    uint32_t (*getStateSize) (AAXStandInInstance* instance);
    int32_t (*getState) (AAXStandInInstance* instance, void* destination, uint32_t capacity);
    int32_t (*setState) (AAXStandInInstance* instance, const void* data, uint32_t size);
} AAXStandInPlugin;

typedef const AAXStandInPlugin* (*AAXStandInEntryProc) (uint32_t interfaceVersion);

/* The entry point, which the plug-in library defines (see the top of this file). */
const AAXStandInPlugin* AAXStandIn_GetPlugin (uint32_t interfaceVersion);

#ifdef __cplusplus
}
#endif

#endif /* MIVEX_AAX_STAND_IN_H */
