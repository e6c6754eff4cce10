/*
 * Draws the editor's stock controls and menus in one flat style, using two embedded typefaces and
 * one colour table. Construction is serialised: a mutex is already held when the constructor body
 * starts, and it is given back when that body ends. After that, the draw methods are called back
 * by the framework and read their colours through findColour, so the table must be filled before
 * anything paints. The font methods feed the drawing methods, and one shared layout routine keeps
 * a tooltip's size in step with its text. A few components are recognised by their name string, so
 * renaming one changes its font or where its menu opens.
 */
#include "toolkit/VantleLookAndFeel.h"

#include "MivexBinaryData.h"
#include "toolkit/ToolkitArt.h"

#include <mutex>

namespace vantle
{
namespace
{
    // Both typefaces are made together on first use; static initialisation makes that safe when
    // several instances are built on several threads at once. They live until the process ends.
    struct EmbeddedTypefaces
    {
        juce::Typeface::Ptr regular = juce::Typeface::createSystemTypefaceFor (MivexBinaryData::OpenSansRegular_ttf,
                                                                              (size_t) MivexBinaryData::OpenSansRegular_ttfSize);
        juce::Typeface::Ptr bold = juce::Typeface::createSystemTypefaceFor (MivexBinaryData::OpenSansBold_ttf,
                                                                           (size_t) MivexBinaryData::OpenSansBold_ttfSize);
    };

    // The function-local static delays loading until the first call, and every later call returns
    // the same pair. Callers copy the reference-counted pointers out of it.
    const EmbeddedTypefaces& typefaces()
    {
        static const EmbeddedTypefaces instance;
        return instance;
    }

    // One mutex serves the whole process, so instances created by separate threads queue on it.
    // Being a function-local static, it exists before its first lock even if that happens during
    // static initialisation.
    std::mutex& constructionMutex()
    {
        static std::mutex m;
        return m;
    }

    // Multiplies red, green and blue by k and leaves alpha alone. Results are truncated and capped
    // at 255, so a factor above 1 cannot wrap round to a dark value. For example, 0xd2 (210)
    // scaled by 1 / 1.15 gives 182.
    juce::Colour scaled (juce::Colour c, float k)
    {
        auto comp = [k] (juce::uint8 v) { return (juce::uint8) juce::jmin (255, (int) ((float) v * k)); };
        return juce::Colour (comp (c.getRed()), comp (c.getGreen()), comp (c.getBlue()), c.getAlpha());
    }

