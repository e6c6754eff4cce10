// Our own declarations of the VST 2.4 plug-in interface, extended part: the later opcodes in
// both directions, MIDI events, the host's time record, pin and speaker descriptions.
// See aeffect.h for how these declarations came about and how JUCE includes them.

#ifndef MIVEX_VST2_AEFFECTX_H
#define MIVEX_VST2_AEFFECTX_H

#include "aeffect.h"

#pragma pack(push, 8)

// Opcodes of AEffect::dispatcher, second group; numbering continues from effNumOpcodes.
enum AEffectXOpcodes
{
    effProcessEvents             = 25,   // ptr: VstEvents*
    effCanBeAutomated            = 26,   // index: parameter
    effString2Parameter          = 27,   // index: parameter; ptr: text
    effGetNumProgramCategories   = 28,   // unused
    effGetProgramNameIndexed     = 29,   // index: program; ptr: buffer of kVstMaxProgNameLen
    effCopyProgram               = 30,   // unused
    effConnectInput              = 31,   // unused
    effConnectOutput             = 32,   // unused
    effGetInputProperties        = 33,   // index: pin; ptr: VstPinProperties*
    effGetOutputProperties       = 34,
    effGetPlugCategory           = 35,   // returns a VstPlugCategory
    effGetCurrentPosition        = 36,   // unused
    effGetDestinationBuffer      = 37,   // unused
    effOfflineNotify             = 38,
    effOfflinePrepare            = 39,
    effOfflineRun                = 40,
    effProcessVarIo              = 41,
    effSetSpeakerArrangement     = 42,   // value: input VstSpeakerArrangement*; ptr: output one
    effSetBlockSizeAndSampleRate = 43,   // unused
    effSetBypass                 = 44,   // value: 1 bypass on
    effGetEffectName             = 45,   // ptr: buffer of kVstMaxEffectNameLen
    effGetErrorText              = 46,   // unused
    effGetVendorString           = 47,   // ptr: buffer of kVstMaxVendorStrLen
    effGetProductString          = 48,   // ptr: buffer of kVstMaxProductStrLen
    effGetVendorVersion          = 49,
    effVendorSpecific            = 50,
    effCanDo                     = 51,   // ptr: capability text; returns 1 yes, -1 no, 0 don't know
    effGetTailSize               = 52,
    effIdle                      = 53,   // unused
    effGetIcon                   = 54,   // unused
    effSetViewPosition           = 55,   // unused
    effGetParameterProperties    = 56,
    effKeysRequired              = 57,   // unused
    effGetVstVersion             = 58,   // returns kVstVersion
    effEditKeyDown               = 59,
    effEditKeyUp                 = 60,
    effSetEditKnobMode           = 61,
    effGetMidiProgramName        = 62,
    effGetCurrentMidiProgram     = 63,
    effGetMidiProgramCategory    = 64,
    effHasMidiProgramsChanged    = 65,
    effGetMidiKeyName            = 66,
    effBeginSetProgram           = 67,
    effEndSetProgram             = 68,
    effGetSpeakerArrangement     = 69,   // value: VstSpeakerArrangement** input; ptr: ** output
    effShellGetNextPlugin        = 70,   // ptr: name buffer; returns the next unique ID
    effStartProcess              = 71,
    effStopProcess               = 72,
    effSetTotalSampleToProcess   = 73,
    effSetPanLaw                 = 74,
    effBeginLoadBank             = 75,
    effBeginLoadProgram          = 76,
    effSetProcessPrecision       = 77,   // value: VstProcessPrecision
    effGetNumMidiInputChannels   = 78,
    effGetNumMidiOutputChannels  = 79
};

