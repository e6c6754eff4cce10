/*
 * Builds the plug-in's parameters in one fixed sequence and passes the smoother calls on to them.
 * Small local helpers construct each kind, and all of them go through one function that registers
 * the parameter with the processor and files it by type. The named members and the two lists
 * therefore point at the same objects, which the processor owns. The smoother methods walk those
 * lists, so they do nothing until create has run, and create is meant to run once per processor.
 * Choice parameters are in neither list.
 */
#include "core/MivexParameters.h"

#include "core/MivexParameterTexts.h"
#include "engine/ControlUnits.h"

namespace mivex
{
namespace
{
    namespace Texts = ParameterTexts;
    namespace Kind = vantle::RangeKind;

    // The first label belongs to the off state and the second to the on state; custom pairs such
    // as FREE and HOST follow the same order.
    const juce::StringArray offOn { "off", "on" };

    // Texts count from 1 while choice indices count from 0, so index 0 shows "1" and
    // numberedChoices (16) ends with "16" at index 15.
    juce::StringArray numberedChoices (int count)
    {
        juce::StringArray texts;
        for (int i = 1; i <= count; ++i)
            texts.add (juce::String (i));
        return texts;
    }

    // Parameters whose value is their normalised value, with texts of their own.
    const juce::NormalisableRange<float> ownRange { 0.0f, 1.0f, 0.0f, 1.0f };
}

void MivexParameters::create (juce::AudioProcessor& owner, const juce::StringArray& bankNames, const vantle::ParameterChangeCallback& onChange)
{
    // Returns the pointer with its concrete type, so the result can be assigned straight to the
    // matching member.
    auto add = [&] (auto* parameter)
    {
        // The processor takes ownership here, and the order of these calls becomes the order of
        // the host's list.
        owner.addParameter (parameter);

        // The choice is made at compile time on the exact pointer type. A choice parameter matches
        // neither branch and is only returned; a new parameter class with smoothers would need its
        // own branch to be reached by the loops below.
        if constexpr (std::is_same_v<decltype (parameter), VantleParameterFloat*>)
            floats.add (parameter);
        else if constexpr (std::is_same_v<decltype (parameter), VantleParameterBool*>)
            switches.add (parameter);

        return parameter;
    };

    // Octave Enable and the four phaser parameters pass version 2, the rest 1. It is handed over
    // together with the name, so treat it as part of the parameter's identity.
    auto onOff = [&] (const char* name, bool on, juce::StringArray labels = offOn, int version = 1)
    {
        return add (new VantleParameterBool ({ name, version }, on, onChange, std::move (labels)));
    };

    auto unit = [&] (const char* name, float normalisedDefault, int version = 1)
    {
        return add (new VantleParameterFloat ({ name, version }, normalisedDefault, onChange, Kind::unit, 0.0f, 1.0f));
    };

    // The range is 0..1 without steps or skew, so the text functions receive the normalised value
    // itself and do all the scaling to Hz, ms or semitones.
    auto own = [&] (const char* name, float normalisedDefault, vantle::FloatValueToText toText, vantle::FloatTextToValue fromText)
    {
        return add (new VantleParameterFloat ({ name, 1 }, normalisedDefault, ownRange, std::move (toText), std::move (fromText), onChange));
    };

    // Pulse Bank and Octave Frequency are the choices created as not automatable.
    auto choice = [&] (const char* name, float normalisedDefault, juce::StringArray texts, bool automatable)
    {
        return add (new VantleParameterChoice ({ name, 1 }, normalisedDefault, onChange, std::move (texts), automatable));
    };

    // From here on the order of statements matters: a parameter inserted in the middle shifts the
    // position of those after it in the host's list, the state XML and the MIDI-learn map.
    sequencerEnable = onOff ("Sequencer Enable", false);
    sequencerSync = onOff ("Sequencer Sync", false, { "FREE", "HOST" });
    sequencerPendulum = onOff ("Sequencer Pendulum", false);

    // The lambdas copy this pointer because they outlive create. It is already set, as Sequencer
    // Sync comes first, and each call reads the switch afresh, so the text follows its current
    // state.
    auto* sync = sequencerSync;
    sequencerRate = own ("Sequencer Rate", 0.5f,
                         [sync] (float v, float, int) { return Texts::sequencerRateToText (v, sync->get()); },
                         [sync] (const juce::String& t) { return Texts::textToSequencerRate (t, sync->get()); });

    sequencerVolume = unit ("Sequencer Volume", 0.5f);
    // Defaults are normalised positions, not texts: 1.0f selects the last choice, "16", while
    // Pattern's 0.0f selects "1".
    sequencerLength = choice ("Sequencer Length", 1.0f, numberedChoices (16), true);
    pattern = choice ("Pattern", 0.0f, numberedChoices (8), true);
    sequencerTrigger = onOff ("Sequencer Trigger", false, { "FREE", "SYNC" });
    pulseVolume = unit ("Pulse Volume", 0.5f);
    noiseVolume = unit ("Noise Volume", 0.5f);
    pulseXFade = unit ("Pulse XFade", 0.0f);
    pulseBank = choice ("Pulse Bank", 0.0f, bankNames, false);
    pulsePitch = own ("Pulse Pitch", 0.5f,
                      [] (float v, float, int) { return Texts::pulsePitchToText (v); },
                      Texts::textToPulsePitch);
    pulseRandomStep = onOff ("Pulse Random Step", false);
    pulseStart = unit ("Pulse Start", 0.0f);
    noiseClock = add (new VantleParameterFloat ({ "Noise Clock", 1 }, 1.0f, onChange, Kind::frequency,
                                                 ControlUnits::lowestNoiseClock, ControlUnits::highestNoiseClock));
    noiseAttack = own ("Noise Attack", 0.0f,
                       [] (float v, float, int) { return Texts::envelopeTimeToText (v); },
                       Texts::textToEnvelopeTime);
    noiseDecay = own ("Noise Decay", 0.5f,
                      [] (float v, float, int) { return Texts::envelopeTimeToText (v); },
                      Texts::textToEnvelopeTime);
    noiseEnvelopeShape = unit ("Noise Envelope Shape", 0.5f);
    noiseEnvelopeLegato = onOff ("Noise Envelope Legato", true);
    noiseRandomStep = onOff ("Noise Random Step", false);
    pulseRandomCycle = onOff ("Pulse Random Cycle", false);
    noiseRandomCycle = onOff ("Noise Random Cycle", false);
    noiseTone = unit ("Noise Tone", 0.5f);
    bypass = onOff ("Bypass", true);
    octaveFrequency = choice ("Octave Frequency", 0.0f,
                              { "31.5", "63", "125", "250", "500", "1000", "2000", "4000", "8000", "16000" }, false);
    octaveEnable = onOff ("Octave Enable", false, offOn, 2);
    octaveMix = unit ("Octave Mix", 1.0f);

    // Echo Sync is created after Echo Rate, so its texts look it up when they are asked for.
    echoRate = own ("Echo Rate", 0.5f,
                    [this] (float v, float, int) { return Texts::echoRateToText (v, echoSync == nullptr || echoSync->get()); },
                    [this] (const juce::String& t) { return Texts::textToEchoRate (t, echoSync == nullptr || echoSync->get()); });
    echoFeedback = unit ("Echo Feedback", 0.5f);
    echoMix = unit ("Echo Mix", 0.5f);
    // Until this assignment echoSync is null, which Echo Rate's texts treat as synced, matching
    // the default given here. Those texts capture this, so the MivexParameters object must stay in
    // place as long as the parameters live.
    echoSync = onOff ("Echo Sync", true);
    echoEnable = onOff ("Echo Enable", false);
    springPreDelay = own ("Spring PreDelay", 0.0f,
                          [] (float v, float, int) { return Texts::preDelayToText (v); },
                          Texts::textToPreDelay);
    springTone = unit ("Spring Tone", 0.5f);
    springMix = unit ("Spring Mix", 0.5f);
    springEnable = onOff ("Spring Enable", false);
    // 0.5f is a position within 0.01 to 20 Hz, not a rate of 0.5 Hz.
    phaserRate = add (new VantleParameterFloat ({ "Phaser Rate", 2 }, 0.5f, onChange, Kind::frequency, 0.01f, 20.0f));
    phaserFeedback = add (new VantleParameterFloat ({ "Phaser Feedback", 2 }, 0.5f, onChange, Kind::bipolarHundred, -100.0f, 100.0f));
    phaserMix = unit ("Phaser Mix", 0.5f, 2);
    phaserEnable = onOff ("Phaser Enable", false, offOn, 2);

    // 22 floats, 15 switches and 4 choices make 41. Adding a parameter means raising count, and
    // adding a choice also means raising the 4; the check runs in debug builds only.
    jassert (floats.size() + switches.size() + 4 == count); // and four choice parameters
}

void MivexParameters::takeSmootherTargets() noexcept
{
    // The lists are filled only in create, so the audio thread can walk them without a lock.
    for (auto* p : floats)
        p->takeSmootherTargets();

    for (auto* p : switches)
        p->takeSmootherTargets();
}

void MivexParameters::prepareSmoothers (double sampleRate) noexcept
{
    // prepareToPlay gets here only after accepting the rate; for an unsupported one it returns
    // earlier and the smoothers keep their previous rate.
    for (auto* p : floats)
        p->prepareSmoothers (sampleRate);

    for (auto* p : switches)
        p->prepareSmoothers (sampleRate);
}

} // namespace mivex