    bool isEnabledWithAncestors (const juce::Component& c)
    {
        return c.isEnabled();   // isEnabled already answers false when a parent is disabled
    }
}

namespace detail
{
    // Returns with the mutex still held, so the lock outlasts this constructor. The matching
    // unlock is release(), which the VantleLookAndFeel constructor calls through its local Release
    // object. std::mutex needs both calls on the same thread, exactly once each, and a thread that
    // already holds the lock must not take it again.
    LookAndFeelConstructionLock::LookAndFeelConstructionLock() { constructionMutex().lock(); }
    void LookAndFeelConstructionLock::release() { constructionMutex().unlock(); }
}

// Must be entered with the construction mutex held by this thread, because the local Release
// object unlocks it. That object is declared first and so destroyed last: the mutex stays held
// through the typeface loading and the colour table, and is also freed if one of them throws.
VantleLookAndFeel::VantleLookAndFeel()
{
    // The base classes are built: let the next instance through (see LookAndFeelConstructionLock).
    const struct Release { ~Release() { detail::LookAndFeelConstructionLock::release(); } } release;

    // The result is dropped on purpose: the call forces both typefaces to load now, while the
    // mutex is held, and not during the first paint.
    typefaces();
    setUsingNativeAlertWindows (true);

    // Values are 0xAARRGGBB, alpha first, so 0x80d2d2d2 is a half-transparent grey and 0x00000000
    // paints nothing. These are defaults: a component that sets the same id on itself wins
    // wherever a method asks the component for the colour, but not where it asks this object.
    const std::pair<int, juce::uint32> colourTable[] = {
        { juce::PopupMenu::backgroundColourId, 0x00000000 },
        { juce::PopupMenu::textColourId, 0xff202020 },
        { juce::PopupMenu::highlightedBackgroundColourId, 0xffd2d2d2 },
        { juce::PopupMenu::highlightedTextColourId, 0xff151515 },
        { juce::PopupMenu::headerTextColourId, 0xff202020 },
        { juce::Label::textColourId, 0xff202020 },
        { juce::Label::textWhenEditingColourId, 0xff202020 },
        { juce::ComboBox::textColourId, 0xffd2d2d2 },
        { juce::ComboBox::arrowColourId, 0xffd2d2d2 },
        { juce::BubbleComponent::backgroundColourId, 0xf2d2d2d2 },
        { juce::BubbleComponent::outlineColourId, 0x73969696 },
        { juce::TooltipWindow::backgroundColourId, 0xffd2d2d2 },
        { juce::TooltipWindow::textColourId, 0xff202020 },
        { juce::TextButton::buttonColourId, 0x80d2d2d2 },
        { juce::TextButton::buttonOnColourId, 0xff3b3b3b },
        { juce::TextButton::textColourOffId, 0xff000000 },
        { juce::TextButton::textColourOnId, 0xff202020 },
        { juce::ToggleButton::textColourId, 0xff202020 },
        { juce::ToggleButton::tickColourId, 0xff202020 },
        { juce::TextEditor::backgroundColourId, 0x00000000 },
        { juce::TextEditor::textColourId, 0xff202020 },
        { juce::TextEditor::outlineColourId, 0x00000000 },
        { juce::TextEditor::focusedOutlineColourId, 0x00000000 },
        { juce::TextEditor::highlightColourId, 0xffa1a1a1 },
        { juce::TextEditor::highlightedTextColourId, 0xff181818 },
        { juce::CaretComponent::caretColourId, 0xff535353 },
        { juce::ScrollBar::thumbColourId, 0xffa1a1a1 },
        { juce::ListBox::backgroundColourId, 0x00000000 },
        { juce::ListBox::textColourId, 0xff202020 },
        { juce::Slider::thumbColourId, 0xff788593 },
        { juce::Slider::trackColourId, 0xff35495e },
        { juce::Slider::backgroundColourId, 0xff18191a },
    };
    for (auto [id, argb] : colourTable)
        setColour (id, juce::Colour (argb));
}

VantleLookAndFeel::~VantleLookAndFeel() = default;

juce::Typeface::Ptr VantleLookAndFeel::getRegularTypeface() { return typefaces().regular; }
juce::Typeface::Ptr VantleLookAndFeel::getBoldTypeface() { return typefaces().bold; }
juce::Font VantleLookAndFeel::regularFont (float height) { return juce::Font (getRegularTypeface()).withHeight (height); }
juce::Font VantleLookAndFeel::boldFont (float height) { return juce::Font (getBoldTypeface()).withHeight (height); }

// The thumb is at least twice as long as the bar is thick. Taking the smaller side makes this work
// for both orientations: a bar 10 wide and 200 high gets a minimum of 20.
int VantleLookAndFeel::getMinimumScrollbarThumbSize (juce::ScrollBar& bar)
{
    return 2 * juce::jmin (bar.getWidth(), bar.getHeight());
}

juce::Typeface::Ptr VantleLookAndFeel::getTypefaceForFont (const juce::Font& font)
{
    // The flags are compared for equality, not tested bit by bit, so only a purely bold font gets
    // the bold face. Bold italic or bold underlined falls back to regular. The font's own typeface
    // name is not looked at.
    return font.getStyleFlags() == juce::Font::bold ? getBoldTypeface() : getRegularTypeface();
}

void VantleLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                              bool isHighlighted, bool)
{
    // This multiplies the alpha the colour already has. With the table's button colour, alpha 128
    // becomes 115 when enabled and 64 when disabled.
    const float alphaScale = isEnabledWithAncestors (button) ? 0.9f : 0.5f;
    auto base = backgroundColour.withAlpha ((juce::uint8) juce::jmin (255, juce::roundToInt ((float) backgroundColour.getAlpha() * alphaScale)));
    if (isHighlighted)
        base = scaled (base, 1.0f / 1.15f);

    const int w = button.getWidth(), h = button.getHeight();
    // The path below is one pixel smaller than the button each way, so a button one pixel wide or
    // high would leave it no area.
    if (w - 1 <= 0 || h - 1 <= 0)
        return;

    // A corner is rounded only if neither of its two edges touches a neighbouring button, so a row
    // of connected buttons reads as one strip. With a neighbour on the right only, both right
    // corners are square and both left ones round.
    const bool left = button.isConnectedOnLeft(), right = button.isConnectedOnRight();
    const bool top = button.isConnectedOnTop(), bottom = button.isConnectedOnBottom();
    juce::Path p;
    // The half-pixel inset centres the one-pixel outline inside the button's edge; at 0 half of
    // the stroke would be clipped away.
    p.addRoundedRectangle (0.5f, 0.5f, (float) w - 1.0f, (float) h - 1.0f, 3.0f, 3.0f,
                           ! (left || top), ! (right || top), ! (left || bottom), ! (right || bottom));
    g.setColour (base);
    g.fillPath (p);
    auto outline = findColour (juce::TextButton::textColourOffId);
    if (button.isDown())
        outline = scaled (outline, 1.0f / 1.2f);
    g.setColour (outline);
    g.strokePath (p, juce::PathStrokeType (1.0f));
}

