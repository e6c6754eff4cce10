#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace mivex
{

class MivexProcessor;
class MivexPluginWindow;

/** The editor that the host shows. It owns the plug-in window, which is always laid out at
    1030 x 610 points, and scales it as a whole to whatever size the host or the user gives the
    editor (fixed aspect ratio, half to double size). The scale is the processor's window scale,
    saved with the product settings shortly after a resize. Message thread only. */
class MivexEditor : public juce::AudioProcessorEditor,
                    public juce::Timer
{
public:
    static constexpr int designWidth = 1030;
    static constexpr int designHeight = 610;
    static constexpr double minimumScale = 0.5;
    static constexpr double maximumScale = 2.0;
    static constexpr double aspectRatio = (double) designWidth / (double) designHeight;
    static constexpr int saveDelayMs = 1500;
    static constexpr int resetDelayMs = 100;
    static constexpr juce::uint32 backgroundColour = 0xff2c2c2d;

    explicit MivexEditor (MivexProcessor& processor);
    ~MivexEditor() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    void timerCallback() override;

    MivexPluginWindow* getWindow() const noexcept { return window.get(); }
    juce::ResizableCornerComponent* getResizeCorner() const noexcept { return resizableCorner.get(); }

    /** The editor size for a window scale: each side truncated to whole points. */
    static juce::Rectangle<int> sizeForScale (double scale);

    /** Whether a size lies within the resize limits and the fixed aspect ratio. */
    static bool isAllowedSize (int width, int height) noexcept;

private:
    void applyScale();
    void resetToDesignSize();

    /** The allowed size nearest to one given from outside, as the resize limits choose it. */
    juce::Rectangle<int> nearestAllowedSize (int width, int height);

    std::unique_ptr<MivexPluginWindow> window;
    MivexProcessor& mivexProcessor;   // the processor as MIVEX's own (the base holds it as any processor)
    juce::Rectangle<int> lastAllowedSize; // the size the scale was last applied at

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MivexEditor)
};

} // namespace mivex
