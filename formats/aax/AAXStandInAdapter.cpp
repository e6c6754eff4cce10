// Adapts the processor to the AAX stand-in interface (AAXStandIn.h): a static call table whose
// entries cast the instance and forward to one method of StandInInstance. Identity comes from
// the plug-in's build definitions (JucePlugin_*), as JUCE's AAX wrapper takes it.

#include "formats/aax/AAXStandIn.h"

#include "core/vantle/VantleProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_plugin_client/utility/juce_CreatePluginFilter.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

namespace
{
// JUCE's rule for the type ID of a stem (AudioProcessor::getAAXPluginIDForMainBusConfig): a base
// of 'jcaa' (native) or 'jyaa' (AudioSuite) plus the input format index in the second byte and
// the output format index in the first. An instrument has no input (index 0); mono is format 1,
// stereo format 2. create() checks that the processor agrees.
constexpr int32_t stemPlugInId (bool audioSuite, int outputFormatIndex)
{
    // Mono native gives 0x6a636162 and stereo native 0x6a636163; the input index of 0 leaves the
    // second byte as it is.
    return (audioSuite ? 0x6a796161 : 0x6a636161) + outputFormatIndex;
}

// prepare accepts just the channel counts listed here, and the description takes its stem count
// from this array's size.
const AAXStandInStem stems[] {
    { 1, stemPlugInId (false, 1), stemPlugInId (true, 1) },
    { 2, stemPlugInId (false, 2), stemPlugInId (true, 2) },
};

// Initialised by position, so the values must keep the field order of AAXStandInDescription; two
// swapped integers would still compile.
const AAXStandInDescription description {
    JucePlugin_Name,
    JucePlugin_Manufacturer,
    JucePlugin_AAXManufacturerCode,
    JucePlugin_AAXProductId,
    JucePlugin_VersionCode,
    JUCE_STRINGIFY (JucePlugin_AAXCategory),
    JucePlugin_Name " Out",          // the output name that JUCE's AAX wrapper gives a host
    (uint32_t) std::size (stems),
    stems,
    JucePlugin_WantsMidiInput ? 1u : 0u,
    JucePlugin_ProducesMidiOutput ? 1u : 0u,
};

// MIDI packets a block can carry without the buffer growing on the audio thread.
constexpr int midiReserveBytes = 4096;

// The object behind the opaque instance pointer. It owns one processor and the buffers that carry
// audio, MIDI and state between the C calls and JUCE. prepare has to succeed before process
// renders anything, and getStateSize has to run before getState has bytes to copy.
class StandInInstance
{
public:
    StandInInstance()
        : processor (juce::createPluginFilterOfType (juce::AudioProcessor::wrapperType_AAX))
    {
        // Debug builds compare one mono native ID and one stereo AudioSuite ID with the
        // processor's own answer, which between them touch both bases and both stems.
        jassert (processor->getAAXPluginIDForMainBusConfig ({}, juce::AudioChannelSet::mono(), false) == stems[0].nativePlugInId);
        jassert (processor->getAAXPluginIDForMainBusConfig ({}, juce::AudioChannelSet::stereo(), true) == stems[1].audioSuitePlugInId);
    }

    ~StandInInstance()
    {
        processor->releaseResources();
    }

    const char* wrapperType() const
    {
        return juce::AudioProcessor::getWrapperTypeDescription (processor->wrapperType);
    }

    // Checks the arguments and the layout before storing anything, so a refused call leaves
    // preparedChannels and preparedBlockSize as the last successful one set them.
    bool prepare (double sampleRate, int maxBlockSize, uint32_t outputChannels)
    {
        const auto* stem = std::find_if (std::begin (stems), std::end (stems),
                                         [outputChannels] (const auto& s) { return s.channels == outputChannels; });

        if (stem == std::end (stems) || ! vantle::VantleProcessor::supportsSampleRate (sampleRate) || maxBlockSize <= 0)
            return false;

        auto layout = processor->getBusesLayout();
        if (layout.outputBuses.isEmpty())
            return false;

        // Replaces the main output's channel set alone; other buses keep the layout they had.
        layout.getChannelSet (false, 0) = juce::AudioChannelSet::canonicalChannelSet ((int) stem->channels);

        if (! processor->setBusesLayout (layout))
            return false;

        // prepareToPlay does not store the rate and block size in the AudioProcessor base class,
        // so they are set first for code that asks getSampleRate or getBlockSize.
        processor->setRateAndBufferSizeDetails (sampleRate, maxBlockSize);
        processor->prepareToPlay (sampleRate, maxBlockSize);

        // Set only after the processor is ready: process takes a channel count of 0 to mean
        // unprepared.
        preparedChannels = (int) stem->channels;
        preparedBlockSize = maxBlockSize;
        midi.ensureSize (midiReserveBytes);
        return true;
    }

