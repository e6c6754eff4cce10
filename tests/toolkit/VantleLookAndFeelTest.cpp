/*
 * Calls the look and feel's methods directly and checks the fonts, menu options, colours and
 * positions they return, without opening a window. Many of the answers depend on a component's
 * name, so the cases build labels and combo boxes that differ in little but that name. Only the
 * separator case draws, into an image in memory whose pixels it then reads.
 */
#include "toolkit/VantleLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
using vantle::VantleLookAndFeel;

TEST (VantleLookAndFeel, TypefacesAreTheEmbeddedOpenSans)
{
    EXPECT_EQ (VantleLookAndFeel::getRegularTypeface()->getName(), "Open Sans");
    EXPECT_EQ (VantleLookAndFeel::getBoldTypeface()->getName(), "Open Sans");
    // Both faces carry the same family name, so only the style tells them apart.
    EXPECT_EQ (VantleLookAndFeel::getBoldTypeface()->getStyle(), "Bold");
    EXPECT_EQ (VantleLookAndFeel::getRegularTypeface()->getStyle(), "Regular");
}

TEST (VantleLookAndFeel, OnlyExactlyBoldFontsGetTheBoldTypeface)
{
    VantleLookAndFeel lf;
    struct Row { int flags; bool bold; };
    // The flags are compared as a whole: bold together with italic or underlined no longer counts
    // as bold and gets the regular face.
    for (auto row : { Row { juce::Font::plain, false }, Row { juce::Font::bold, true }, Row { juce::Font::bold | juce::Font::italic, false },
                      Row { juce::Font::bold | juce::Font::underlined, false }, Row { juce::Font::italic, false } })
    {
        // The requested family name is a different one, yet an embedded face comes back. The
        // comparison below is between pointers, so the getters must hand out the same typeface
        // object on each call.
        const auto face = lf.getTypefaceForFont (juce::Font ("VantleKnob", 14.0f, row.flags));
        EXPECT_EQ (face, row.bold ? VantleLookAndFeel::getBoldTypeface() : VantleLookAndFeel::getRegularTypeface()) << row.flags;
    }
}

TEST (VantleLookAndFeel, LabelFontsFollowTheLabelName)
{
    VantleLookAndFeel lf;
    juce::Label plain ("caption"), product ("pluginName"), own ("ignoreFont");
    const juce::Font custom ("Serif", 9.0f, juce::Font::italic);
    // All three labels get the same font, so a difference in the results can come only from their
    // names.
    for (auto* l : { &plain, &product, &own })
        l->setFont (custom);

    // "pluginName" replaces size and face, "ignoreFont" keeps the label's font untouched, and an
    // ordinary name keeps the height of 9 but swaps the face.
    EXPECT_FLOAT_EQ (lf.getLabelFont (product).getHeight(), 27.0f);
    EXPECT_EQ (lf.getLabelFont (product).getTypefacePtr(), VantleLookAndFeel::getBoldTypeface());
    EXPECT_EQ (lf.getLabelFont (own), custom);
    EXPECT_FLOAT_EQ (lf.getLabelFont (plain).getHeight(), 9.0f);
    EXPECT_EQ (lf.getLabelFont (plain).getTypefacePtr(), VantleLookAndFeel::getRegularTypeface());
}

TEST (VantleLookAndFeel, ComboBoxFontAndMenuOptionsByExactName)
{
    VantleLookAndFeel lf;
    struct Row { const char* name; float height; int columns; };
    // Names match exactly, case included: "noisetype" falls back to 14 points and one column,
    // while "NoiseType" gets 16 points and two.
    for (auto row : { Row { "NoiseType", 16.0f, 2 }, Row { "noisetype", 14.0f, 1 }, Row { "SpringType", 16.0f, 1 }, Row { "Type", 16.0f, 1 },
                      Row { "MaterialSwitch", 16.0f, 1 }, Row { "Bank", 14.0f, 1 } })
    {
        juce::ComboBox box (row.name);
        box.setSize (140, 25);
        juce::Label label;
        // The label's height of 23 differs from the box's 25, which shows that the item height is
        // taken from the label. The minimum width is the box's.
        label.setSize (10, 23);
        EXPECT_FLOAT_EQ (lf.getComboBoxFont (box).getHeight(), row.height) << row.name;
        const auto options = lf.getOptionsForComboBoxPopupMenu (box, label);
        EXPECT_EQ (options.getMaximumNumColumns(), row.columns) << row.name;
        EXPECT_EQ (options.getMinimumWidth(), 140);
        EXPECT_EQ (options.getStandardItemHeight(), 23);
        EXPECT_EQ (options.getTargetComponent(), &box);
    }
}