// Opcodes of the host callback, second group; 5 was never assigned.
enum AudioMasterOpcodesX
{
    audioMasterWantMidi                    = 6,    // unused
    audioMasterGetTime                     = 7,    // value: VstTimeInfoFlags wanted; returns VstTimeInfo*
    audioMasterProcessEvents               = 8,    // ptr: VstEvents* from the plug-in
    audioMasterSetTime                     = 9,    // unused
    audioMasterTempoAt                     = 10,   // unused
    audioMasterGetNumAutomatableParameters = 11,   // unused
    audioMasterGetParameterQuantization    = 12,   // unused
    audioMasterIOChanged                   = 13,
    audioMasterNeedIdle                    = 14,   // unused
    audioMasterSizeWindow                  = 15,   // index: width; value: height
    audioMasterGetSampleRate               = 16,
    audioMasterGetBlockSize                = 17,
    audioMasterGetInputLatency             = 18,
    audioMasterGetOutputLatency            = 19,
    audioMasterGetPreviousPlug             = 20,   // unused
    audioMasterGetNextPlug                 = 21,   // unused
    audioMasterWillReplaceOrAccumulate     = 22,   // unused
    audioMasterGetCurrentProcessLevel      = 23,   // returns a VstProcessLevels
    audioMasterGetAutomationState          = 24,   // returns a VstAutomationStates
    audioMasterOfflineStart                = 25,
    audioMasterOfflineRead                 = 26,
    audioMasterOfflineWrite                = 27,
    audioMasterOfflineGetCurrentPass       = 28,
    audioMasterOfflineGetCurrentMetaPass   = 29,
    audioMasterSetOutputSampleRate         = 30,   // unused
    audioMasterGetOutputSpeakerArrangement = 31,   // unused
    audioMasterGetVendorString             = 32,   // ptr: buffer of kVstMaxVendorStrLen
    audioMasterGetProductString            = 33,   // ptr: buffer of kVstMaxProductStrLen
    audioMasterGetVendorVersion            = 34,
    audioMasterVendorSpecific              = 35,
    audioMasterSetIcon                     = 36,   // unused
    audioMasterCanDo                       = 37,   // ptr: capability text
    audioMasterGetLanguage                 = 38,
    audioMasterOpenWindow                  = 39,   // unused
    audioMasterCloseWindow                 = 40,   // unused
    audioMasterGetDirectory                = 41,
    audioMasterUpdateDisplay               = 42,
    audioMasterBeginEdit                   = 43,   // index: parameter
    audioMasterEndEdit                     = 44,   // index: parameter
    audioMasterOpenFileSelector            = 45,
    audioMasterCloseFileSelector           = 46,
    audioMasterEditFile                    = 47,   // unused
    audioMasterGetChunkFile                = 48,   // unused
    audioMasterGetInputSpeakerArrangement  = 49    // unused
};

// Longest texts (with the terminating zero) of the second group.
enum VstStringConstantsX
{
    kVstMaxNameLen       = 64,
    kVstMaxLabelLen      = 64,
    kVstMaxShortLabelLen = 8,
    kVstMaxCategLabelLen = 24,
    kVstMaxFileNameLen   = 100
};

//==============================================================================
// Events, handed over in blocks by effProcessEvents and audioMasterProcessEvents.

enum VstEventTypes
{
    kVstMidiType      = 1,
    kVstAudioType     = 2,   // unused
    kVstVideoType     = 3,   // unused
    kVstParameterType = 4,   // unused
    kVstTriggerType   = 5,   // unused
    kVstSysExType     = 6
};

// The common head of every event; byteSize is the size of the whole event record.
struct VstEvent
{
    VstInt32 type;           // VstEventTypes
    VstInt32 byteSize;
    VstInt32 deltaFrames;    // offset into the block, in samples
    VstInt32 flags;
    char data[16];
};

// A block of events: events[] really holds numEvents pointers.
struct VstEvents
{
    VstInt32 numEvents;
    VstIntPtr reserved;      // zero
    VstEvent* events[2];
};

enum VstMidiEventFlags
{
    kVstMidiEventIsRealtime = 1 << 0
};

// A short MIDI message of up to 3 bytes (midiData[3] is zero).
struct VstMidiEvent
{
    VstInt32 type;           // kVstMidiType
    VstInt32 byteSize;       // sizeof (VstMidiEvent)
    VstInt32 deltaFrames;
    VstInt32 flags;          // VstMidiEventFlags
    VstInt32 noteLength;     // in samples, 0 when unknown
    VstInt32 noteOffset;
    char midiData[4];
    char detune;             // cents, -64 to +63
    char noteOffVelocity;
    char reserved1;
    char reserved2;
};

