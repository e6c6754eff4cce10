#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantle
{

namespace detail
{
    /** Held from before the JUCE base classes are built until the end of VantleLookAndFeel's
        constructor: every juce::LookAndFeel constructor writes a process-wide font hook, so
        instances built on several threads at once are built one at a time. */
    struct LookAndFeelConstructionLock
    {
        LookAndFeelConstructionLock();
        static void release();
    };
}

/** The editor's palette, typefaces and drawing of menus, buttons, toggles, combo-box text,
    labels, tooltips and the corner resizer. The processor owns one; the editor and its menus
    borrow it. A few drawings depend on the component's name: "pluginName", "ignoreFont",
    "NoiseType", "SpringType", "Type" and "MaterialSwitch" (exact matches). */
class VantleLookAndFeel : private detail::LookAndFeelConstructionLock,
                          public juce::LookAndFeel_V4
{
public:
    VantleLookAndFeel();
    ~VantleLookAndFeel() override;

    /** The two embedded Open Sans typefaces, made once per process (safe from any thread). */
    static juce::Typeface::Ptr getRegularTypeface();
    static juce::Typeface::Ptr getBoldTypeface();
    static juce::Font regularFont (float height);
    static juce::Font boldFont (float height);

    int getMinimumScrollbarThumbSize (juce::ScrollBar&) override;
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isHighlighted, bool isDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isHighlighted, bool isDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool isHighlighted, bool isDown) override;
    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h, bool ticked,
                      bool isEnabled, bool isHighlighted, bool isDown) override;

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;
    void drawPopupMenuSectionHeader (juce::Graphics&, const juce::Rectangle<int>& area, const juce::String& name) override;
    juce::Font getPopupMenuFont() override;
    void drawPopupMenuUpDownArrow (juce::Graphics&, int width, int height, bool isScrollUpArrow) override;
    int getDefaultMenuBarHeight() override;
    juce::Component* getParentComponentForMenuOptions (const juce::PopupMenu::Options&) override;
    int getPopupMenuBorderSize() override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox&, juce::Label&) override;

    juce::Font getLabelFont (juce::Label&) override;
    juce::Font getSliderPopupFont (juce::Slider&) override;

    void drawCornerResizer (juce::Graphics&, int w, int h, bool isMouseOver, bool isMouseDragging) override;
    void drawResizableFrame (juce::Graphics&, int w, int h, const juce::BorderSize<int>&) override;

    juce::Rectangle<int> getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                           juce::Rectangle<int> parentArea) override;
    void drawTooltip (juce::Graphics&, const juce::String& text, int width, int height) override;

    // Fixed at construction.
    const float menuHighlightDarkening = 0.06f;
    const float menuBackgroundAlpha = 1.0f;     // also the horizontal scale of shortcut texts
    const float menuTickOffsetY = 0.0f;

private:
    juce::TextLayout layoutTooltipText (const juce::String& text, juce::Colour colour);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VantleLookAndFeel)
};

} // namespace vantle
