/*
 * Tests the image button both bound to a bool parameter and unbound with just a pair of images.
 * Wheel and mouse events are passed straight to its handlers, and the toggle state, the shown
 * image, the click count or the menu is read back. Most effects are immediate; the delayed release
 * of a button that does not toggle needs the message loop. The images come from the shared skin
 * set, apart from one drawn in the last test.
 */
#include "toolkit/SharedData.h"
#include "toolkit/VantleButton.h"
#include "ToolkitTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using vantle::VantleButton;
using vantle::test::describeMenu;

struct ClickCounter : juce::Button::Listener
{
    int clicks = 0;
    void buttonClicked (juce::Button*) override { ++clicks; }
};

TEST (VantleButton, ImageScaleDividesTheNormalImageSize)
{
    const auto skins = vantle::SharedData::getInstance()->getImages();
    struct Row { int divisor, w, h; };
    // The image is 130 x 102. Divisor 2 gives 65 x 51, and 3 gives 43 x 34 in whole pixels. With
    // 5, 0 and -1 the button keeps the full size, so no division by zero or negative size arises.
    for (auto row : { Row { 2, 65, 51 }, Row { 5, 130, 102 }, Row { 0, 130, 102 }, Row { -1, 130, 102 }, Row { 3, 43, 34 } })
    {
        VantleButton button;
        button.setUpUnbound (skins->largePadRaisedImage, skins->largePadImage, 4, 5, nullptr);
        button.setImageScale (row.divisor);
        EXPECT_EQ (button.getBounds(), juce::Rectangle<int> (4, 5, row.w, row.h)) << row.divisor;
    }
}

TEST (VantleButton, WheelSwitchesPastTheThresholdsAndTheFirstRuleWins)
{
    juce::AudioParameterBool parameter ("On", "On", false);
    const auto skins = vantle::SharedData::getInstance()->getImages();
    VantleButton button;
    button.setUp (&parameter, skins->ledButtonOffImage, skins->ledButtonOnImage, 0, 0);
    ClickCounter counter;
    button.addListeners (&counter, nullptr);
    auto e = vantle::test::mouseEventOn (button, { 2, 2 }, {});

    button.mouseWheelMove (e, { 0.005f, 0.005f, false, false, false });
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (counter.clicks, 0);
    // Both deltas are negative, yet the button goes on, while the last call below shows a negative
    // deltaY alone switching it off. The horizontal rule is thus applied first, and swapping the
    // two would break this case.
    button.mouseWheelMove (e, { -0.02f, -0.02f, false, false, false });
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (counter.clicks, 1);
    // deltaX asks for the on state again, which the button already has, so no second click may be
    // counted.
    button.mouseWheelMove (e, { -0.02f, 0.5f, false, false, false });
    EXPECT_EQ (counter.clicks, 1) << "the state it already has sends nothing";
    // With deltaX at zero the vertical rule decides.
    button.mouseWheelMove (e, { 0.0f, -0.5f, false, false, false });
    EXPECT_FALSE (button.getToggleState());
}

TEST (VantleButton, NonLockableButtonCountsAsLockedAndNeverShowsItsIcon)
{
    juce::AudioParameterBool parameter ("Bypass", "Bypass", true);
    const auto skins = vantle::SharedData::getInstance()->getImages();
    juce::Component parent;
    VantleButton button;
    parent.addAndMakeVisible (button);
    button.setUp (&parameter, skins->ledButtonOffImage, skins->ledButtonOnImage, 0, 0);
    // Makes the button count as locked for good: the later setLocked (false) must have no effect
    // on the flag.
    button.setLockable (false);
    EXPECT_TRUE (button.state.locked);
    button.setLocked (false);
    EXPECT_TRUE (button.state.locked);
    // Hiding and showing the button again covers the path on which its padlock could reappear
    // along with it.
    button.setVisible (false);
    button.setVisible (true);
    EXPECT_FALSE (button.getLockIcon().isVisible());
}

