#include "editor/MivexPluginWindow.h"

#include "core/MivexProcessor.h"
#include "editor/MivexEditor.h"

namespace mivex
{
namespace
{
    const juce::Colour windowBackground (MivexEditor::backgroundColour);
}

MivexPluginWindow::MivexPluginWindow (MivexProcessor& p, MivexEditor& e)
    : processor (p),
      editor (e),
      settings (MivexProcessor::productNameText, MivexProcessor::makerNameText)
{
    random.setSeedRandomly();

    // The boxes are windows of their own over the editor: once one closes, what it covered is
    // drawn again.
    juce::Component::SafePointer<MivexPluginWindow> self (this);
    tellUser = [self] (const juce::String& title, const juce::String& text)
    {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::InfoIcon, title, text, {}, nullptr,
                                                juce::ModalCallbackFunction::create ([self] (int)
        {
            if (auto* window = self.getComponent())
                window->repaintWhatTheBoxCovered();
        }));
    };
    askUser = [self] (const juce::String& title, const juce::String& question, std::function<void (int)> answer)
    {
        juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::QuestionIcon, title, question, "OK", "Cancel", nullptr,
                                            juce::ModalCallbackFunction::create ([self, answer = std::move (answer)] (int result)
        {
            if (auto* window = self.getComponent())
                window->repaintWhatTheBoxCovered();
            answer (result);
        }));
    };

    setLookAndFeel (processor.lookAndFeel.get());

    openGLContext.setRenderer (this);
    openGLContext.setMultisamplingEnabled (true);
    settings.loadSharedSettings();
    if (settings.getShared (vantle::settingsKeys::accelerateGui))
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

    // The overlays cover the whole window and stay hidden until their owners show them.
    for (auto* overlay : { (juce::Component*) &aboutWindow, (juce::Component*) &notificationWindow, (juce::Component*) &loadingOverlay })
    {
        addChildComponent (overlay);
        overlay->setBounds (getLocalBounds());
    }
    loadingOverlay.setAlwaysOnTop (true);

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
    pulseStartLine.setLookAndFeel (nullptr);

    stopTimer (refreshTimer);
    stopTimer (lockTimer);
    openGLContext.detach();
}

//==============================================================================
//==============================================================================
void MivexPluginWindow::applyBrightnessContrast()
{
    if (processor.sharedData == nullptr)
        return;

    // The store finishes on its own thread, possibly after the editor was closed: the rebuild
    // goes to the message thread and finds the window only while it still exists. Taking the
    // message-manager lock there instead would touch a deleted window, and would hang while a
    // host that drives our event loop has stopped doing so.
    loadingOverlay.setVisible (true);
    loadingOverlay.toFront (false);
    loadingOverlay.startTimer (350);

    juce::WeakReference<MivexPluginWindow> self (this);
    processor.sharedData->setBrightnessContrast (processor.brightness, processor.contrast, [self]
    {
        juce::MessageManager::callAsync ([self]
        {
            if (auto* window = self.get())
            {
                window->buildTopBar();
                window->setUpComponents();
                window->loadingOverlay.stopTimer();
                window->loadingOverlay.setVisible (false);
                window->repaint();
            }
        });
    });
}

void MivexPluginWindow::repaintWhatTheBoxCovered()
{
    // A box goes once its answer has been handed out; the editor is drawn again after that, whole:
    // left to the exposures, the part the box covered can stay as the box drew it for seconds.
    juce::Component::SafePointer<juce::Component> top (getTopLevelComponent());
    juce::MessageManager::callAsync ([top]
    {
        if (auto* component = top.getComponent())
            component->repaint();
    });
}

//==============================================================================
void MivexPluginWindow::paint (juce::Graphics& g)
{
    g.fillAll (windowBackground);
}

} // namespace mivex
