#pragma once

#include "core/MivexParameters.h"

#include <optional>

namespace mivex
{

/** The values the window's randomizer draws. Which controls take part is decided here too, by
    their parameter, so the rules hold whatever widget shows a parameter. */
namespace randomizerDraws
{
    /** One draw in [0, 0.9999999]. */
    float draw (juce::Random& random);

    /** The value every unlocked knob gets first: a draw rounded down to two decimals. */
    float anyKnob (juce::Random& random);

    /** The knobs with a range of their own get a second value from it; others none. */
    std::optional<float> ownRange (const MivexParameters& params, const juce::AudioProcessorParameter* parameter,
                                   juce::Random& random);

    /** Whether an unlocked button may take a coin flip: never one without a parameter (steps),
        nor Sequencer Enable, Sequencer Trigger or Bypass. */
    bool buttonTakesPart (const MivexParameters& params, const juce::AudioProcessorParameter* parameter);

    /** The bank item to select among realBankItems bank items (the folder item not counted):
        one of the items 1 .. realBankItems - 1 (the first is never drawn, as it always was),
        or -1 with fewer than two banks, which leaves the box alone. */
    int bankItemIndex (int realBankItems, juce::Random& random);
}

} // namespace mivex
