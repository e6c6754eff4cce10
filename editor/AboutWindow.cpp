/*
 * Shows the about overlay: a panel centred in whatever area the component covers, with the logo,
 * name, version and credits placed relative to the panel's corner. resized() works out that corner
 * and layOut() places everything from it, so the corner has to be current before a layout. show()
 * resets the click counters and fades in, and mouseDown() then sorts presses into logo presses,
 * which drive the bubble's remarks, and the rest, which count towards hide().
 */
#include "editor/AboutWindow.h"

#include "toolkit/ToolkitArt.h"

namespace mivex
{
namespace
{
    struct Credit { const char* title; const char* text; };
    const Credit credits[4] = {
        { "Design and sound", "The Zentavo team" },
        { "Programming", "Zentavo Audio Software" },
        { "Spring response", "Measured and built in house" },
        { "Thanks", "To everyone who tried the betas" },
    };

    const char* const closingLines = "Made with care for rhythm makers.\nThank you for playing MIVEX!";

    const juce::Colour panelFill (0xf2d2d2d2), panelOutline (0x73969696);
}

AboutWindow::AboutWindow()
{
    setAlwaysOnTop (true);
    setInterceptsMouseClicks (true, true);

    productName.setText ("MIVEX", juce::dontSendNotification);
    productName.setFont (juce::Font (18.0f, juce::Font::bold));
    version.setText ("1.0.0", juce::dontSendNotification);

    for (int i = 0; i < 4; ++i)
    {
        creditTitles[i].setText (credits[i].title, juce::dontSendNotification);
        creditTitles[i].setFont (juce::Font (14.0f, juce::Font::bold));
        creditTexts[i].setText (credits[i].text, juce::dontSendNotification);
    }

    closingText.setText (closingLines, juce::dontSendNotification);

    for (auto* label : { &productName, &version, &closingText })
        addAndMakeVisible (*label);
    for (int i = 0; i < 4; ++i)
    {
        addAndMakeVisible (creditTitles[i]);
        addAndMakeVisible (creditTexts[i]);
    }

    // Runs after the labels are added and before the bubble, so it styles the labels above. They
    // ignore the mouse, so a press on their text reaches this window and counts in mouseDown().
    for (auto* label : getChildren())
        if (auto* l = dynamic_cast<juce::Label*> (label))
        {
            l->setJustificationType (juce::Justification::centred);
            l->setInterceptsMouseClicks (false, false);
            l->setColour (juce::Label::textColourId, juce::Colour (0xff2c2c2d));
        }

    bubble.font = juce::Font (14.0f);
    addChildComponent (bubble);

    makeLogo();
}

AboutWindow::~AboutWindow()
{
    animator.cancelAllAnimations (false);
}

// Also runs on a look-and-feel change, because the drawable is loaded with the current label text
// colour. The old logo leaves the child list before the assignment deletes it, and the new one has
// no position until layOut() gives it a transform.
void AboutWindow::makeLogo()
{
    if (logo != nullptr)
        removeChildComponent (logo.get());

    logo = vantle::ToolkitArt::loadDrawable ("logo.svg", findColour (juce::Label::textColourId));

    if (logo != nullptr)
    {
        logo->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*logo);
    }

    layOut();
}

void AboutWindow::lookAndFeelChanged()
{
    makeLogo();
}

juce::String AboutWindow::remarkFor (int count)
{
    switch (count)
    {
        case 4:  return "You are uncommonly curious!";
        case 6:  return "Look behind you,\na Three-Headed Monkey!";
        case 8:  return "Banana Hammock.";
        case 10: return "What happens if you\nclick it 42 times?";
        case 38: return "The answer is...";
        case 42: return "42";
        default: return {};
    }
}

void AboutWindow::show()
{
    layOut();
    animator.fadeIn (this, fadeMs);
    setVisible (true);
    closeThreshold = 1;
    outsideClicks = 0;
    logoClicks = 0;
    bubble.setVisible (false);
    // JUCE's fadeIn does nothing for a component already visible at full alpha. Starting from zero
    // lets the fourth logo press fade the bubble in, although it makes it visible first.
    bubble.setAlpha (0.0f);
}

void AboutWindow::hide()
{
    // A fade-in still running ends first: a click during it closes the window too.
    animator.cancelAllAnimations (true);

    if (! isVisible() || getAlpha() <= 0.0f)
        return;

    // While the window is showing, a proxy image does the fading, so the window itself can be
    // hidden at once on the next line.
    animator.animateComponent (this, getBounds(), 0.0f, fadeMs, isShowing(), 1.0, 1.0);
    setVisible (false);
}

void AboutWindow::resized()
{
    // In a 1030 x 610 window the corner is x = (1030 - 240) / 2 = 395 and y = (610 - 360) / 2 + 2
    // = 127.
    panelX = (getWidth() - panelWidth) / 2;
    panelY = (getHeight() - panelHeight) / 2 + 2;
    layOut();
}

void AboutWindow::layOut()
{
    const int x = panelX, y = panelY, w = panelWidth;

    if (logo != nullptr)
        logo->setTransformToFit (juce::Rectangle<int> (x, y + 11, w, 48).toFloat(), juce::RectanglePlacement::centred);

    productName.setBounds (x, y + 73, w, 20);
    version.setBounds (x, y + 93, w, 20);

    const int titleY[4] = { 125, 170, 215, 260 };
    for (int i = 0; i < 4; ++i)
    {
        creditTitles[i].setBounds (x, y + titleY[i], w, 22);
        creditTexts[i].setBounds (x, y + titleY[i] + 16, w, 22);
    }

    closingText.setBounds (x, y + 313, w, 42);
    bubble.setBounds (x + 15, y + 77, 210, 40);
    bubble.setText (remarkFor (4));
}

void AboutWindow::paint (juce::Graphics& g)
{
    // Inset by one pixel on each side of the 240 x 360 panel, so the outline stays inside it.
    const auto panel = juce::Rectangle<float> ((float) panelX + 1.0f, (float) panelY + 1.0f, 238.0f, 358.0f);
    g.setColour (panelFill);
    g.fillRoundedRectangle (panel, 7.0f);
    g.setColour (panelOutline);
    g.drawRoundedRectangle (panel, 7.0f, 1.0f);
}

void AboutWindow::mouseDown (const juce::MouseEvent& event)
{
    const auto p = event.getEventRelativeTo (this).getPosition();

    // The same 48-point band that layOut() gives the logo, across the full panel width. The return
    // below keeps these presses out of the closing count.
    if (p.x >= panelX && p.x <= panelX + panelWidth && p.y >= panelY + 11 && p.y <= panelY + 59)
    {
        ++logoClicks;
        const auto remark = remarkFor (logoClicks);

        if (logoClicks == 4)
        {
            bubble.setText (remark);
            bubble.setVisible (true);
            bubble.animator.fadeIn (&bubble, 300);
        }
        else if (remark.isNotEmpty())
        {
            bubble.setText (remark);
        }

        return;
    }

    if (event.eventComponent == &bubble)
    {
        bubble.fadeOut();
        return;
    }

    // The threshold is 1 after show(), so the first such press closes the window, even one on the
    // panel below the logo.
    if (++outsideClicks >= closeThreshold)
        hide();
}

} // namespace mivex