    void process (float* const* outputs, int numSamples,
                  const AAXStandInMidiPacket* midiIn, uint32_t numMidiIn,
                  AAXStandInMidiPacket* midiOut, uint32_t midiOutCapacity, uint32_t* numMidiOut,
                  bool bypassed) noexcept
    {
        // Zeroed before any early return, so the host never reads a stale count.
        if (numMidiOut != nullptr)
            *numMidiOut = 0;

        if (preparedChannels == 0 || outputs == nullptr || numSamples <= 0)
            return;

        // Never goes beyond the size the processor was prepared for: 700 samples after a prepare
        // for 512 render the first 512.
        numSamples = std::min (numSamples, preparedBlockSize);
        // Refers to the host's channels without copying, so the processor writes straight into
        // them. outputs must hold at least preparedChannels pointers.
        buffer.setDataToReferTo (outputs, preparedChannels, numSamples);

        // Clearing keeps the storage reserved in prepare.
        midi.clear();
        for (uint32_t i = 0; i < numMidiIn && midiIn != nullptr; ++i)
        {
            const auto& packet = midiIn[i];
            const auto length = (int) std::min<uint32_t> (packet.length, 3);

            // A late timestamp moves to the last sample: 600 in a 512-sample block becomes 511.
            // The subtraction cannot wrap, because numSamples is at least 1 here.
            if (length > 0)
                midi.addEvent (packet.data, length, (int) std::min<uint32_t> (packet.timestamp, (uint32_t) numSamples - 1));
        }

        {
            // Held across the suspension test and the render, since suspendProcessing takes the
            // same lock and so cannot change the answer in between.
            const juce::ScopedLock lock (processor->getCallbackLock());

            if (processor->isSuspended())
                buffer.clear();
            else if (bypassed)
                processor->processBlockBypassed (buffer, midi);
            else
                processor->processBlock (buffer, midi);
        }

        if (midiOut == nullptr || numMidiOut == nullptr)
            return;

        // The processor works on midi in place, so what it leaves there after the render is the
        // output.
        uint32_t written = 0;
        for (const auto event : midi)
        {
            // Tested before a slot is taken, so a capacity of 0 writes nothing; events past a full
            // array are dropped.
            if (written == midiOutCapacity)
                break;

            // Longer messages such as SysEx do not fit a packet. They are skipped without using up
            // a slot.
            if (event.numBytes > 3)
                continue;

            auto& packet = midiOut[written++];
            // Clears the data bytes that a one- or two-byte message leaves unused.
            packet = {};
            packet.timestamp = (uint32_t) event.samplePosition;
            packet.length = (uint32_t) event.numBytes;
            std::memcpy (packet.data, event.data, (size_t) event.numBytes);
        }
        *numMidiOut = written;
    }

    int parameterCount() const                   { return processor->getParameters().size(); }

    float getParameter (int index) const
    {
        // JUCE's array returns null for an index out of range, so a bad index reads as 0 here and
        // is ignored in setParameter.
        auto* parameter = processor->getParameters()[index];
        return parameter != nullptr ? parameter->getValue() : 0.0f;
    }

    void setParameter (int index, float value)
    {
        // A value that is no number keeps the old one (jlimit lets NaN through).
        if (! std::isfinite (value))
            return;

        if (auto* parameter = processor->getParameters()[index])
            parameter->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, value));
    }

    // Works with a null text as a length query. With the ID "gain" and a capacity of 3, it writes
    // "ga" and the terminator and returns 4; the whole ID needs 5 bytes.
    int parameterId (int index, char* text, uint32_t capacity) const
    {
        // Only hosted parameters carry an ID; another kind, or an index out of range, gives an
        // empty string and length 0.
        auto* parameter = dynamic_cast<juce::HostedAudioProcessorParameter*> (processor->getParameters()[index]);
        const auto id = parameter != nullptr ? parameter->getParameterID() : juce::String();

        if (text != nullptr && capacity > 0)
            id.copyToUTF8 (text, capacity);

        return (int) id.getNumBytesAsUTF8();
    }

    // Takes a fresh snapshot, replacing the earlier one. getState copies this snapshot rather than
    // asking the processor again, so the size and the bytes agree even if a parameter moves
    // between the two calls.
    uint32_t getStateSize()
    {
        savedState.reset();
        processor->getStateInformation (savedState);
        return (uint32_t) savedState.getSize();
    }

    bool getState (void* destination, uint32_t capacity) const
    {
        if (destination == nullptr || savedState.isEmpty() || capacity < savedState.getSize())
            return false;

        std::memcpy (destination, savedState.getData(), savedState.getSize());
        return true;
    }

    bool setState (const void* data, uint32_t size)
    {
        // The upper limit is the largest int, because the size is passed on as one.
        if (data == nullptr || size == 0 || size > 0x7fffffffu)
            return false;

        // The processor reads the bytes with its guarded reader and says whether it took them.
        if (auto* ours = dynamic_cast<vantle::VantleProcessor*> (processor.get()))
            return ours->loadHostState (data, (int) size);

        // Reached only for another processor type. setStateInformation returns nothing, so true
        // here means the data was handed over, not that it was accepted.
        processor->setStateInformation (data, (int) size);
        return true;
    }

