/*
 * Presses are fed straight into the window's mouse handler, and the tests read back the click
 * count, the bubble's text and the visibility. The fixture gives the window a fixed size and shows
 * it first, so the panel and logo positions are known. Clicks add up while the window stays open,
 * and a new showing starts from zero.
 */
#include "editor/AboutWindow.h"

#include <gtest/gtest.h>

namespace mivex::test
{
namespace
{
    class AboutWindowTest : public ::testing::Test
    {
    protected:
        AboutWindowTest()
        {
            about.setBounds (0, 0, 1030, 610);
            about.show();
        }

        void pressAt (juce::Point<int> p)
        {
            auto source = juce::Desktop::getInstance().getMainMouseSource();
            about.mouseDown (juce::MouseEvent (source, p.toFloat(), juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                               &about, &about, juce::Time::getCurrentTime(), p.toFloat(), juce::Time::getCurrentTime(), 1, false));
        }

        // A point relative to the panel's corner, so the presses follow the panel wherever it is
        // placed.
        juce::Point<int> logo() const { return about.getPanelBounds().getPosition() + juce::Point<int> (120, 30); }

        AboutWindow about;
    };
}

TEST_F (AboutWindowTest, ThePanelSitsInTheMiddle)
{
    // The left edge is (1030 - 240) / 2 = 395.
    EXPECT_EQ (about.getPanelBounds(), juce::Rectangle<int> (395, 127, 240, 360));
}

TEST_F (AboutWindowTest, LogoClicksBringUpTheRemarksInTurn)
{
    struct Case { int clicks; const char* remark; };
    const Case cases[] = { { 4, "You are uncommonly curious!" }, { 6, "Look behind you,\na Three-Headed Monkey!" },
                           { 8, "Banana Hammock." }, { 10, "What happens if you\nclick it 42 times?" },
                           { 37, "What happens if you\nclick it 42 times?" }, { 38, "The answer is..." }, { 42, "42" } };

    for (const auto& c : cases)
    {
        // The count carries over between cases, so they must stay in ascending order: going from 4
        // to 6 takes two more presses. The limit on presses ends the loop if the count stops
        // rising.
        for (int presses = 0; about.getLogoClicks() < c.clicks; ++presses)
        {
            ASSERT_LT (presses, c.clicks) << "a press on the logo was not counted";
            pressAt (logo());
        }
        EXPECT_TRUE (about.isVisible()) << c.clicks;
        EXPECT_EQ (about.getBubble().text, c.remark) << c.clicks;
    }

    EXPECT_TRUE (about.getBubble().isVisible());
    EXPECT_EQ (AboutWindow::remarkFor (3), "");
}

TEST_F (AboutWindowTest, AClickOutsideTheLogoClosesAndShowingStartsACountAfresh)
{
    pressAt (logo());
    // The panel's centre is 150 points below the logo point.
    pressAt (about.getPanelBounds().getCentre());
    EXPECT_FALSE (about.isVisible());

    about.show();
    EXPECT_TRUE (about.isVisible());
    EXPECT_EQ (about.getLogoClicks(), 0);
    EXPECT_FALSE (about.getBubble().isVisible());
}

} // namespace mivex::test
