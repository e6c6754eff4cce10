// Every text a parameter shows, at every step of its range, reads back to a value that shows the
// same text: what a host writes into its automation lane or types into a field lands where the
// plug-in said it was. Both sync modes of the rates count, since they change the texts.
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

namespace
{
using namespace mivex::test;

/** The normalised values of every step of a parameter: all steps of a switch or a choice, a
    fine grid of a continuous range. */
std::vector<float> stepsOf (const juce::AudioProcessorParameter& parameter)
{
    const int steps = parameter.isDiscrete() ? juce::jmax (2, parameter.getNumSteps()) : 2001;
    std::vector<float> values;

    for (int k = 0; k < steps; ++k)
        values.push_back ((float) k / (float) (steps - 1));

    return values;
}

TEST (ParameterTextReadBack, EveryShownTextReadsBackToTheSameText)
{
    ProcessorHarness harness;

    for (const float syncs : { 0.0f, 1.0f })
    {
        harness.setParameter ("SequencerSync", syncs);
        harness.setParameter ("EchoSync", syncs);

        for (auto* parameter : harness.processor->getParameters())
        {
            int failures = 0;

            for (const float v : stepsOf (*parameter))
            {
                const auto text = parameter->getText (v, 0);
                const auto back = parameter->getText (parameter->getValueForText (text), 0);

                if (back != text && ++failures <= 3)
                    ADD_FAILURE() << parameter->getName (50) << " (syncs " << syncs << ") at " << v << ": \"" << text
                                  << "\" reads back as \"" << back << "\"";
            }

            EXPECT_EQ (failures, 0) << parameter->getName (50);
        }
    }
}

} // namespace