private:
    // Held for the instance's lifetime: the processor needs JUCE's message manager and GUI classes.
    const juce::ScopedJuceInitialiser_GUI juceLibrary;
    // Declared after juceLibrary, so it is created once JUCE is initialised and destroyed before
    // JUCE shuts down.
    std::unique_ptr<juce::AudioProcessor> processor;

    int preparedChannels = 0, preparedBlockSize = 0;
    juce::AudioBuffer<float> buffer;    // refers to the host's channels during process
    juce::MidiBuffer midi;              // audio thread; sized in prepare
    juce::MemoryBlock savedState;       // taken by getStateSize, copied out by getState
};

// AAXStandInInstance is only a name for the host's pointer. These casts are valid just for
// pointers that came from the table's create entry.
StandInInstance* cast (AAXStandInInstance* instance)              { return reinterpret_cast<StandInInstance*> (instance); }
const StandInInstance* cast (const AAXStandInInstance* instance)  { return reinterpret_cast<const StandInInstance*> (instance); }

// The entries are matched to the struct by position, so their order must follow AAXStandInPlugin.
// The lambdas capture nothing, which lets them convert to plain function pointers.
const AAXStandInPlugin plugin {
    AAX_STAND_IN_INTERFACE_VERSION,
    &description,

    []() -> AAXStandInInstance*
    {
        // An exception must not cross the C interface into the host, so a failed construction
        // becomes null.
        try
        {
            return reinterpret_cast<AAXStandInInstance*> (new StandInInstance());
        }
        catch (...)
        {
            return nullptr;
        }
    },

    [] (AAXStandInInstance* instance) { delete cast (instance); },

    [] (const AAXStandInInstance* instance) { return cast (instance)->wrapperType(); },

    [] (AAXStandInInstance* instance, double sampleRate, int32_t maxBlockSize, uint32_t outputChannels) -> int32_t
    {
        return cast (instance)->prepare (sampleRate, maxBlockSize, outputChannels) ? 1 : 0;
    },

    [] (AAXStandInInstance* instance, float* const* outputs, int32_t numSamples,
        const AAXStandInMidiPacket* midiIn, uint32_t numMidiIn,
        AAXStandInMidiPacket* midiOut, uint32_t midiOutCapacity, uint32_t* numMidiOut, int32_t bypassed)
    {
        // Any non-zero flag counts as bypassed.
        cast (instance)->process (outputs, numSamples, midiIn, numMidiIn, midiOut, midiOutCapacity, numMidiOut, bypassed != 0);
    },

    [] (const AAXStandInInstance* instance) -> int32_t { return cast (instance)->parameterCount(); },
    [] (const AAXStandInInstance* instance, int32_t index) { return cast (instance)->getParameter (index); },
    [] (AAXStandInInstance* instance, int32_t index, float value) { cast (instance)->setParameter (index, value); },

    [] (const AAXStandInInstance* instance, int32_t index, char* text, uint32_t capacity) -> int32_t
    {
        return cast (instance)->parameterId (index, text, capacity);
    },

    [] (AAXStandInInstance* instance) { return cast (instance)->getStateSize(); },

    [] (AAXStandInInstance* instance, void* destination, uint32_t capacity) -> int32_t
    {
        return cast (instance)->getState (destination, capacity) ? 1 : 0;
    },

    [] (AAXStandInInstance* instance, const void* data, uint32_t size) -> int32_t
    {
        return cast (instance)->setState (data, size) ? 1 : 0;
    },
};
} // namespace

// C linkage keeps the name unmangled, so it matches AAX_STAND_IN_ENTRY_NAME in a lookup; default
// visibility exports it even when the build hides symbols.
extern "C" __attribute__ ((visibility ("default")))
const AAXStandInPlugin* AAXStandIn_GetPlugin (uint32_t interfaceVersion)
{
    // Wants an exact match, because a host built for another version could read the table with a
    // different layout.
    return interfaceVersion == AAX_STAND_IN_INTERFACE_VERSION ? &plugin : nullptr;
}
