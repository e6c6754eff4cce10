#include "editor/RandomizerDraws.h"

#include <cmath>

namespace mivex::randomizerDraws
{

float draw (juce::Random& random)
{
    return juce::jmin (random.nextFloat(), 0.9999999f);
}

float anyKnob (juce::Random& random)
{
    return std::floor (draw (random) * 100.0f) / 100.0f;
}

std::optional<float> ownRange (const MivexParameters& params, const juce::AudioProcessorParameter* parameter,
                               juce::Random& random)
{
    if (parameter == nullptr)
        return std::nullopt;

    // Ranges that keep the randomized sound playable: audible levels, a lively rate, a mid band,
    // no runaway echo or drowning spring, mostly short noise attacks.
    struct OwnRange { const juce::AudioProcessorParameter* parameter; float offset, span; };
    const OwnRange ranges[] = {
        { params.sequencerVolume, 0.4f, 0.35f },
        { params.pulseVolume, 0.4f, 0.45f },
        { params.noiseVolume, 0.2f, 0.65f },
        { params.sequencerRate, 0.55f, 0.3f },
        { params.octaveFrequency, 0.33f, 0.42f },
        { params.echoFeedback, 0.0f, 0.6f },
        { params.springMix, 0.0f, 0.6f },
    };

    for (const auto& r : ranges)
        if (r.parameter == parameter)
            return r.offset + r.span * draw (random);

    if (parameter == params.noiseAttack)
    {
        const bool first = random.nextBool();
        const bool second = random.nextBool();
        return (first && second ? 0.5f : 0.1f) * draw (random);
    }

    return std::nullopt;
}

bool buttonTakesPart (const MivexParameters& params, const juce::AudioProcessorParameter* parameter)
{
    return parameter != nullptr
        && parameter != params.sequencerEnable
        && parameter != params.sequencerTrigger
        && parameter != params.bypass;
}

int bankItemIndex (int realBankItems, juce::Random& random)
{
    // With one bank the old rule reached the folder item (and opened the file browser), with none
    // an item that does not exist: a box with nothing to choose from is left as it is.
    if (realBankItems < 2)
        return -1;

    return 1 + random.nextInt (realBankItems - 1);
}

} // namespace mivex::randomizerDraws
