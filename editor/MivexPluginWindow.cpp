#include "editor/MivexPluginWindow.h"

#include "core/MivexProcessor.h"
#include "editor/MivexEditor.h"

namespace mivex
{
namespace
{
    const juce::Colour windowBackground (MivexEditor::backgroundColour);

    // The sequencer panel's Enable pad: its images are stored at twice their shown size.
    const juce::Point<int> sequencerEnablePosition (54, 276);
    constexpr int skinImageScale = 2;

    // The loading overlay's dots advance at this pace during a re-render.
    constexpr int overlayAnimationMs = 350;
}

MivexPluginWindow::MivexPluginWindow (MivexProcessor& p, MivexEditor& e)
    : processor (p),
      editor (e),
      settings (MivexProcessor::productNameText, MivexProcessor::makerNameText)
{
    random.setSeedRandomly();

    tellUser = [] (const juce::String& title, const juce::String& text)
    {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::InfoIcon, title, text);
    };

    setLookAndFeel (processor.lookAndFeel.get());

    openGLContext.setRenderer (this);
    openGLContext.setMultisamplingEnabled (true);
    settings.loadSharedSettings();
    if (settings.getSharedBool ("ZV-AccelerateGUI", false))
        openGLContext.attachTo (*getTopLevelComponent());

    // Registered so the broadcaster's bookkeeping sees the window; its messages are not used.
    processor.addChangeListener (this);

    setSize (width, height);
    setOpaque (true);

    loadImages();
    buildTopBar();
    setUpComponents();
    buildOptionsMenu();

    logoMenu.setLookAndFeel (processor.lookAndFeel.get());
    optionsMenu.setLookAndFeel (processor.lookAndFeel.get());

    // Hidden until a re-render; on top of everything while shown.
    loadingOverlay.setAlwaysOnTop (true);
    addChildComponent (loadingOverlay);
    loadingOverlay.setBounds (getLocalBounds());

    startTimer (refreshTimer, processor.guiRefreshMs);
}

MivexPluginWindow::~MivexPluginWindow()
{
    processor.removeChangeListener (this);

    // An open menu would call back into widgets that are about to go.
    juce::PopupMenu::dismissAllActiveMenus();

    setLookAndFeel (nullptr);
    logoMenu.setLookAndFeel (nullptr);
    optionsMenu.setLookAndFeel (nullptr);

    stopTimer (refreshTimer);
    stopTimer (lockTimer);
    loadingOverlay.stopTimer();
    openGLContext.detach();
}

//==============================================================================
void MivexPluginWindow::loadImages()
{
    // The top-bar and rescan images join the resources with the top bar; until then the
    // members stay empty and the buttons draw without them.
}

void MivexPluginWindow::buildTopBar()
{
    removeChildComponent (&backgroundPicture);
    addAndMakeVisible (backgroundPicture);
    backgroundPicture.setInterceptsMouseClicks (false, false);
    backgroundPicture.setBounds (getLocalBounds());
}

void MivexPluginWindow::setUpComponents()
{
    lastSequencerSync = -1;
    lastEchoSync = -1;
    lastOctaveBand = -1;

    const auto skin = processor.sharedData != nullptr ? processor.sharedData->getImages() : nullptr;
    const juce::Image padRaised = skin != nullptr ? skin->smallPadRaisedImage : juce::Image();
    const juce::Image padPressed = skin != nullptr ? skin->smallPadImage : juce::Image();

    addAndMakeVisible (sequencerEnableButton);
    sequencerEnableButton.setUp (processor.params.sequencerEnable, padRaised, padPressed,
                                 sequencerEnablePosition.x, sequencerEnablePosition.y);
    sequencerEnableButton.addListeners (this, this);
    sequencerEnableButton.setImageScale (skinImageScale);
    sequencerEnableButton.setLeftHandedMouse (processor.leftHandedMouse);
    sequencerEnableButton.setMidiLearnable (true);

    startTimer (lockTimer, lockDelayMs);
    ++buildCount;
}

//==============================================================================
void MivexPluginWindow::applyBrightnessContrast()
{
    if (processor.sharedData == nullptr)
        return;

    loadingOverlay.setVisible (true);
    loadingOverlay.toFront (false);
    loadingOverlay.startTimer (overlayAnimationMs);

    // The store renders on its own thread and hands the rebuild to the message thread, and only
    // while this window exists. Blocking its thread on the message-manager lock instead would
    // rebuild a window the host may just have closed, and would hang with a host that has
    // stopped driving our event loop.
    processor.sharedData->setBrightnessContrast (processor.brightness, processor.contrast,
                                                 [this] { finishReRender(); }, this);
}

void MivexPluginWindow::finishReRender()
{
    buildTopBar();
    setUpComponents();
    loadingOverlay.stopTimer();
    loadingOverlay.setVisible (false);
    repaint();
}

//==============================================================================
void MivexPluginWindow::paint (juce::Graphics& g)
{
    g.fillAll (windowBackground);
}

void MivexPluginWindow::mouseDown (const juce::MouseEvent&) {}
void MivexPluginWindow::mouseDrag (const juce::MouseEvent&) {}
void MivexPluginWindow::mouseUp (const juce::MouseEvent&) {}

juce::RangedAudioParameter* MivexPluginWindow::parameterOf (const juce::Component* control) const
{
    if (auto* button = dynamic_cast<const vantle::VantleButton*> (control))
        return button->getParameter();
    return nullptr;
}

void MivexPluginWindow::sliderValueChanged (juce::Slider* slider)
{
    if (auto* parameter = parameterOf (slider))
        parameter->setValueNotifyingHost ((float) slider->getValue());
}

void MivexPluginWindow::sliderDragStarted (juce::Slider* slider)
{
    if (auto* parameter = parameterOf (slider))
        parameter->beginChangeGesture();
}

void MivexPluginWindow::sliderDragEnded (juce::Slider* slider)
{
    if (auto* parameter = parameterOf (slider))
        parameter->endChangeGesture();
}

void MivexPluginWindow::changeListenerCallback (juce::ChangeBroadcaster*) {}

void MivexPluginWindow::buttonClicked (juce::Button* button)
{
    if (auto* parameter = parameterOf (button))
    {
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (button->getToggleState() ? 1.0f : 0.0f);
        parameter->endChangeGesture();
    }
}

void MivexPluginWindow::actionListenerCallback (const juce::String&) {}
void MivexPluginWindow::comboBoxChanged (juce::ComboBox*) {}

//==============================================================================
void MivexPluginWindow::refreshFromProcessor()
{
    sequencerEnableButton.updateFromParameter();
}

void MivexPluginWindow::timerCallback (int timerId)
{
    if (timerId == refreshTimer)
        refreshFromProcessor();
    else if (timerId == lockTimer)
        stopTimer (lockTimer);
}

} // namespace mivex
