#include "editor/MivexPluginWindow.h"

#include "core/MivexProcessor.h"
#include "editor/MivexEditor.h"

namespace mivex
{
namespace
{
    const juce::Colour windowBackground (MivexEditor::backgroundColour);

    // The sequencer panel's Enable pad.
    const juce::Rectangle<int> sequencerEnableBounds (54, 276, 47, 44);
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

    sequencerEnableButton.setClickingTogglesState (true);
    sequencerEnableButton.setBounds (sequencerEnableBounds);
    sequencerEnableButton.removeListener (this);
    sequencerEnableButton.addListener (this);
    if (processor.params.sequencerEnable != nullptr)
        sequencerEnableButton.setToggleState (processor.params.sequencerEnable->getValue() >= 0.5f, juce::dontSendNotification);
    addAndMakeVisible (sequencerEnableButton);

    startTimer (lockTimer, lockDelayMs);
    ++buildCount;
}

//==============================================================================
void MivexPluginWindow::applyBrightnessContrast()
{
    if (processor.sharedData == nullptr)
        return;

    // The store finishes on its own thread, possibly after the editor was closed: the rebuild
    // goes to the message thread and finds the window only while it still exists. Taking the
    // message-manager lock there instead would touch a deleted window, and would hang while a
    // host that drives our event loop has stopped doing so.
    juce::WeakReference<MivexPluginWindow> self (this);
    processor.sharedData->setBrightnessContrast (processor.brightness, processor.contrast, [self]
    {
        juce::MessageManager::callAsync ([self]
        {
            if (auto* window = self.get())
            {
                window->buildTopBar();
                window->setUpComponents();
                window->repaint();
            }
        });
    });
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
    if (control == &sequencerEnableButton)
        return processor.params.sequencerEnable;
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
    if (auto* enable = processor.params.sequencerEnable)
        sequencerEnableButton.setToggleState (enable->getValue() >= 0.5f, juce::dontSendNotification);
}

void MivexPluginWindow::timerCallback (int timerId)
{
    if (timerId == refreshTimer)
        refreshFromProcessor();
    else if (timerId == lockTimer)
        stopTimer (lockTimer);
}

} // namespace mivex
