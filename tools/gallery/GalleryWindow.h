#pragma once

#include "core/MivexProcessor.h"
#include "editor/widgets/CustomSlider.h"
#include "editor/widgets/ProductDrawings.h"
#include "editor/widgets/VerticalDragLine.h"
#include "editor/widgets/WaveformComponent.h"
#include "engine/sequencer/NoiseEnvelope.h"
#include "toolkit/ComboboxSubmenu.h"
#include "toolkit/LoadingOverlay.h"
#include "toolkit/RoundedBox.h"
#include "toolkit/SharedData.h"
#include "toolkit/VantleBox.h"
#include "toolkit/VantleBubble.h"
#include "toolkit/VantleButton.h"
#include "toolkit/VantleKnob.h"
#include "toolkit/VantleLabel.h"
#include "toolkit/VantleLookAndFeel.h"

namespace mivex::gallery
{

/** The gallery's content: every widget of the toolkit and of the editor's own, bound to the
    processor's parameters the way the plug-in window binds them (gestures around user changes,
    a 55 ms refresh from the parameters). */
class GalleryContent : public juce::Component,
                       private juce::Slider::Listener,
                       private juce::Button::Listener,
                       private juce::ComboBox::Listener,
                       private juce::ActionListener,
                       private juce::Timer
{
public:
    explicit GalleryContent (MivexProcessor&);
    ~GalleryContent() override;

    /** One line per widget: "kind name x y w h parameterId" in screen coordinates. */
    juce::String describeLayout() const;

    /** "ID=value" for every parameter. */
    juce::String describeParameters() const;

    void paint (juce::Graphics&) override;

private:
    juce::RangedAudioParameter* parameter (const juce::String& id) const;
    using Style = vantle::VantleKnob::Style;
    vantle::VantleKnob& addKnob (const juce::String& id, const juce::Image& strip, int frames, int x, int y, Style style);
    vantle::VantleButton& addButton (const juce::String& id, const juce::Image& off, const juce::Image& on, int x, int y);
    vantle::VantleButton& addUnbound (const juce::Image& off, const juce::Image& on, int x, int y, bool toggles);
    juce::Label& addCaption (const juce::String& text, juce::Rectangle<int> bounds, bool light = false, float height = 11.0f);

    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;
    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void actionListenerCallback (const juce::String&) override;
    void timerCallback() override;

    MivexProcessor& processor;
    std::shared_ptr<vantle::SharedData> store;
    std::shared_ptr<const vantle::SkinImages> skin;

    juce::ImageComponent background;
    std::vector<std::unique_ptr<juce::Component>> decorations;
    std::vector<std::unique_ptr<vantle::VantleKnob>> knobs;
    std::vector<std::unique_ptr<vantle::VantleButton>> buttons;
    std::vector<std::unique_ptr<juce::Label>> captions;
    vantle::VantleBox bankBox;
    vantle::ComboboxSubmenu presetBrowser;
    CustomSlider lengthSlider, patternSlider;
    VerticalDragLine pulseStart;
    WaveformComponent pulseView, envelopeView;
    NoiseEnvelope envelopePreview;   // a fixed curve; the editor sets its own from the noise parameters
    PlayIcon playIcon;
    PendulumIcon pendulumIcon;
    VantleLabel clickableLabel;
    vantle::VantleBubble bubble;
    vantle::LoadingOverlay overlay;
    juce::StringArray actionLog;

    JUCE_DECLARE_NON_COPYABLE (GalleryContent)
};

} // namespace mivex::gallery
