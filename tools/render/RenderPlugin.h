#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>
#include <vector>

namespace mivex::render
{

/** Where the host's transport stands at the first sample of a block. */
struct TransportState
{
    double bpm = 120.0;
    double beats = 0.0;          // position in quarter notes
    double seconds = 0.0;
    int64_t samples = 0;
    int numerator = 4, denominator = 4;
    double barStartBeats = 0.0;
    int barNumber = 0;           // 0-based
    bool playing = true;
};

/** A note event inside a block. */
struct NoteEvent
{
    int sampleInBlock = 0;
    int key = 60;
    float velocity = 1.0f;       // 0..1; note-offs carry their release velocity
    bool on = true;
};

/** A plug-in deliverable as the render host drives it, whatever its format. Every call comes
    from the one thread of the render host. */
class RenderPlugin
{
public:
    virtual ~RenderPlugin() = default;

    /** "name by vendor, version", for the console. */
    virtual juce::String describe() const = 0;

    /** The parameters' ID texts (the names without spaces), in the plug-in's order. */
    virtual juce::StringArray parameterIds() const = 0;

    /** Sets a parameter by its ID text to a normalised value (0..1), through the format's own
        parameter interface. Before prepare. */
    virtual bool setParameter (const juce::String& id, float normalised, juce::String& error) = 0;

    /** The parameter's value, normalised (0..1); negative when there is no such parameter. */
    virtual float getParameter (const juce::String& id) const = 0;

    /** Hands the plug-in a host state blob, as a host restoring a project does. Before prepare. */
    virtual bool loadState (const juce::MemoryBlock& state, juce::String& error) = 0;

    virtual bool prepare (double sampleRate, int maxBlockSize, juce::String& error) = 0;

    /** Renders one block of stereo output; notes are in time order. */
    virtual void renderBlock (juce::AudioBuffer<float>& stereoOut, int numFrames,
                              const TransportState& transport, const std::vector<NoteEvent>& notes) = 0;

    virtual void release() = 0;
};

} // namespace mivex::render