TEST (VantleLookAndFeel, MaterialSwitchMenusOpenOnTheFourthAncestorWhenThereIsOne)
{
    VantleLookAndFeel lf;
    juce::Component a, b, c, d;
    juce::ComboBox target ("MaterialSwitch");
    a.addChildComponent (b);
    b.addChildComponent (c);
    c.addChildComponent (d);
    d.addChildComponent (target);
    // Counting up from the box, d is the first ancestor and a the fourth.
    EXPECT_EQ (lf.getParentComponentForMenuOptions (juce::PopupMenu::Options().withTargetComponent (&target)), &a);

    // Moved up to c, the box has only c, b and a above it. With no fourth ancestor the direct
    // parent is used.
    d.removeChildComponent (&target);
    c.addChildComponent (target);   // three ancestors
    EXPECT_EQ (lf.getParentComponentForMenuOptions (juce::PopupMenu::Options().withTargetComponent (&target)), &c);

    juce::Component parent;
    // Without a target component, the parent set in the options is returned.
    EXPECT_EQ (lf.getParentComponentForMenuOptions (juce::PopupMenu::Options().withParentComponent (&parent)), &parent);
}

TEST (VantleLookAndFeel, PaletteSizesAndFixedFields)
{
    VantleLookAndFeel lf;
    EXPECT_EQ (lf.findColour (juce::PopupMenu::highlightedBackgroundColourId), juce::Colour (0xffd2d2d2));
    // The same grey as the highlight above, but slightly see-through: alpha 0xf2 is 242 of 255.
    EXPECT_EQ (lf.findColour (juce::BubbleComponent::backgroundColourId), juce::Colour (0xf2d2d2d2));
    EXPECT_EQ (lf.findColour (juce::Label::textColourId), juce::Colour (0xff202020));
    EXPECT_EQ (lf.findColour (juce::Slider::backgroundColourId), juce::Colour (0xff18191a));
    EXPECT_EQ (lf.getDefaultMenuBarHeight(), 24);
    EXPECT_EQ (lf.getPopupMenuBorderSize(), 2);
    EXPECT_FLOAT_EQ (lf.getPopupMenuFont().getHeight(), 16.0f);
    EXPECT_FLOAT_EQ (lf.getPopupMenuFont().getExtraKerningFactor(), 0.01f);
    juce::ScrollBar bar (true);
    bar.setSize (8, 100);
    // Twice the 8 pixel thickness of the bar.
    EXPECT_EQ (lf.getMinimumScrollbarThumbSize (bar), 16);
}

TEST (VantleLookAndFeel, TooltipsOpenAwayFromTheCentreAndStayInside)
{
    VantleLookAndFeel lf;
    const juce::Rectangle<int> parent (0, 0, 1000, 800);
    // The pointer is in the upper left part of the parent, so the tip opens to the lower right, 24
    // pixels across and 6 down.
    const auto nearTopLeft = lf.getTooltipBounds ("Tip", { 100, 100 }, parent);
    EXPECT_EQ (nearTopLeft.getX(), 124);
    EXPECT_EQ (nearTopLeft.getY(), 106);
    // In the lower right part it opens the other way, and its far edges are measured from the
    // pointer: 12 pixels to the left and 6 up.
    const auto nearBottomRight = lf.getTooltipBounds ("Tip", { 900, 700 }, parent);
    EXPECT_EQ (nearBottomRight.getRight(), 900 - 12);
    EXPECT_EQ (nearBottomRight.getBottom(), 700 - 6);
    // Far more text than fits in 200 by 100, so the bounds have to be cut down to the parent.
    const auto huge = lf.getTooltipBounds (juce::String::repeatedString ("long words here ", 400), { 10, 10 }, { 0, 0, 200, 100 });
    EXPECT_TRUE (juce::Rectangle<int> (0, 0, 200, 100).contains (huge));
}

TEST (VantleLookAndFeel, SeparatorLineSitsHalfWayDown)
{
    VantleLookAndFeel lf;
    // The image starts cleared, so any alpha above zero was drawn by the call. The software type
    // keeps the pixels in plain memory.
    juce::Image image (juce::Image::ARGB, 100, 24, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    lf.drawPopupMenuItem (g, { 0, 0, 100, 24 }, true, true, false, false, false, {}, {}, nullptr, nullptr);
    // The line is one pixel high in row 24 / 2 = 12, with the rows above and below empty, and it
    // is inset, so column 3 stays clear.
    EXPECT_GT (image.getPixelAt (50, 12).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (50, 11).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (50, 13).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (3, 12).getAlpha(), 0);
}

} // namespace
