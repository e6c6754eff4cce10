#pragma once

#include "core/vantle/PluginSettings.h"
#include "editor/AboutWindow.h"
#include "editor/FolderOpener.h"
#include "editor/RoutingWindow.h"
#include "editor/widgets/CustomSlider.h"
#include "editor/widgets/ProductDrawings.h"
#include "editor/widgets/VerticalDragLine.h"
#include "editor/widgets/WaveformComponent.h"
#include "news/NotificationWindow.h"
#include "news/VantleTopNotificationAmount.h"
#include "toolkit/ComboboxSubmenu.h"
#include "toolkit/LoadingOverlay.h"
#include "toolkit/RoundedBox.h"
#include "toolkit/SkinImages.h"
#include "toolkit/VantleBox.h"
#include "toolkit/VantleButton.h"
#include "toolkit/VantleKnob.h"
#include "toolkit/VantleLabel.h"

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

    /** How many times the panels were built (the constructor's build counts). */
    int getBuildCount() const noexcept { return buildCount; }

    /** True from a brightness or contrast change until its rebuild. */
    bool isReRendering() const noexcept { return loadingOverlay.isVisible(); }

    juce::OpenGLContext& getOpenGLContext() noexcept { return openGLContext; }

    /** The sequencer panel's Enable pad, bound to "Sequencer Enable". */
    juce::Button& getSequencerEnableButton() noexcept { return sequencerEnableButton; }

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

    //==============================================================================
    // The panels, a file each: ...TopBar.cpp, ...Sequencer.cpp (the step rows and MAIN),
    // ...Pulse.cpp, ...Noise.cpp, ...Effects.cpp (the FX switch, the modules, the library
    // picture), ...Options.cpp; what they share is in MivexPluginWindow.cpp.
    static constexpr int numSteps = 16, numPatternLights = 8, numOctaveBands = 10;

    void fillBankBox();
    void showLogoMenu();
    void showNotifications();
    void savePreset();
    void presetSaveChosen (const juce::File& chosen);
    void confirmDeletePreset();
    void deletePresetConfirmed (int result);
    /** Draws the editor again once a box or a file chooser over it has closed. */
    void repaintWhatTheBoxCovered();
    void randomizeParameters();
    void updateParameterLockList();
    vantle::VantleButton* stepButtonAt (juce::Point<int> point);

    void updateButtonLabelColours (bool force);
    void updatePulseWaveform (bool force);
    void updateNoiseEnvelopeView (bool force);
    void updateOctaveBandLabels();

    /** The file a save offers: the loaded preset, unless it is one of the product's own. */
    juce::File proposedPresetFile() const;

    /** Asks an OK/Cancel question (title, question, answer: 0 is Cancel); tests answer it. */
    std::function<void (const juce::String& title, const juce::String& question, std::function<void (int)> answer)> askUser;

    // The widgets, as the window lists them for lock, MIDI learn and refresh.
    const juce::Array<vantle::VantleKnob*>& getKnobs() const noexcept { return knobs; }
    const juce::Array<vantle::VantleButton*>& getButtons() const noexcept { return buttons; }
    const juce::Array<vantle::VantleBox*>& getBoxes() const noexcept { return boxes; }
    vantle::VantleButton& pulseStep (int i) noexcept { return pulseSteps[i]; }
    vantle::VantleButton& noiseStep (int i) noexcept { return noiseSteps[i]; }
    vantle::VantleButton& stepLight (int i) noexcept { return stepLights[i]; }
    vantle::VantleBox& getBankBox() noexcept { return bankBox; }
    vantle::ComboboxSubmenu& getPresetBrowser() noexcept { return presetBrowser; }
    VerticalDragLine& getPulseStartLine() noexcept { return pulseStartLine; }
    const WaveformComponent& getPulseWaveform() const noexcept { return pulseWaveform; }
    const WaveformComponent& getEnvelopeView() const noexcept { return envelopeView; }
    RoutingWindow& getRoutingWindow() noexcept { return routingWindow; }
    AboutWindow& getAboutWindow() noexcept { return aboutWindow; }
    vantle::NotificationWindow& getNotificationWindow() noexcept { return notificationWindow; }
    vantle::VantleTopNotificationAmount& getUnreadBadge() noexcept { return unreadBadge; }
    juce::Label& octaveBandLabel (int i) noexcept { return octaveBandLabels[i]; }
    vantle::VantleKnob& getOctaveFrequencyKnob() noexcept { return octaveFrequencyKnob; }

    /** Tells the user of a result in a message box (title, text); tests put a recorder here. */
    std::function<void (const juce::String& title, const juce::String& text)> tellUser;

    /** Shows the banks folder in the file browser; tests give it a recording launcher. */
    FolderOpener folderOpener;