juce::Font VantleLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return regularFont (16.0f);
}

void VantleLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    auto font = getTextButtonFont (button, button.getHeight());
    g.setFont (font);
    // The same colour id serves both toggle states, so switching a button on does not change its
    // text colour.
    auto colour = button.findColour (juce::TextButton::textColourOnId);
    g.setColour (button.isEnabled() ? colour : colour.withMultipliedAlpha (0.5f));

    // The indents shrink with the button so that small ones keep some room for text. An 80 by 24
    // button gets 4 above and below and 24 / 8 + 2 = 5 at each side, leaving 70 by 16.
    const int yIndent = juce::jmin (4, juce::roundToInt ((float) button.getHeight() * 0.5f));
    const int leftIndent = juce::jmin (juce::jmin (button.getWidth(), button.getHeight()) / 8 + 2, juce::roundToInt (font.getHeight()));
    g.drawFittedText (button.getButtonText(), leftIndent, yIndent, button.getWidth() - 2 * leftIndent,
                      button.getHeight() - 2 * yIndent, juce::Justification::centred, 1);
}

void VantleLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool isHighlighted, bool isDown)
{
    // The colour table makes this outline fully transparent, so keyboard focus shows only if that
    // colour is overridden.
    if (button.hasKeyboardFocus (true))
    {
        g.setColour (button.findColour (juce::TextEditor::focusedOutlineColourId));
        g.drawRect (button.getLocalBounds());
    }

    // The box follows the button's height up to a limit. At height 24, 18 is capped to 14, the
    // tick area is 15.4, and it starts at y = 4.3, which centres it.
    const float size = juce::jmin ((float) button.getHeight() * 0.75f, 14.0f);
    const float tick = size * 1.1f;
    drawTickBox (g, button, 4.0f, ((float) button.getHeight() - tick) * 0.5f, tick, tick, button.getToggleState(),
                 button.isEnabled(), isHighlighted, isDown);

    g.setColour (button.findColour (juce::ToggleButton::textColourId));
    g.setFont (regularFont (16.0f));
    // Opacity has to follow setColour, which would otherwise replace it. It dims the text only, as
    // the tick box is already drawn.
    if (! button.isEnabled())
        g.setOpacity (0.5f);
    // The text starts 5 pixels after the truncated box width and stops 2 short of the right edge:
    // with a 15.4 box it begins at 20 and is 22 narrower than the button.
    const int t = (int) tick;
    g.drawFittedText (button.getButtonText(), t + 5, 0, button.getWidth() - t - 7, button.getHeight(),
                      juce::Justification::centredLeft, 10);
}

