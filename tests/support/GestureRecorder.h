/*
 * Registers itself with one processor on construction and turns that processor's parameter and
 * gesture callbacks into short strings, kept in one list in order of arrival.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace mivex::test
{

/** Records what a processor tells its host, in order: "begin <index>", "set <index> <value>",
    "end <index>". */
class GestureRecorder : public juce::AudioProcessorListener
{
public:
    explicit GestureRecorder (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    // The processor is held by reference and used here, so it must outlive the recorder.
    ~GestureRecorder() override { processor.removeListener (this); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        // Four decimals: 0.5 on parameter 3 becomes "set 3 0.5000".
        events.push_back ("set " + juce::String (index) + " " + juce::String (value, 4));
    }

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        events.push_back ("begin " + juce::String (index));
    }

    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        events.push_back ("end " + juce::String (index));
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    /** The events of one parameter only. */
    std::vector<juce::String> of (const juce::AudioProcessorParameter& parameter) const
    {
        std::vector<juce::String> mine;
        const auto index = juce::String (parameter.getParameterIndex());

        // The index is the text between the first and second space. "begin 12" has no second
        // space, so all after the first counts. Comparing the whole token keeps parameter 1 from
        // matching 12.
        for (const auto& e : events)
            if (e.fromFirstOccurrenceOf (" ", false, false).upToFirstOccurrenceOf (" ", false, false) == index)
                mine.push_back (e);

        return mine;
    }

    std::vector<juce::String> events;

private:
    juce::AudioProcessor& processor;
};

} // namespace mivex::test
