/*
 * The randomizer's draws are checked as plain functions, without an editor. Fixed seeds make the
 * runs repeatable, and a thousand draws per case test both the limits and the spread of the
 * values. Where parameters matter, a processor harness supplies them.
 */
#include "editor/RandomizerDraws.h"

#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <set>

namespace mivex::test
{

TEST (RandomizerDraws, BankItemsAreRealBanksOnlyAndSmallBoxesAreLeftAlone)
{
    juce::Random random (7);

    // Fewer than two banks: the old rule reached the folder item (one bank) or no item (none).
    for (int banks : { 0, 1 })
        for (int run = 0; run < 1000; ++run)
            ASSERT_EQ (randomizerDraws::bankItemIndex (banks, random), -1) << banks;

    for (int banks : { 2, 3, 12 })
    {
        std::set<int> seen;
        for (int run = 0; run < 1000; ++run)
        {
            const int index = randomizerDraws::bankItemIndex (banks, random);
            ASSERT_GE (index, 1) << banks;          // never the first item
            ASSERT_LT (index, banks) << banks;      // never the folder item after the banks
            seen.insert (index);
        }
        // All permitted items must turn up, not just legal ones: 2 banks leave only index 1, while
        // 12 banks leave the 11 values from 1 to 11.
        EXPECT_EQ ((int) seen.size(), banks - 1) << banks;
    }
}

TEST (RandomizerDraws, ButtonsThatNeverTakePart)
{
    ProcessorHarness harness;
    const auto& params = harness.processor->params;

    // A null parameter is valid input here and means the button does not take part.
    EXPECT_FALSE (randomizerDraws::buttonTakesPart (params, nullptr));   // steps and action buttons
    EXPECT_FALSE (randomizerDraws::buttonTakesPart (params, params.sequencerEnable));
    EXPECT_FALSE (randomizerDraws::buttonTakesPart (params, params.sequencerTrigger));
    EXPECT_FALSE (randomizerDraws::buttonTakesPart (params, params.bypass));

    for (auto* p : { params.sequencerSync, params.sequencerPendulum, params.octaveEnable, params.echoSync,
                     params.noiseEnvelopeLegato, params.pulseRandomCycle })
        EXPECT_TRUE (randomizerDraws::buttonTakesPart (params, p)) << p->getName (40);
}

TEST (RandomizerDraws, KnobValuesStayInsideTheirRanges)
{
    ProcessorHarness harness;
    const auto& params = harness.processor->params;
    juce::Random random (11);

    struct Case { const juce::AudioProcessorParameter* parameter; float low, high; };
    const Case cases[] = {
        { params.sequencerVolume, 0.4f, 0.75f }, { params.pulseVolume, 0.4f, 0.85f }, { params.noiseVolume, 0.2f, 0.85f },
        { params.sequencerRate, 0.55f, 0.85f }, { params.octaveFrequency, 0.33f, 0.75f },
        { params.echoFeedback, 0.0f, 0.6f }, { params.springMix, 0.0f, 0.6f }, { params.noiseAttack, 0.0f, 0.5f },
    };

    for (const auto& c : cases)
    {
        int longAttacks = 0;
        for (int run = 0; run < 1000; ++run)
        {
            const auto value = randomizerDraws::ownRange (params, c.parameter, random);
            ASSERT_TRUE (value.has_value());
            ASSERT_GE (*value, c.low);
            // The upper end is exclusive, unlike the lower one.
            ASSERT_LT (*value, c.high);
            longAttacks += *value > 0.1f ? 1 : 0;
        }

        if (c.parameter == params.noiseAttack)   // a long attack needs two heads: about a quarter of the time
        {
            // Values run from 0 to 0.5, so 0.4 / 0.5 = 0.8 of the long draws exceed 0.1. With a
            // quarter of draws being long, about 200 of 1000 are expected, and 140 to 260 pass.
            EXPECT_NEAR (longAttacks, 1000 * 0.25 * 0.8, 60);
        }
    }

    // A knob without a range of its own gives an empty result, not a default value.
    EXPECT_FALSE (randomizerDraws::ownRange (params, params.echoMix, random).has_value());

    for (int run = 0; run < 1000; ++run)
    {
        const auto value = randomizerDraws::anyKnob (random);
        ASSERT_GE (value, 0.0f);
        ASSERT_LE (value, 0.99f);
        // The general draw lands on whole hundredths, from 0 to 0.99, and never reaches 1.
        ASSERT_FLOAT_EQ (value * 100.0f, std::round (value * 100.0f));
    }
}

} // namespace mivex::test