void VantleLookAndFeel::drawTickBox (juce::Graphics& g, juce::Component&, float x, float y, float w, float h, bool ticked,
                                     bool, bool, bool)
{
    // The circle takes 70% of the given width and is centred vertically in h. For 15.4 it is 10.78
    // across, and the dot inside is 4.78, which leaves a 3 pixel gap all round. Below a diameter
    // of 6 the dot's size is clamped to zero. The enabled, highlighted and pressed arguments do
    // not affect the drawing.
    const float d = w * 0.7f;
    const float top = y + 0.5f + (h - d) / 2.0f;
    g.setColour (findColour (juce::ToggleButton::textColourId));
    g.drawEllipse (x - 2.0f, top, d, d, 1.0f);
    if (ticked)
    {
        g.setColour (findColour (juce::ToggleButton::tickColourId));
        const float inner = juce::jmax (d - 6.0f, 0.0f);
        g.fillEllipse (x + 1.0f, top + 3.0f, inner, inner);
    }
}

void VantleLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (juce::Colours::transparentBlack);
    // The panel takes its colour from the highlight id, because the table's menu background is
    // transparent. Changing PopupMenu::backgroundColourId therefore does not recolour what is
    // drawn here.
    g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId).withAlpha (menuBackgroundAlpha));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 2.0f);
    g.setColour (juce::Colour (0x73969696));
    g.drawRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 2.0f, 1.0f);
}

void VantleLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                           bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                           const juce::String& text, const juce::String& shortcutKeyText,
                                           const juce::Drawable* icon, const juce::Colour* textColour)
{
    auto font = getPopupMenuFont();
    g.setFont (font);
    const int ax = area.getX(), ay = area.getY(), aw = area.getWidth(), ah = area.getHeight();
    // Negative sizes are clamped here, so the widths derived from these below cannot start out
    // negative.
    const int rw = juce::jmax (aw - 2, 0), rh = juce::jmax (ah - 2, 0);

    if (isSeparator)
    {
        // Picks the middle pixel row: a separator 9 high puts its line at offset 4. The height
        // passed to fillRect drops to zero when the area has no rows.
        const int k = juce::jmin (juce::roundToInt ((float) ah * 0.5f - 0.5f), ah);
        g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha ((juce::uint8) 76));
        g.fillRect (ax + 5, ay + k, juce::jmax (aw - 10, 0), juce::jmin (1, ah - k));
        return;
    }

    const auto itemColour = textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId);
    juce::Colour colour = itemColour;
    // A highlighted row uses the table's highlighted text colour even when the item brings its own
    // colour.
    if (isHighlighted)
    {
        g.setColour (scaled (findColour (juce::PopupMenu::highlightedBackgroundColourId), 1.0f / (1.0f + menuHighlightDarkening))
                         .withAlpha (menuBackgroundAlpha));
        g.fillRoundedRectangle (5.0f, 3.0f, (float) (rw - 8), (float) (rh - 4), 3.0f);
        colour = findColour (juce::PopupMenu::highlightedTextColourId);
    }

    g.setColour (colour);
    if (! isActive)
        g.setOpacity (0.3f);

    // The left of the row is a square column as wide as the row is high, holding either an icon or
    // a tick dot. It is reserved even when both are absent, so the texts of all rows of one height
    // line up.
    const int s = juce::jmin (rw, rh);
    if (icon != nullptr)
    {
        auto iconArea = juce::Rectangle<float> ((float) ax + 9.0f, (float) ay + 5.0f, (float) juce::jmax (s - 8, 0), (float) juce::jmax (rh - 8, 0));
        icon->drawWithin (g, iconArea, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
        // Drawing the icon may leave another colour or opacity in the context, so both are set
        // again for the arrow and text that follow. An item with an icon shows no tick.
        g.setColour (colour);
        if (! isActive)
            g.setOpacity (0.3f);
    }
    else if (isTicked)
    {
        g.fillEllipse ((float) juce::jmax (s - 2, 0) * 0.5f + 4.0f + (float) ax,
                       (float) juce::jmax (rh - 2, 0) * 0.5f - 2.0f + menuTickOffsetY + (float) ay, 6.0f, 6.0f);
    }

    // For a 150 by 24 row at the origin, rw is 148, rh and s are 22, and x0 is 23. The text then
    // starts at 30 and is 126 - 9 = 117 wide, ending just inside the row.
    const int x0 = ax + 1 + s;
    int w0 = rw - s;
    if (hasSubMenu)
    {
        // The arrow is sized from the font's ascent, so it scales with the text. Its width is
        // taken out of w0 before the text width is worked out, and a is capped at w0 to keep the
        // remainder from going negative.
        const float arrowH = 0.65f * font.getAscent();
        const int a = juce::jmin (w0, (int) arrowH);
        w0 -= a;
        const float x = (float) (x0 + w0 - 5);
        const float cy = (float) (ay + 1) + (float) rh / 2.0f;
        juce::Path arrow;
        arrow.addTriangle (x, cy - arrowH / 2.0f, x, cy + arrowH / 2.0f, x + 0.6f * arrowH, cy);
        g.fillPath (arrow);
    }

    const int w1 = w0 - juce::jmin (w0, 9);
    g.drawFittedText (text, x0 + 7, ay, w1, rh, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        g.setFont (font.withHeight (font.getHeight() * 0.75f).withHorizontalScale (menuBackgroundAlpha));
        g.drawText (shortcutKeyText, x0 + 7, ay, w1, rh, juce::Justification::centredRight, true);
    }
}

