#pragma once

#include "core/vantle/VantleParameterBool.h"
#include "core/vantle/VantleParameterChoice.h"
#include "core/vantle/VantleParameterFloat.h"

namespace mivex
{

using vantle::VantleParameterBool;
using vantle::VantleParameterChoice;
using vantle::VantleParameterFloat;

/** The processor's 41 parameters, in the order of the host's list, the state XML and the MIDI-learn map.
    The processor's juce::AudioProcessor owns them; these are plain pointers, null until created. */
struct MivexParameters
{
    static constexpr int count = 41;

    VantleParameterBool* sequencerEnable = nullptr;
    VantleParameterBool* sequencerSync = nullptr;
    VantleParameterBool* sequencerPendulum = nullptr;
    VantleParameterFloat* sequencerRate = nullptr;
    VantleParameterFloat* sequencerVolume = nullptr;
    VantleParameterChoice* sequencerLength = nullptr;
    VantleParameterChoice* pattern = nullptr;
    VantleParameterBool* sequencerTrigger = nullptr;
    VantleParameterFloat* pulseVolume = nullptr;
    VantleParameterFloat* noiseVolume = nullptr;
    VantleParameterFloat* pulseXFade = nullptr;
    VantleParameterChoice* pulseBank = nullptr;
    VantleParameterFloat* pulsePitch = nullptr;
    VantleParameterBool* pulseRandomStep = nullptr;
    VantleParameterFloat* pulseStart = nullptr;
    VantleParameterFloat* noiseClock = nullptr;
    VantleParameterFloat* noiseAttack = nullptr;
    VantleParameterFloat* noiseDecay = nullptr;
    VantleParameterFloat* noiseEnvelopeShape = nullptr;
    VantleParameterBool* noiseEnvelopeLegato = nullptr;
    VantleParameterBool* noiseRandomStep = nullptr;
    VantleParameterBool* pulseRandomCycle = nullptr;
    VantleParameterBool* noiseRandomCycle = nullptr;
    VantleParameterFloat* noiseTone = nullptr;
    VantleParameterBool* bypass = nullptr;
    VantleParameterChoice* octaveFrequency = nullptr;
    VantleParameterBool* octaveEnable = nullptr;
    VantleParameterFloat* octaveMix = nullptr;
    VantleParameterFloat* echoRate = nullptr;
    VantleParameterFloat* echoFeedback = nullptr;
    VantleParameterFloat* echoMix = nullptr;
    VantleParameterBool* echoSync = nullptr;
    VantleParameterBool* echoEnable = nullptr;
    VantleParameterFloat* springPreDelay = nullptr;
    VantleParameterFloat* springTone = nullptr;
    VantleParameterFloat* springMix = nullptr;
    VantleParameterBool* springEnable = nullptr;
    VantleParameterFloat* phaserRate = nullptr;
    VantleParameterFloat* phaserFeedback = nullptr;
    VantleParameterFloat* phaserMix = nullptr;
    VantleParameterBool* phaserEnable = nullptr;

    /** Creates the 41 parameters in order and hands each to the processor, which owns them. */
    void create (juce::AudioProcessor& owner, const juce::StringArray& bankNames, const vantle::ParameterChangeCallback& onChange);

    /** Audio thread: every float and on/off parameter takes its latest smoother targets. */
    void takeSmootherTargets() noexcept;

    /** While no audio runs: every smoother at the new rate, settled on its target. */
    void prepareSmoothers (double sampleRate) noexcept;

private:
    juce::Array<VantleParameterFloat*> floats;
    juce::Array<VantleParameterBool*> switches;
};

} // namespace mivex
