#include "support/TemporaryDataRoot.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    // Message manager for the processor's broadcasters; no display is opened.
    juce::ScopedJuceInitialiser_GUI juce;

    // No test ever touches a real user's documents, even one that forgets the fixture.
    mivex::test::TemporaryDataRoot sessionRoot;

    return RUN_ALL_TESTS();
}