void VantleLookAndFeel::drawPopupMenuSectionHeader (juce::Graphics& g, const juce::Rectangle<int>& area, const juce::String& name)
{
    g.setFont (boldFont (16.0f));
    g.setColour (findColour (juce::PopupMenu::headerTextColourId));
    // Using 80% of the height with bottom alignment lifts the title off the first item: in a
    // header 24 high the text sits on the bottom of the top 19 pixels.
    g.drawFittedText (name, area.getX() + 12, area.getY(), area.getWidth() - 16, (int) ((float) area.getHeight() * 0.8f),
                      juce::Justification::bottomLeft, 1);
}

juce::Font VantleLookAndFeel::getPopupMenuFont()
{
    // Extra kerning is a proportion of the font height, here about 0.16 pixels per character.
    // Tooltips use this font too, so changing it also changes their size.
    return regularFont (16.0f).withExtraKerningFactor (0.01f);
}

// Left empty, so a menu too long for the screen still scrolls but shows no arrows at its ends.
void VantleLookAndFeel::drawPopupMenuUpDownArrow (juce::Graphics&, int, int, bool) {}

int VantleLookAndFeel::getDefaultMenuBarHeight() { return 24; }

// Chooses the component that will contain the menu, which decides where it may extend and how it
// is clipped. The target's direct parent is the normal answer, and the parent named in the options
// counts only when there is no target or the target has no parent.
juce::Component* VantleLookAndFeel::getParentComponentForMenuOptions (const juce::PopupMenu::Options& options)
{
    if (auto* target = options.getTargetComponent())
    {
        // This switch opens its menu four levels up. Each step tests for null, and a shorter chain
        // falls through to the direct parent.
        if (target->getName() == "MaterialSwitch")
        {
            auto* p1 = target->getParentComponent();
            auto* p2 = p1 != nullptr ? p1->getParentComponent() : nullptr;
            auto* p3 = p2 != nullptr ? p2->getParentComponent() : nullptr;
            auto* p4 = p3 != nullptr ? p3->getParentComponent() : nullptr;
            if (p4 != nullptr)
                return p4;
        }
        if (auto* parent = target->getParentComponent())
            return parent;
    }
    return options.getParentComponent();
}

int VantleLookAndFeel::getPopupMenuBorderSize() { return 2; }

// Left empty, so a combo box has no background, outline or arrow of its own; its text comes from
// its label.
void VantleLookAndFeel::drawComboBox (juce::Graphics&, int, int, bool, int, int, int, int, juce::ComboBox&) {}

juce::Font VantleLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    const auto& name = box.getName();
    const bool large = name == "SpringType" || name == "NoiseType" || name == "Type" || name == "MaterialSwitch";
    return regularFont (large ? 16.0f : 14.0f).withExtraKerningFactor (0.01f);
}

void VantleLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label is 2 pixels shorter than the box, and that height matters beyond the text:
    // getOptionsForComboBoxPopupMenu uses it as the height of a menu item. A box 24 high gives
    // items of 22.
    label.setBounds (1, 1, box.getWidth(), box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
    label.repaint();
}

juce::PopupMenu::Options VantleLookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    // The target set here is what getParentComponentForMenuOptions later reads to place the menu.
    // The minimum width keeps the menu from being narrower than its box.
    return juce::PopupMenu::Options()
        .withTargetComponent (&box)
        .withMinimumWidth (box.getWidth())
        .withMaximumNumColumns (box.getName() == "NoiseType" ? 2 : 1)
        .withStandardItemHeight (label.getHeight());
}