private:
    /** The left-handed mouse flag into every knob and button. */
    void applyLeftHandedMouse();

    /** Shows a file chooser over the editor; once it closes, the editor is drawn again and chosen
        gets its result (an empty file when cancelled), while the window still exists. */
    void launchFileChooser (std::unique_ptr<juce::FileChooser> chooser, int browserFlags, void (MivexPluginWindow::*chosen) (const juce::File&));

    std::unique_ptr<juce::FileChooser> fileChooser;

    // Overlays and top bar.
    juce::ImageComponent backgroundPicture;
    juce::PopupMenu logoMenu, optionsMenu;
    juce::Image windowButtonImages[16];
    juce::Label productLabel;
    std::unique_ptr<juce::Drawable> logoDrawable;

    MivexProcessor& processor;
    MivexEditor& editor;

    juce::OpenGLContext openGLContext;
    vantle::PluginSettings settings;
    juce::Random random;

    int buildCount = 0;

    //==============================================================================
    // The label groups of setUpComponents, each with its parent, font and colour.
    enum class LabelGroup { captions, actions, trigger, titles, fxSwitch, octave, echo, spring, phaser };

    // The lines of updateButtonLabelColours, each remembering the state its labels show.
    enum LabelLine { copyLine, pasteLine, triggerLine, pendulumLine, playLine, legatoLine, pulseCycleLine,
                     noiseCycleLine, pulseRndLine, noiseRndLine, pulseClearLine, noiseClearLine, pulseInvertLine,
                     noiseInvertLine, pulseRandomStepLine, noiseRandomStepLine, fxLine, numLabelLines };

    // The label colour table (index: what it colours).
    enum LabelColour { fxOnColour, fxOffColour, unselectedColour, actionOffColour, actionOnColour, selectedColour };

    // Shared (MivexPluginWindow.cpp).
    /** A knob set up with its parameter, added to its parent and to the knob list. */
    void setUpListedKnob (vantle::VantleKnob& knob, juce::RangedAudioParameter* parameter, const juce::Image& filmstrip,
                          int frames, int x, int y, juce::Component& parent);
    /** A button added to its parent, set up with its parameter and added to the button list. */
    void setUpListedButton (vantle::VantleButton& button, juce::RangedAudioParameter* parameter, const juce::Image& normal,
                            const juce::Image& pressed, int x, int y, juce::Component& parent);
    /** An unbound button of the window that does not toggle: its click is an action. */
    void setUpActionButton (vantle::VantleButton& button, const juce::Image& normal, const juce::Image& pressed, int x, int y,
                            std::function<void()> onClick);
    void setUpListedWidgets();

    VantleLabel* addLabel (LabelGroup group, const juce::String& text, juce::Rectangle<int> bounds);
    /** A panel's title, centred on the top edge of its frame. */
    void addPanelTitle (const juce::String& text, const juce::Component& frame);
    /** A caption under a control: dx left of it, dy below its bottom, extra wider than it. */
    static juce::Rectangle<int> captionBelow (const juce::Component& c, int dx, int dy, int extra, int h);
    /** A label on a control (a button, or over a slider with dy < 0): its x and width, dy below
        its top, 22 high. */
    static juce::Rectangle<int> captionOver (const juce::Component& control, int dy);
    void styleLabels();

    /** A switch parameter is on from 0.5. */
    static bool isOn (const juce::AudioProcessorParameter* parameter);

    /** A stepped slider on its bar picture, bound to its choice parameter. */
    void setUpSteppedSlider (CustomSlider& slider, juce::ImageComponent& bar, const juce::Image& barImage, juce::Rectangle<int> barBounds,
                             juce::Rectangle<int> sliderBounds, int positions, const juce::Image& thumb, juce::RangedAudioParameter* parameter);

    /** A rate knob's steps follow its sync switch: the synced interval while on, the parameter's
        own steps while off; set only when the switch changed since lastSync. */
    static void applyRateInterval (vantle::VantleKnob& knob, const juce::AudioProcessorParameter* sync, int& lastSync, double syncedInterval);

    /** While its lane's Random Step is on, a knob is dimmed and shows the value the render draws
        (rendered), without writing it to the parameter. */
    static void followRandomStep (vantle::VantleKnob& knob, bool randomStep, double rendered);

    /** One line of the label colours: true, with the state remembered, when it is to act (the
        state changed, or force). */
    bool lineActs (LabelLine line, bool on, bool force);
    void colourLabels (std::initializer_list<juce::Label*> labels, LabelColour colour);
    /** A line whose labels take one colour while off and another while on. */
    void recolour (LabelLine line, bool on, std::initializer_list<juce::Label*> labels, LabelColour off, LabelColour onColour, bool force);
    void refreshListedWidgets();
    void refreshLearnedControllers();
    void applyLockedParameters();
    void closeEditingBubbles();

    /** fn on the binding of every knob, then button, then box of the lists (and, withLine, then
        the Pulse Start line's): the walks of the lock and learn handling. */
    template <typename Fn>
    void forEachBinding (bool withLine, Fn&& fn)
    {
        for (auto* knob : knobs)
            fn (knob->getBinding(), knob->state);
        for (auto* button : buttons)
            fn (button->getBinding(), button->state);
        for (auto* box : boxes)
            fn (box->getBinding(), box->state);
        if (withLine)
            fn (pulseStartLine.getBinding(), pulseStartLine.state);
    }

    // Top bar.
    void setUpTopButton (vantle::VantleButton& button, int imagePair, int x, int y, const char* name, std::function<void()> onClick);
    void buildBackgroundAndLogo();
    void buildPresetArea();
    void buildNotificationsOptionsAndBypass();
    void buildLogoMenu();
    void refreshTopBar();

    // Sequencer rows and MAIN.
    void setUpStepRows (const vantle::SkinImages& skin);
    void setUpRowActions (const vantle::SkinImages& skin);
    void setUpPatternRow (const vantle::SkinImages& skin);
    void setUpMainPanel (const vantle::SkinImages& skin);
    void createSequencerCaptions();
    void refreshSequencer();
    void applySequencerRateInterval();
    void updateSequencerLabelColours (bool force);
    void paintStepOnPress (juce::Point<int> position);
    void paintStepOnDrag (juce::Point<int> position);

    // PULSE.
    void setUpPulsePanel (const vantle::SkinImages& skin);
    void setUpPulseWaveform (const vantle::SkinImages& skin);
    void createPulseCaptions();
    void refreshPulse();
    void updatePulseLabelColours (bool force);

    // NOISE.
    void setUpNoisePanel (const vantle::SkinImages& skin);
    void createNoiseCaptions();
    void refreshNoise();
    void updateNoiseLabelColours (bool force);

    // Effects.
    void setUpLibraryAndFxSwitch (const vantle::SkinImages& skin);
    void setUpOctaveModule (const vantle::SkinImages& skin);
    void setUpEchoSpringAndPhaserModules (const vantle::SkinImages& skin);
    void setUpRoutingStrip (const vantle::SkinImages& skin);
    void createEffectsCaptions();
    void refreshEffects();
    bool anyEffectOn() const;
    void applyEchoRateInterval();
    void updateEffectsLabelColours (bool force);
    void countLibraryPress (juce::Point<int> position);

    AboutWindow aboutWindow;
    vantle::NotificationWindow notificationWindow;
    vantle::LoadingOverlay loadingOverlay;
    vantle::VantleTopNotificationAmount unreadBadge;

    vantle::VantleTopBox presetPanel, rightPanel;
    vantle::ComboboxSubmenu presetBrowser;
    vantle::VantleButton logoButton, previousButton, nextButton, saveButton, deleteButton, randomizerButton,
                         notificationsButton, optionsButton, bypassButton;

    juce::Array<vantle::VantleKnob*> knobs;       // every knob bound to a parameter, in set-up order
    juce::Array<vantle::VantleButton*> buttons;   // buttons that take part in lock, learn and refresh
    juce::Array<vantle::VantleBox*> boxes;        // the bank box

    // Sequencer rows and MAIN.
    juce::ImageComponent lengthBar, patternBar;
    CustomSlider lengthSlider, patternSlider;
    vantle::VantleButton stepLights[numSteps], pulseSteps[numSteps], noiseSteps[numSteps], patternLights[numPatternLights];
    vantle::VantleButton pulseRandomCycleButton, noiseRandomCycleButton;
    vantle::VantleButton pulseRowButtons[3], noiseRowButtons[3];     // RND, INVERT, CLEAR
    vantle::VantleButton copyButton, pasteButton;
    ButtonBox rowBackgrounds[2], enableBackground, pendulumBackground, pulseRandomStepBackground, noiseButtonsBackground;
    RoundedFrame mainFrame, pulseFrame, noiseFrame;
    vantle::VantleButton sequencerEnableButton, sequencerTriggerButton, sequencerPendulumButton, sequencerSyncButton;
    vantle::VantleKnob sequencerRateKnob, sequencerVolumeKnob;
    PendulumIcon pendulumIcon;
    PlayIcon playIcon;
    vantle::VantleButton* lastPaintedStep = nullptr;
    int lastLengthIndex = -1;
    int lastSequencerSync = -1;

    // PULSE and NOISE.
    vantle::RoundedBox bankBoxBackground;
    vantle::VantleBox bankBox;
    bool bankListPending = false;
    juce::Image rescanImages[2];
    vantle::VantleButton rescanButton;
    vantle::VantleKnob pulseVolumeKnob, pulsePitchKnob, pulseXFadeKnob;
    vantle::VantleButton pulseRandomStepButton, noiseRandomStepButton, noiseLegatoButton;
    Link pulseLink, noiseLink;
    juce::ImageComponent pulseWaveformFrame, envelopeFrame;
    WaveformComponent pulseWaveform, envelopeView;
    VerticalDragLine pulseStartLine;
    vantle::VantleKnob noiseVolumeKnob, noiseClockKnob, noiseToneKnob, noiseAttackKnob, noiseDecayKnob, noiseShapeKnob;
    float lastPulseCrossfade = -1.0f;
    int lastPulseBank = 0;
    float lastAttack = -1.0f, lastDecay = -1.0f, lastShape = -1.0f;

    // Effects.
    juce::ImageComponent libraryPicture, effectsBackground;
    int libraryClicks = 0;
    vantle::VantleButton fxButton;
    RoutingWindow routingWindow { processor };
    vantle::VantleButton octaveEnableButton, echoEnableButton, springEnableButton, phaserEnableButton, echoSyncButton;
    vantle::VantleKnob octaveFrequencyKnob, octaveMixKnob, echoRateKnob, echoFeedbackKnob, echoMixKnob,
                       springPreDelayKnob, springToneKnob, springMixKnob, phaserRateKnob, phaserFeedbackKnob, phaserMixKnob;
    VantleLabel octaveBandLabels[numOctaveBands];
    int lastOctaveBand = -1;
    int lastEchoSync = -1;

    // Labels, groups A to I, and those the refresh recolours.
    juce::OwnedArray<VantleLabel> labelGroups[9];
    VantleLabel* copyLabel = nullptr;
    VantleLabel* pasteLabel = nullptr;
    VantleLabel* hostLabel = nullptr;
    VantleLabel* freeLabel = nullptr;
    VantleLabel* legatoLabel = nullptr;
    VantleLabel* fxOnLabel = nullptr;
    VantleLabel* pulseRandomStepLabel = nullptr;
    VantleLabel* noiseRandomStepLabel = nullptr;
    VantleLabel* pulseCycleLabels[2] {};
    VantleLabel* noiseCycleLabels[2] {};
    VantleLabel* pulseRowLabels[3] {};
    VantleLabel* noiseRowLabels[3] {};
    int labelStates[numLabelLines];

    JUCE_DECLARE_WEAK_REFERENCEABLE (MivexPluginWindow)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MivexPluginWindow)
};

} // namespace mivex