TEST (VantleButton, LockableButtonWithoutLearnHasAFlatMenu)
{
    juce::AudioParameterBool parameter ("On", "On", false);
    const auto skins = vantle::SharedData::getInstance()->getImages();
    VantleButton button;
    button.setUp (&parameter, skins->ledButtonOffImage, skins->ledButtonOnImage, 0, 0);
    // With locking as its one topic the menu needs no sub-menus. The ids differ from those of
    // VantleBox, where Lock is 5 and not 1.
    button.buildContextMenu();
    EXPECT_EQ (describeMenu (button.getContextMenu()), juce::StringArray ({ "1 Lock", "---", "3 Lock All", "4 Unlock All" }));

    button.setMidiLearnable (true);
    // The menu has to be built again to pick up the new setting. The expected list holds each
    // entry once, so building must replace the old items and not add to them.
    button.buildContextMenu();
    EXPECT_EQ (describeMenu (button.getContextMenu()),
               juce::StringArray ({ "Parameter Lock>", "1 Lock", "---", "3 Lock All", "4 Unlock All", "<", "---",
                                    "MIDI Learn>", "5 Learn...", "<", "---" }));
}

TEST (VantleButton, NonTogglingButtonFlashesItsDownImageAfterTheRelease)
{
    const auto skins = vantle::SharedData::getInstance()->getImages();
    juce::Component parent;
    parent.setSize (200, 200);
    VantleButton button;
    parent.addAndMakeVisible (button);
    button.setUpUnbound (skins->largePadRaisedImage, skins->largePadImage, 0, 0, nullptr);
    button.setImageScale (2);
    auto press = vantle::test::mouseEventOn (button, { 5, 5 }, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
    button.mouseDown (press);
    EXPECT_TRUE (button.getToggleState());
    // Comparing images with == asks whether they share the same pixel data, not whether they look
    // alike, so the button must show the very image it was given.
    EXPECT_TRUE (button.getShownImage() == skins->largePadImage);
    // The release alone does not switch the light off. That happens a little later from the
    // message loop, so even a very short press can be seen.
    button.mouseUp (vantle::test::mouseEventOn (button, { 5, 5 }, {}));
    EXPECT_TRUE (button.getToggleState()) << "still lit right after the release";
    EXPECT_TRUE (vantle::test::runMessagesUntil ([&] { return ! button.getToggleState(); }, 1000));
    EXPECT_TRUE (button.getShownImage() == skins->largePadRaisedImage);
}

TEST (VantleButton, KeysNeverPressTheButton)
{
    VantleButton button;
    // Returning false leaves the key unused, so JUCE can offer it to the parent components.
    EXPECT_FALSE (button.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_FALSE (button.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
}

} // namespace

namespace
{
TEST (VantleButton, ADisabledButtonShowsItsImageDimmed)
{
    // A black image over nothing: enabled it covers its pixels, disabled it lets most through.
    juce::Image black (juce::Image::ARGB, 20, 20, true);
    black.clear (black.getBounds(), juce::Colours::black);

    VantleButton button;
    button.setUpUnbound (black, black, 0, 0, nullptr);
    // A divisor of 1 keeps the 20 x 20 size, so the pixel at (10, 10) read below lies in the
    // middle of the image.
    button.setImageScale (1);

    auto alphaAtCentre = [&button]
    {
        // The snapshot begins transparent and the image is fully opaque, so the alpha read back
        // equals the opacity with which the button drew it.
        const auto shot = button.createComponentSnapshot (button.getLocalBounds(), true, 1.0f);
        return shot.getPixelAt (10, 10).getFloatAlpha();
    };

    EXPECT_NEAR (alphaAtCentre(), 1.0f, 0.01f);
    button.setEnabled (false);
    EXPECT_NEAR (alphaAtCentre(), VantleButton::disabledOpacity, 0.02f);
}
} // namespace