// A system-exclusive message held outside the record.
struct VstMidiSysexEvent
{
    VstInt32 type;           // kVstSysExType
    VstInt32 byteSize;       // sizeof (VstMidiSysexEvent)
    VstInt32 deltaFrames;
    VstInt32 flags;
    VstInt32 dumpBytes;      // size of sysexDump
    VstIntPtr resvd1;        // zero
    char* sysexDump;
    VstIntPtr resvd2;        // zero
};

//==============================================================================
// The host's transport, returned by audioMasterGetTime.

struct VstTimeInfo
{
    double samplePos;            // position of the block's first sample
    double sampleRate;
    double nanoSeconds;          // system time
    double ppqPos;               // musical position in quarter notes
    double tempo;                // beats per minute
    double barStartPos;          // quarter-note position of the last bar start
    double cycleStartPos;        // loop start, in quarter notes
    double cycleEndPos;
    VstInt32 timeSigNumerator;
    VstInt32 timeSigDenominator;
    VstInt32 smpteOffset;        // in eightieths of a frame
    VstInt32 smpteFrameRate;     // VstSmpteFrameRate
    VstInt32 samplesToNextClock; // to the next MIDI clock (24 per quarter note)
    VstInt32 flags;              // VstTimeInfoFlags
};

enum VstTimeInfoFlags
{
    kVstTransportChanged     = 1,
    kVstTransportPlaying     = 1 << 1,
    kVstTransportCycleActive = 1 << 2,
    kVstTransportRecording   = 1 << 3,
    kVstAutomationWriting    = 1 << 6,
    kVstAutomationReading    = 1 << 7,
    kVstNanosValid           = 1 << 8,
    kVstPpqPosValid          = 1 << 9,
    kVstTempoValid           = 1 << 10,
    kVstBarsValid            = 1 << 11,
    kVstCyclePosValid        = 1 << 12,
    kVstTimeSigValid         = 1 << 13,
    kVstSmpteValid           = 1 << 14,
    kVstClockValid           = 1 << 15
};

enum VstSmpteFrameRate
{
    kVstSmpte24fps    = 0,
    kVstSmpte25fps    = 1,
    kVstSmpte2997fps  = 2,
    kVstSmpte30fps    = 3,
    kVstSmpte2997dfps = 4,
    kVstSmpte30dfps   = 5,
    kVstSmpteFilm16mm = 6,
    kVstSmpteFilm35mm = 7,
    kVstSmpte239fps   = 10,
    kVstSmpte249fps   = 11,
    kVstSmpte599fps   = 12,
    kVstSmpte60fps    = 13
};

// Answers to audioMasterGetCurrentProcessLevel.
enum VstProcessLevels
{
    kVstProcessLevelUnknown  = 0,
    kVstProcessLevelUser     = 1,
    kVstProcessLevelRealtime = 2,
    kVstProcessLevelPrefetch = 3,
    kVstProcessLevelOffline  = 4
};

// Answers to audioMasterGetAutomationState.
enum VstAutomationStates
{
    kVstAutomationUnsupported = 0,
    kVstAutomationOff         = 1,
    kVstAutomationRead        = 2,
    kVstAutomationWrite       = 3,
    kVstAutomationReadWrite   = 4
};

enum VstProcessPrecision
{
    kVstProcessPrecision32 = 0,
    kVstProcessPrecision64 = 1
};

//==============================================================================
// Editor rectangle, returned by effEditGetRect.

struct ERect
{
    VstInt16 top;
    VstInt16 left;
    VstInt16 bottom;
    VstInt16 right;
};

//==============================================================================
// Plug-in category, answered to effGetPlugCategory.

enum VstPlugCategory
{
    kPlugCategUnknown        = 0,
    kPlugCategEffect         = 1,
    kPlugCategSynth          = 2,
    kPlugCategAnalysis       = 3,
    kPlugCategMastering      = 4,
    kPlugCategSpacializer    = 5,
    kPlugCategRoomFx         = 6,
    kPlugSurroundFx          = 7,
    kPlugCategRestoration    = 8,
    kPlugCategOfflineProcess = 9,
    kPlugCategShell          = 10,
    kPlugCategGenerator      = 11,
    kPlugCategMaxCount       = 12
};

