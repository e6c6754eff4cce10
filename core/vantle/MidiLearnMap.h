#pragma once

#include "core/vantle/PluginSettings.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <vector>

namespace vantle
{

/** Learned MIDI controllers: 128 controller slots, the controller bound to each parameter and the
    parameter waiting for a controller. The audio thread looks controllers up and binds while
    learning; the message thread starts and cancels learning, removes bindings and writes the
    MIDI-learn file, so the audio thread never touches a file.

    Every entry is atomic: the audio thread (learning) and the message thread (remove) both write
    them, and the editor reads them. Invariant: controllerForParameter (i) == c exactly when
    parameterForController (c) == i. */
class MidiLearnMap : private juce::Timer
{
public:
    static constexpr int numControllers = 128;

    MidiLearnMap (const juce::String& productName, const juce::String& makerName);
    ~MidiLearnMap() override;

    /** Message thread, at construction: the processor whose parameter list the map indexes. */
    void setProcessor (juce::AudioProcessor& owner);

    /** Message thread, before audio runs: one entry per parameter of the processor; new entries
        are unbound, entries beyond the count are dropped. */
    void resizeToParameters();

    /** Message thread: replaces every binding with those of a MIDI-learn document (any root tag). */
    void load (const juce::XmlElement& root);

    /** Message thread: loads the MIDI-learn file when it exists and parses as XML. */
    bool loadFile();

    /** Message thread: raises the changed flag and writes the file with the current bindings. */
    bool save();

    /** Message thread: writes the file when a binding was made since the last save. */
    void savePendingChanges();

    /** Message thread: drops the binding of one parameter and saves. */
    void remove (juce::AudioProcessorParameter& parameter);

    /** The attribute key of a parameter in the file: its ID, or its name without spaces. */
    static juce::String parameterKey (juce::AudioProcessorParameter& parameter);

    //==============================================================================
    /** Binds parameter index to controller (128 or more leaves the parameter unbound). The save
        follows on the message thread. Safe on the audio thread: no allocation, no lock. */
    void bind (int parameterIndex, int controller) noexcept;

    /** Audio thread: when a parameter is being learned, binds it to this controller and ends the
        learning. */
    void learnController (int controller) noexcept;

    /** The parameter index bound to a controller, or -1. */
    int parameterForController (int controller) const noexcept;

    /** The controller bound to a parameter index, or -1. */
    int controllerForParameter (int parameterIndex) const noexcept;

    int numParameterEntries() const noexcept { return (int) controllerOfParameter.size(); }

    /** The parameter waiting for a controller, or -1. Written by the editor when learning starts or
        is cancelled, and by the audio thread after a binding, always with an exchange. */
    std::atomic<int> learningIndex { -1 };

    /** Raised by every binding change and save; the editor's refresh clears it after updating. */
    std::atomic<bool> changed { false };

    PluginSettings settings;              // message thread

private:
    void timerCallback() override;

    juce::AudioProcessor* processor = nullptr;
    std::vector<std::atomic<int>> controllerOfParameter;   // sized on the message thread only
    std::atomic<int> parameterOfController[numControllers];
    std::atomic<bool> savePending { false };               // raised by bind, taken by the message thread

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiLearnMap)
};

} // namespace vantle
