#pragma once

#include <juce_core/juce_core.h>

namespace mivex
{

/** Value texts and parsers of the parameters with texts of their own (normalised values in 0..1).
    Their ranges and note tables are the engine's own (engine/ControlUnits.h). */
namespace ParameterTexts
{
    /** The 26 host-locked step lengths of Sequencer Rate, longest first. */
    const juce::StringArray& sequencerNoteNames();

    /** The 21 synced delay lengths of Echo Rate, longest first. */
    const juce::StringArray& echoNoteNames();

    juce::String sequencerRateToText (float v, bool hostSynced);
    float textToSequencerRate (const juce::String& text, bool hostSynced);

    juce::String echoRateToText (float v, bool synced);
    float textToEchoRate (const juce::String& text, bool synced);

    juce::String pulsePitchToText (float v);
    float textToPulsePitch (const juce::String& text);

    /** Noise Attack and Noise Decay, 0..500 ms. */
    juce::String envelopeTimeToText (float v);
    float textToEnvelopeTime (const juce::String& text);

    juce::String preDelayToText (float v);
    float textToPreDelay (const juce::String& text);
}

} // namespace mivex