//==============================================================================
// Input and output pins (effGetInputProperties, effGetOutputProperties).

enum VstPinPropertiesFlags
{
    kVstPinIsActive   = 1 << 0,
    kVstPinIsStereo   = 1 << 1,   // this pin is the first of a stereo pair
    kVstPinUseSpeaker = 1 << 2    // arrangementType is valid
};

struct VstPinProperties
{
    char label[kVstMaxLabelLen];
    VstInt32 flags;                       // VstPinPropertiesFlags
    VstInt32 arrangementType;             // VstSpeakerArrangementType
    char shortLabel[kVstMaxShortLabelLen];
    char future[48];                      // reserved, zero
};

//==============================================================================
// Speaker arrangements (effSetSpeakerArrangement, effGetSpeakerArrangement).

enum VstSpeakerType
{
    kSpeakerUndefined = 0x7fffffff,
    kSpeakerM    = 0,
    kSpeakerL    = 1,
    kSpeakerR    = 2,
    kSpeakerC    = 3,
    kSpeakerLfe  = 4,
    kSpeakerLs   = 5,
    kSpeakerRs   = 6,
    kSpeakerLc   = 7,
    kSpeakerRc   = 8,
    kSpeakerS    = 9,
    kSpeakerCs   = kSpeakerS,
    kSpeakerSl   = 10,
    kSpeakerSr   = 11,
    kSpeakerTm   = 12,
    kSpeakerTfl  = 13,
    kSpeakerTfc  = 14,
    kSpeakerTfr  = 15,
    kSpeakerTrl  = 16,
    kSpeakerTrc  = 17,
    kSpeakerTrr  = 18,
    kSpeakerLfe2 = 19
};

enum VstSpeakerArrangementType
{
    kSpeakerArrUserDefined     = -2,
    kSpeakerArrEmpty           = -1,
    kSpeakerArrMono            = 0,
    kSpeakerArrStereo          = 1,
    kSpeakerArrStereoSurround  = 2,
    kSpeakerArrStereoCenter    = 3,
    kSpeakerArrStereoSide      = 4,
    kSpeakerArrStereoCLfe      = 5,
    kSpeakerArr30Cine          = 6,
    kSpeakerArr30Music         = 7,
    kSpeakerArr31Cine          = 8,
    kSpeakerArr31Music         = 9,
    kSpeakerArr40Cine          = 10,
    kSpeakerArr40Music         = 11,
    kSpeakerArr41Cine          = 12,
    kSpeakerArr41Music         = 13,
    kSpeakerArr50              = 14,
    kSpeakerArr51              = 15,
    kSpeakerArr60Cine          = 16,
    kSpeakerArr60Music         = 17,
    kSpeakerArr61Cine          = 18,
    kSpeakerArr61Music         = 19,
    kSpeakerArr70Cine          = 20,
    kSpeakerArr70Music         = 21,
    kSpeakerArr71Cine          = 22,
    kSpeakerArr71Music         = 23,
    kSpeakerArr80Cine          = 24,
    kSpeakerArr80Music         = 25,
    kSpeakerArr81Cine          = 26,
    kSpeakerArr81Music         = 27,
    kSpeakerArr102             = 28,
    kNumSpeakerArr             = 29
};

struct VstSpeakerProperties
{
    float azimuth;           // radians
    float elevation;
    float radius;            // metres
    float reserved;          // zero
    char name[kVstMaxNameLen];
    VstInt32 type;           // VstSpeakerType
    char future[28];         // reserved, zero
};

// speakers[] really holds numChannels entries; eight are declared.
struct VstSpeakerArrangement
{
    VstInt32 type;           // VstSpeakerArrangementType
    VstInt32 numChannels;
    VstSpeakerProperties speakers[8];
};

#pragma pack(pop)

#endif // MIVEX_VST2_AEFFECTX_H