juce::Font VantleLookAndFeel::getLabelFont (juce::Label& label)
{
    // This name overrides whatever font the label was given.
    if (label.getName() == "pluginName")
        return boldFont (27.0f).withExtraKerningFactor (0.01f);
    const auto own = label.getFont();
    if (label.getName() == "ignoreFont")
        return own;
    // Only the height and the plain bold flag of the label's font survive; its typeface, kerning
    // and other styles are dropped. A label that needs those must be named "ignoreFont".
    return juce::Font (getTypefaceForFont (own)).withHeight (own.getHeight());
}

juce::Font VantleLookAndFeel::getSliderPopupFont (juce::Slider&)
{
    return regularFont (14.0f).withExtraKerningFactor (0.01f);
}

void VantleLookAndFeel::drawCornerResizer (juce::Graphics& g, int w, int h, bool isMouseOver, bool)
{
    auto grip = ToolkitArt::loadDrawable ("cornerGrip.svg", isMouseOver ? juce::Colour (0xffd3d3d3) : juce::Colour (0x4cd3d3d3));
    if (grip == nullptr)
        return;
    // Leaves a 2 pixel margin, so a 16 by 16 corner gives a 12 by 12 grip. At 4 pixels or less
    // there is nothing to fit into, and the grip keeps the transform it has.
    if (w - 4 > 0 && h - 4 > 0)
        grip->setTransformToFit ({ 2.0f, 2.0f, (float) (w - 4), (float) (h - 4) }, juce::RectanglePlacement::stretchToFit);
    grip->draw (g, 1.0f);
}

void VantleLookAndFeel::drawResizableFrame (juce::Graphics&, int, int, const juce::BorderSize<int>&) {}

// Both the measuring and the drawing of a tooltip go through here, so the lines break at the same
// places in each. Lines wrap at 400 pixels and are balanced to similar lengths.
juce::TextLayout VantleLookAndFeel::layoutTooltipText (const juce::String& text, juce::Colour colour)
{
    juce::AttributedString s;
    s.setJustification (juce::Justification::centred);
    s.append (text, getPopupMenuFont(), colour);
    juce::TextLayout layout;
    layout.createLayoutWithBalancedLineLengths (s, 400.0f);
    return layout;
}

juce::Rectangle<int> VantleLookAndFeel::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                          juce::Rectangle<int> parentArea)
{
    // Only the size is used here, so the colour is arbitrary. A 100 by 16 layout gives a 118 by 25
    // tip, and the centred text leaves about 9 pixels at each side and 4.5 above and below.
    const auto layout = layoutTooltipText (tipText, juce::Colours::black);
    const int w = (int) (layout.getWidth() + 18.0f), h = (int) (layout.getHeight() + 9.0f);
    // The tip opens towards the larger half of the area. Right of the centre it ends 12 pixels
    // before the pointer; otherwise it starts 24 pixels after it, leaving room for the cursor. The
    // last step pushes it back inside the area if it still sticks out.
    const int x = screenPos.x > parentArea.getX() + parentArea.getWidth() / 2 ? screenPos.x - w - 12 : screenPos.x + 24;
    const int y = screenPos.y > parentArea.getY() + parentArea.getHeight() / 2 ? screenPos.y - h - 6 : screenPos.y + 6;
    return juce::Rectangle<int> (x, y, w, h).constrainedWithin (parentArea);
}

void VantleLookAndFeel::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.setColour (findColour (juce::TooltipWindow::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 3.0f);
    // The colour table does not set this id, so the value comes from the base class unless it is
    // set elsewhere.
    g.setColour (findColour (juce::TooltipWindow::outlineColourId));
    g.drawRoundedRectangle (0.5f, 0.5f, (float) juce::jmax (width - 1, 0), (float) juce::jmax (height - 1, 0), 3.0f, 1.0f);
    layoutTooltipText (text, findColour (juce::TooltipWindow::textColourId)).draw (g, { 0.0f, 0.0f, (float) width, (float) height });
}

} // namespace vantle
