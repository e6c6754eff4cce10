#include "editor/MivexEditor.h"

#include "core/MivexProcessor.h"
#include "editor/MivexPluginWindow.h"

#include <cmath>
#include <limits>

namespace mivex
{

MivexEditor::MivexEditor (MivexProcessor& p)
    : juce::AudioProcessorEditor (p), mivexProcessor (p)
{
    setLookAndFeel (mivexProcessor.lookAndFeel.get());

    // The host may resize the editor; the corner is JUCE's, drawn by our look-and-feel.
    setResizable (true, true);
    setResizeLimits (designWidth / 2, designHeight / 2, designWidth * 2, designHeight * 2);
    getConstrainer()->setFixedAspectRatio (aspectRatio);

    // No window exists yet, so this resize only sets the editor's own bounds.
    setSize (sizeForScale (mivexProcessor.windowScale).getWidth(), sizeForScale (mivexProcessor.windowScale).getHeight());
    setOpaque (true);

    window = std::make_unique<MivexPluginWindow> (mivexProcessor, *this);
    addAndMakeVisible (*window);

    // Starts the save timer as well: the settings are written once shortly after every opening.
    applyScale();

    if (resizableCorner != nullptr)
        resizableCorner->addMouseListener (this, true);
    window->addMouseListener (this, true);
}

MivexEditor::~MivexEditor()
{
    setLookAndFeel (nullptr);

    // A resize within the save delay before closing must not be lost.
    if (isTimerRunning())
    {
        stopTimer();
        mivexProcessor.saveGlobalSettings();
    }

    if (resizableCorner != nullptr)
        resizableCorner->removeMouseListener (this);
    if (window != nullptr)
        window->removeMouseListener (this);

    window.reset();
}

juce::Rectangle<int> MivexEditor::sizeForScale (double scale)
{
    return { (int) (scale * designWidth), (int) (scale * designHeight) };
}

void MivexEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (backgroundColour));
}

void MivexEditor::resized()
{
    if (window == nullptr)
        return;

    // A host may resize our window itself (VST2 has no call that asks first) to any size. Such
    // a size is brought back to the nearest allowed one; the new size then reaches the host as
    // after a corner drag (the VST2 wrapper asks for it with audioMasterSizeWindow), and this
    // nested resize applies the scale.
    if (! isAllowedSize (getWidth(), getHeight()))
    {
        const auto allowed = nearestAllowedSize (getWidth(), getHeight());
        setSize (allowed.getWidth(), allowed.getHeight());
        return;
    }

    applyScale();
}

bool MivexEditor::isAllowedSize (int width, int height) noexcept
{
    // Within a pixel of the aspect: sizeForScale truncates each side on its own.
    return width >= designWidth / 2 && width <= designWidth * 2
        && height >= designHeight / 2 && height <= designHeight * 2
        && std::abs ((double) height * aspectRatio - (double) width) <= aspectRatio + 0.5;
}

juce::Rectangle<int> MivexEditor::nearestAllowedSize (int width, int height)
{
    juce::Rectangle<int> bounds (juce::jmax (1, width), juce::jmax (1, height));

    // Stretched from the bottom-right corner, as a host frame grows, from the last size taken;
    // no screen limits.
    const juce::Rectangle<int> anywhere (0, 0, std::numeric_limits<int>::max() / 4, std::numeric_limits<int>::max() / 4);
    getConstrainer()->checkBounds (bounds, lastAllowedSize, anywhere, false, false, true, true);
    return bounds;
}

void MivexEditor::applyScale()
{
    const double scale = juce::jlimit (minimumScale, maximumScale, (double) getWidth() / (double) designWidth);
    mivexProcessor.windowScale = scale;
    lastAllowedSize = getLocalBounds();

    window->setTransform (juce::AffineTransform::scale ((float) scale));
    window->setTopLeftPosition (0, 0);

    // A running countdown is left alone, so a long drag saves once per delay, not per step.
    if (! isTimerRunning())
        startTimer (saveDelayMs);
}

void MivexEditor::resetToDesignSize()
{
    mivexProcessor.windowScale = 1.0;
    setSize (designWidth, designHeight);
    repaint();
    if (window != nullptr)
        window->repaint();
}

void MivexEditor::mouseDown (const juce::MouseEvent& event)
{
    if (resizableCorner == nullptr || event.eventComponent != resizableCorner.get() || event.getNumberOfClicks() < 2)
        return;

    resetToDesignSize();

    // Replaces any save countdown; the reset is applied once more when it fires.
    startTimer (resetDelayMs);
}

void MivexEditor::timerCallback()
{
    // Applied again after the host has had a chance to answer the first resize.
    if (getTimerInterval() == resetDelayMs)
        resetToDesignSize();

    mivexProcessor.saveGlobalSettings();
    stopTimer();
}

} // namespace mivex
