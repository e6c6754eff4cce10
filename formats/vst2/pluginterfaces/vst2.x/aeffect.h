// Our own declarations of the VST 2.4 plug-in interface, core part: the effect record that a
// plug-in hands to its host, the calls in both directions and the host's basic opcodes.
//
// Written for this project from what JUCE's VST2 wrapper and its VST2 hosting code use; the
// values and layouts are those of the binary interface that existing hosts speak. The folder
// stands where the vendor's SDK would, so the real headers can replace it unchanged.
//
// JUCE includes this file inside `namespace Vst2`, so it includes no other header and uses
// only built-in types. Macros (VSTCALLBACK, kVstVersion) are global, as callers expect.

#ifndef MIVEX_VST2_AEFFECT_H
#define MIVEX_VST2_AEFFECT_H

#if defined (_WIN32)
 #define VSTCALLBACK __cdecl
#else
 #define VSTCALLBACK
#endif

// The interface revision that this layer describes (2.4).
#define kVstVersion 2400

// Records are packed to 8 bytes: on 64-bit targets that equals natural alignment, and it keeps
// the layout fixed whatever packing the including code has set.
#pragma pack(push, 8)

typedef short VstInt16;
typedef int VstInt32;
typedef long long VstInt64;

#if defined (__LP64__) || defined (_WIN64)
typedef VstInt64 VstIntPtr;
#else
typedef VstInt32 VstIntPtr;
#endif

struct AEffect;

// Host callback: the plug-in calls it with an audioMaster... opcode.
typedef VstIntPtr (VSTCALLBACK* audioMasterCallback) (AEffect* effect, VstInt32 opcode, VstInt32 index,
                                                      VstIntPtr value, void* ptr, float opt);

// Plug-in calls that the host makes through the effect record.
typedef VstIntPtr (VSTCALLBACK* AEffectDispatcherProc) (AEffect* effect, VstInt32 opcode, VstInt32 index,
                                                        VstIntPtr value, void* ptr, float opt);
typedef void (VSTCALLBACK* AEffectProcessProc) (AEffect* effect, float** inputs, float** outputs,
                                                VstInt32 sampleFrames);
typedef void (VSTCALLBACK* AEffectProcessDoubleProc) (AEffect* effect, double** inputs, double** outputs,
                                                      VstInt32 sampleFrames);
typedef void (VSTCALLBACK* AEffectSetParameterProc) (AEffect* effect, VstInt32 index, float parameter);
typedef float (VSTCALLBACK* AEffectGetParameterProc) (AEffect* effect, VstInt32 index);

// 'VstP', the value of AEffect::magic (a macro, like kVstVersion, so it is used unqualified).
#define kEffectMagic 0x56737450

// The record that VSTPluginMain returns; the host owns nothing in it but reads every field.
struct AEffect
{
    VstInt32 magic;                                  // kEffectMagic
    AEffectDispatcherProc dispatcher;                // eff... opcodes
    AEffectProcessProc process;                      // accumulating process, unused since 2.4
    AEffectSetParameterProc setParameter;
    AEffectGetParameterProc getParameter;
    VstInt32 numPrograms;
    VstInt32 numParams;
    VstInt32 numInputs;
    VstInt32 numOutputs;
    VstInt32 flags;                                  // VstAEffectFlags
    VstIntPtr resvd1;                                // reserved for the host, zero
    VstIntPtr resvd2;
    VstInt32 initialDelay;                           // latency in samples
    VstInt32 realQualities;                          // unused
    VstInt32 offQualities;                           // unused
    float ioRatio;                                   // unused
    void* object;                                    // the plug-in's own object
    void* user;                                      // free for the host
    VstInt32 uniqueID;                               // four-character plug-in code
    VstInt32 version;
    AEffectProcessProc processReplacing;
    AEffectProcessDoubleProc processDoubleReplacing;
    char future[56];                                 // reserved, zero
};

// Bits of AEffect::flags.
enum VstAEffectFlags
{
    effFlagsHasEditor          = 1 << 0,
    effFlagsHasClip            = 1 << 1,    // unused
    effFlagsHasVu              = 1 << 2,    // unused
    effFlagsCanMono            = 1 << 3,    // unused
    effFlagsCanReplacing       = 1 << 4,
    effFlagsProgramChunks      = 1 << 5,
    effFlagsIsSynth            = 1 << 8,
    effFlagsNoSoundInStop      = 1 << 9,
    effFlagsExtIsAsync         = 1 << 10,   // unused
    effFlagsExtHasBuffer       = 1 << 11,   // unused
    effFlagsCanDoubleReplacing = 1 << 12
};

// Opcodes of AEffect::dispatcher, first group (the rest are in aeffectx.h).
enum AEffectOpcodes
{
    effOpen             = 0,
    effClose            = 1,
    effSetProgram       = 2,    // value: program number
    effGetProgram       = 3,
    effSetProgramName   = 4,    // ptr: name text
    effGetProgramName   = 5,    // ptr: buffer of kVstMaxProgNameLen
    effGetParamLabel    = 6,    // index: parameter; ptr: buffer of kVstMaxParamStrLen
    effGetParamDisplay  = 7,
    effGetParamName     = 8,
    effGetVu            = 9,    // unused
    effSetSampleRate    = 10,   // opt: rate
    effSetBlockSize     = 11,   // value: maximum block size
    effMainsChanged     = 12,   // value: 0 suspend, 1 resume
    effEditGetRect      = 13,   // ptr: ERect** to fill
    effEditOpen         = 14,   // ptr: parent window
    effEditClose        = 15,
    effEditDraw         = 16,   // unused
    effEditMouse        = 17,   // unused
    effEditKey          = 18,   // unused
    effEditIdle         = 19,
    effEditTop          = 20,   // unused
    effEditSleep        = 21,   // unused
    effIdentify         = 22,   // unused; answers 'NvEf'
    effGetChunk         = 23,   // ptr: void** to fill; index: 1 program, 0 bank; returns the size
    effSetChunk         = 24,   // ptr: data; value: size; index as above

    effNumOpcodes       = 25
};

// Opcodes of the host callback, first group (the rest are in aeffectx.h).
enum AudioMasterOpcodes
{
    audioMasterAutomate     = 0,    // index: parameter; opt: new value
    audioMasterVersion      = 1,    // returns the host's interface version
    audioMasterCurrentId    = 2,
    audioMasterIdle         = 3,
    audioMasterPinConnected = 4     // unused
};

// Longest texts (with the terminating zero) of the first group.
enum VstStringConstants
{
    kVstMaxProgNameLen   = 24,
    kVstMaxParamStrLen   = 8,
    kVstMaxVendorStrLen  = 64,
    kVstMaxProductStrLen = 64,
    kVstMaxEffectNameLen = 32
};

#pragma pack(pop)

#endif // MIVEX_VST2_AEFFECT_H
