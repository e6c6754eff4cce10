#pragma once

#include "toolkit/VantleBubble.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace mivex
{

/** The about overlay: a light panel with the maker's logo, the product name, the version and the
    credits, faded in and out, closed by a click outside the logo. Clicking the logo again and
    again brings up a bubble with changing remarks. Message thread only. */
class AboutWindow : public juce::Component
{
public:
    static constexpr int panelWidth = 240, panelHeight = 360;
    static constexpr int fadeMs = 35;

    AboutWindow();
    ~AboutWindow() override;

    /** Lays out, fades in, and starts a new count of clicks. */
    void show();

    /** Fades out and hides. */
    void hide();

    void resized() override;
    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void lookAndFeelChanged() override;

    /** The bubble's remark for a logo-click count, empty for counts without one. */
    static juce::String remarkFor (int logoClicks);

    vantle::VantleBubble& getBubble() noexcept { return bubble; }
    int getLogoClicks() const noexcept { return logoClicks; }
    juce::Rectangle<int> getPanelBounds() const noexcept { return { panelX, panelY, panelWidth, panelHeight }; }

private:
    void layOut();
    void makeLogo();

    std::unique_ptr<juce::Drawable> logo;
    juce::Label productName, version;
    juce::Label creditTitles[4], creditTexts[4];
    juce::Label closingText;
    vantle::VantleBubble bubble;
    juce::ComponentAnimator animator;

    int panelX = 0, panelY = 0;
    int closeThreshold = 1, outsideClicks = 0, logoClicks = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutWindow)
};

} // namespace mivex
