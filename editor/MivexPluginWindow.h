#pragma once

#include "core/vantle/PluginSettings.h"
#include "editor/FolderOpener.h"
#include "toolkit/LoadingOverlay.h"
#include "toolkit/VantleButton.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <juce_opengl/juce_opengl.h>

#include <memory>

namespace mivex
{

class MivexProcessor;
class MivexEditor;

/** The editor's content: every visible part of the user interface, laid out in a fixed design
    space of 1030 x 610 points (the editor scales it as a whole). It is the listener of all its
    controls and polls the processor on a timer instead of listening to the parameters.
    Message thread only, except where a member says otherwise. */
class MivexPluginWindow : public juce::Component,
                          public juce::Slider::Listener,
                          public juce::ChangeListener,
                          public juce::Button::Listener,
                          public juce::ActionListener,
                          public juce::MultiTimer,
                          public juce::OpenGLRenderer,
                          public juce::ComboBox::Listener
{
public:
    static constexpr int width = 1030;
    static constexpr int height = 610;

    /** Timer ids: the parameter refresh, and the one-shot that applies the parameter locks. */
    static constexpr int refreshTimer = 0;
    static constexpr int lockTimer = 1;
    static constexpr int lockDelayMs = 1000;

    MivexPluginWindow (MivexProcessor& processor, MivexEditor& editor);
    ~MivexPluginWindow() override;

    //==============================================================================
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragStarted (juce::Slider* slider) override;
    void sliderDragEnded (juce::Slider* slider) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void buttonClicked (juce::Button* button) override;
    void actionListenerCallback (const juce::String& message) override;
    void comboBoxChanged (juce::ComboBox* box) override;

    void timerCallback (int timerId) override;

    void newOpenGLContextCreated() override {}
    void renderOpenGL() override {}
    void openGLContextClosing() override {}

    //==============================================================================
    /** Builds, places, styles and binds every panel widget; again after each skin re-render. */
    void setUpComponents();

    /** The top bar; empties the widget lists that setUpComponents refills. */
    void buildTopBar();

    void buildOptionsMenu();

    /** Decodes the window's own images (those not re-rendered for brightness or contrast). */
    void loadImages();

    /** Re-renders the skin for the processor's brightness and contrast, then rebuilds the panels.
        Closing the editor before the re-render ends is safe: the rebuild is then dropped. */
    void applyBrightnessContrast();

    /** Copies the parameter values into the widgets without notification. */
    void refreshFromProcessor();

    /** True from a brightness or contrast change until its rebuild. */
    bool isReRendering() const noexcept { return loadingOverlay.isVisible(); }

    /** How many times the panels were built (the constructor's build counts). */
    int getBuildCount() const noexcept { return buildCount; }

    juce::OpenGLContext& getOpenGLContext() noexcept { return openGLContext; }

    /** The sequencer panel's Enable pad, bound to "Sequencer Enable". */
    vantle::VantleButton& getSequencerEnableButton() noexcept { return sequencerEnableButton; }

    //==============================================================================
    // The options menu and the actions it shares with the panels (MivexPluginWindowOptions.cpp).
    void showOptionsMenu();
    const juce::PopupMenu& getOptionsMenu() const noexcept { return optionsMenu; }

    /** Starts a sample-bank rescan; the bank box is refilled once the processor has its result. */
    void startBankRescan();
    bool isBankListPending() const noexcept { return bankListPending; }

    void openBanksFolder();
    void chooseCustomBanksFolder();
    void customBanksFolderChosen (const juce::File& folder);
    void resetBanksFolder();
    void togglePulseFadeout();
    void toggleLeftHandedMouse();
    void toggleGpuDrawing();
    void setWindowScale (double scale);

    /** Tells the user of a result in a message box (title, text); tests put a recorder here. */
    std::function<void (const juce::String& title, const juce::String& text)> tellUser;

    /** Shows the banks folder in the file browser; tests give it a recording launcher. */
    FolderOpener folderOpener;

private:
    /** The left-handed mouse flag into every knob and button. */
    void applyLeftHandedMouse();

    std::unique_ptr<juce::FileChooser> fileChooser;

    /** The parameter a control of the window is bound to, null for controls without one. */
    juce::RangedAudioParameter* parameterOf (const juce::Component* control) const;

    /** The rebuild after a re-render, on the message thread. */
    void finishReRender();

    // Overlays and top bar.
    vantle::LoadingOverlay loadingOverlay;
    juce::ImageComponent backgroundPicture;
    juce::PopupMenu logoMenu, optionsMenu;
    juce::Image windowButtonImages[16];
    juce::Label productLabel;
    std::unique_ptr<juce::Drawable> logoDrawable;

    // Sequencer panel.
    int lastLengthIndex = -1;
    juce::Image rescanImages[2];
    vantle::VantleButton sequencerEnableButton;
    int lastSequencerSync = -1;

    // Effects panel.
    int lastOctaveBand = -1;
    int lastEchoSync = -1;

    bool bankListPending = false;

    MivexProcessor& processor;
    MivexEditor& editor;

    juce::OpenGLContext openGLContext;
    vantle::PluginSettings settings;
    juce::Random random;

    int buildCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MivexPluginWindow)
};

} // namespace mivex
