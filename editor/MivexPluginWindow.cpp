// What the panels share: construction and destruction, the set-up sequence, the label groups,
// the timers, the listener callbacks that act through a widget's binding (gestures, lock and
// MIDI-learn messages) and the mouse on the window's background. Each panel's own widgets,
// captions, refresh and callbacks are in its file (MivexPluginWindowSequencer.cpp and the others).
#include "editor/MivexPluginWindow.h"

#include "core/MivexProcessor.h"
#include "editor/MivexEditor.h"
#include "toolkit/SharedData.h"

namespace mivex
{
namespace
{
    const juce::Colour windowBackground (MivexEditor::backgroundColour);
    const juce::Colour darkGrey = juce::Colour (0xff4f4e4d).darker (0.1f);

    // Indexed by LabelColour in colourLabels(), so the order here has to stay that of the
    // enumerators.
    const juce::Colour labelColours[] = {
        juce::Colour (0xffffac5c),   // fxOnColour: "ON" while FX is on
        juce::Colour (0xffc1c1c1),   // fxOffColour: "ON" while FX is off
        juce::Colour (0xff474646),   // unselectedColour: HOST or FREE, not selected
        juce::Colour (0xffd2d2d2),   // actionOffColour: action label, button off
        juce::Colour (0xffffac1c),   // actionOnColour: action label, button on
        juce::Colour (0xffcc5500),   // selectedColour: HOST or FREE, selected
    };

    // The longest parameter name kept in the lock list. updateParameterLockList() writes names cut
    // to this length and applyLockedParameters() compares names cut the same way; with two
    // different limits, long names would no longer match.
    constexpr int parameterNameLength = 50;

    juce::Font boldFont (float height, float horizontalScale)
    {
        return juce::Font (height, juce::Font::bold).withHorizontalScale (horizontalScale);
    }

    juce::Font regularFont (float height, float horizontalScale)
    {
        return juce::Font (height).withHorizontalScale (horizontalScale);
    }

    /** The parameter's position in the processor's list, or -1. */
    int indexOf (juce::AudioProcessor& processor, const juce::AudioProcessorParameter* parameter)
    {
        // The cast only satisfies the array's element type; the pointer is compared, never written
        // through.
        return parameter != nullptr ? processor.getParameters().indexOf (const_cast<juce::AudioProcessorParameter*> (parameter)) : -1;
    }
}

// The order matters: the settings are loaded before the acceleration choice is read, the size is
// set before the overlays copy it, the images are loaded before the widgets are built, and the
// refresh timer starts last, once the widgets it updates are set up.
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
    // The answer runs even when the window closed while the box was open, so a caller has to guard
    // whatever its function captures, and the function must not be empty. JUCE passes 1 for OK and
    // 0 for Cancel.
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

    // The renderer and multisampling have to be set before the context is attached. The window has
    // no parent during construction, so the top-level component it attaches to further down is the
    // window itself.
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

// Everything that could call back into the window, or that refers to the processor's
// look-and-feel, is disconnected here while the members still exist.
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
    // Ends the render callbacks into this object, which is the context's renderer, before any
    // member is destroyed.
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
                // The same order as in the constructor. setUpComponents() fetches the image set
                // again and restarts the lock timer, so the rebuilt widgets get their locks back.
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

void MivexPluginWindow::launchFileChooser (std::unique_ptr<juce::FileChooser> chooser, int browserFlags,
                                           void (MivexPluginWindow::*chosen) (const juce::File&))
{
    // The member keeps the chooser alive while its dialog is open, since launchAsync() returns at
    // once; launching another replaces it. A cancelled dialog still reaches the handler, with an
    // empty File, so each handler has to accept one.
    fileChooser = std::move (chooser);

    juce::Component::SafePointer<MivexPluginWindow> self (this);
    fileChooser->launchAsync (browserFlags, [self, chosen] (const juce::FileChooser& closed)
    {
        if (auto* window = self.getComponent())
        {
            window->repaintWhatTheBoxCovered();
            (window->*chosen) (closed.getResult());
        }
    });
}

//==============================================================================
void MivexPluginWindow::paint (juce::Graphics& g)
{
    // The window is declared opaque, so it has to fill all of its area: JUCE does not draw what
    // lies behind it.
    g.fillAll (windowBackground);
}

//==============================================================================
void MivexPluginWindow::setUpComponents()
{
    // A sync state is 0 or 1, so -1 matches neither, and the next applyRateInterval() sets the
    // knob's range instead of returning early.
    lastSequencerSync = -1;
    lastEchoSync = -1;
    lastOctaveBand = -1;

    // An empty set stands in when there is no shared data or no image set, so the set-up steps can
    // take a reference without checking for null.
    const auto skinSet = processor.sharedData != nullptr ? processor.sharedData->getImages() : nullptr;
    static const vantle::SkinImages noImages;
    const auto& skin = skinSet != nullptr ? *skinSet : noImages;

    setUpStepRows (skin);
    setUpRowActions (skin);
    setUpPatternRow (skin);
    setUpMainPanel (skin);
    setUpPulsePanel (skin);
    setUpNoisePanel (skin);
    setUpLibraryAndFxSwitch (skin);
    setUpOctaveModule (skin);
    setUpEchoSpringAndPhaserModules (skin);
    setUpRoutingStrip (skin);

    setUpListedWidgets();
    // The locks are applied by applyLockedParameters() once the delay has passed, not during the
    // build.
    startTimer (lockTimer, lockDelayMs);

    // A rebuild replaces every label.
    for (auto& group : labelGroups)
        group.clear (true);
    // These point to labels that the clear above has just deleted. They become null before
    // anything can colour through them, and colourLabels() skips null entries.
    copyLabel = pasteLabel = hostLabel = freeLabel = legatoLabel = fxOnLabel = nullptr;
    pulseRandomStepLabel = noiseRandomStepLabel = nullptr;
    // Since -1 is neither on nor off, the first update of each line counts as a change.
    std::fill (std::begin (labelStates), std::end (labelStates), -1);

    createSequencerCaptions();
    createPulseCaptions();
    createNoiseCaptions();
    createEffectsCaptions();
    styleLabels();

    // Has to follow styleLabels(), which gives each label its group's colour; the forced pass then
    // puts the colours that depend on button states on top.
    updateButtonLabelColours (true);
    updatePulseWaveform (true);
    updateNoiseEnvelopeView (true);

    routingWindow.setVisible (true);
    effectsBackground.setVisible (true);
    fxButton.setVisible (true);
    for (auto* label : labelGroups[(int) LabelGroup::fxSwitch])
        label->setVisible (true);

    ++buildCount;
}

void MivexPluginWindow::setUpListedWidgets()
{
    using Style = vantle::VantleKnob::Style;

    for (auto* knob : knobs)
    {
        // The octave selector names its band with the labels around it; the knobs on the other
        // modules show their bubbles there and anchor their menus on the routing strip.
        const bool onOctave = knob == &octaveFrequencyKnob;
        // Three cases follow from the parent. A knob placed directly on the window shows its
        // bubble there. A knob on a module shows its bubble on the module and anchors its menu one
        // level further up. octaveMixKnob is left out on purpose, so it uses the window for its
        // bubble although it sits elsewhere, and octaveFrequencyKnob gets the plain style.
        const bool onModule = knob->getParentComponent() != this && knob != &octaveMixKnob;

        knob->setKnobStyle (onOctave ? Style::plain : Style::valueBubble, onOctave || onModule ? knob->getParentComponent() : this);
        if (onOctave || onModule)
            knob->setMenuTargetIsGrandparent();

        knob->addListeners (this, this);
        knob->setBubblePlacement (2);
        knob->setBubbleOpacity (0.95f);
        knob->setBubbleOffset (0.0f, -5.0f);
        knob->setEditBubbleWidth (70);
        knob->placeLockIcon (0, 6);
        knob->setImageScale (2);
        knob->setLeftHandedMouse (processor.leftHandedMouse);
        knob->setMidiLearnable (true);
    }

    for (auto* button : buttons)
    {
        button->addListeners (this, this);
        button->placeLockIcon (0, 9);
        button->setImageScale (2);
        button->setLeftHandedMouse (processor.leftHandedMouse);
        button->setMidiLearnable (true);
    }

    for (auto* enable : { &octaveEnableButton, &echoEnableButton, &springEnableButton, &phaserEnableButton })
        enable->setMenuTargetIsGrandparent();

    for (auto* box : boxes)
    {
        box->setLeftHandedMouse (processor.leftHandedMouse);
        box->setMidiLearnable (true);
    }
}

// Besides placing the knob, this enters it in the list that setUpListedWidgets(),
// refreshListedWidgets() and closeEditingBubbles() walk. A knob set up without it gets neither
// this window's listeners nor the regular update from its parameter.
void MivexPluginWindow::setUpListedKnob (vantle::VantleKnob& knob, juce::RangedAudioParameter* parameter, const juce::Image& filmstrip,
                                         int frames, int x, int y, juce::Component& parent)
{
    knob.setUp (parameter, filmstrip, frames, x, y);
    parent.addAndMakeVisible (knob);
    knobs.add (&knob);
}

void MivexPluginWindow::setUpListedButton (vantle::VantleButton& button, juce::RangedAudioParameter* parameter, const juce::Image& normal,
                                           const juce::Image& pressed, int x, int y, juce::Component& parent)
{
    parent.addAndMakeVisible (button);
    button.setUp (parameter, normal, pressed, x, y);
    buttons.add (&button);
}

// For buttons that have no parameter. They stay out of the button list, so the refresh does not
// touch them and buttonClicked() is not attached here; the work is done by onClick. A click does
// not flip the toggle state, which stays as code last set it.
void MivexPluginWindow::setUpActionButton (vantle::VantleButton& button, const juce::Image& normal, const juce::Image& pressed,
                                           int x, int y, std::function<void()> onClick)
{
    addAndMakeVisible (button);
    button.setUpUnbound (normal, pressed, x, y, nullptr);
    button.setClickingTogglesState (false);
    button.setImageScale (2);
    button.onClick = std::move (onClick);
}

bool MivexPluginWindow::isOn (const juce::AudioProcessorParameter* parameter)
{
    // getValue() is normalised to 0..1, so a switch counts as on from 0.5 upwards. A missing
    // parameter reads as off.
    return parameter != nullptr && parameter->getValue() >= 0.5f;
}

void MivexPluginWindow::setUpSteppedSlider (CustomSlider& slider, juce::ImageComponent& bar, const juce::Image& barImage,
                                            juce::Rectangle<int> barBounds, juce::Rectangle<int> sliderBounds, int positions,
                                            const juce::Image& thumb, juce::RangedAudioParameter* parameter)
{
    // The bar is only a picture. It is added before the slider so that the slider is drawn over
    // it, and it ignores the mouse so that it cannot take presses.
    bar.setImage (barImage, juce::RectanglePlacement::stretchToFit);
    bar.setBounds (barBounds);
    bar.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (bar);

    addAndMakeVisible (slider);
    slider.setBounds (sliderBounds);
    slider.setThumbImage (thumb);
    slider.setNumPositions (positions);
    slider.setParameter (parameter);
}

// Sets the knob's step size when its sync switch changes, and does nothing on the other ticks.
// lastSync belongs to the caller, one per knob.
void MivexPluginWindow::applyRateInterval (vantle::VantleKnob& knob, const juce::AudioProcessorParameter* sync, int& lastSync,
                                           double syncedInterval)
{
    const int synced = isOn (sync) ? 1 : 0;
    // Leaving before lastSync is stored means that a knob without a parameter gets its range on a
    // later call, once it has one.
    if (synced == lastSync || knob.getParameter() == nullptr)
        return;

    lastSync = synced;
    // Free-running, the interval is one parameter step: 200 steps give 1 / 200 = 0.005. jmax keeps
    // a step count of zero from dividing by zero.
    knob.setKnobRange (0.0, 1.0, synced == 1 ? syncedInterval : 1.0 / juce::jmax (1, knob.getParameter()->getNumSteps()));
}

// Lets the knob show the value being played while random stepping is on, slightly faded to tell it
// from the set value.
void MivexPluginWindow::followRandomStep (vantle::VantleKnob& knob, bool randomStep, double rendered)
{
    knob.setAlpha (randomStep ? 0.8f : 1.0f);
    if (randomStep)
    {
        // Without a notification sliderValueChanged() is not called, so the displayed value is not
        // written back to the parameter. The value label is then updated by hand.
        knob.setValue (rendered, juce::dontSendNotification);
        knob.updateValueLabel();
    }
}

//==============================================================================
VantleLabel* MivexPluginWindow::addLabel (LabelGroup group, const juce::String& text, juce::Rectangle<int> bounds)
{
    // The group owns the label, so the returned pointer is valid only until the next rebuild
    // clears the group. The label has no parent and stays unseen until styleLabels() adds it to
    // one.
    auto* label = labelGroups[(int) group].add (new VantleLabel ({}, text));
    label->setBounds (bounds);
    return label;
}

void MivexPluginWindow::addPanelTitle (const juce::String& text, const juce::Component& frame)
{
    // 37 is half of the title's width of 74, which centres it on the frame: a frame at x = 100,
    // 200 wide, gives x = 163, and the title spans 163 to 237 around the centre at 200.
    addLabel (LabelGroup::titles, text, { frame.getX() + frame.getWidth() / 2 - 37, frame.getY() - 3, 74, 24 });
}

juce::Rectangle<int> MivexPluginWindow::captionBelow (const juce::Component& c, int dx, int dy, int extra, int h)
{
    // dx moves the caption left and extra widens it, so it stays centred when extra is twice dx. A
    // control at x = 50, 40 wide, with dx = 10 and extra = 20 gives x = 40 and width 60; both have
    // their centre at 70.
    return { c.getX() - dx, c.getBottom() + dy, c.getWidth() + extra, h };
}

juce::Rectangle<int> MivexPluginWindow::captionOver (const juce::Component& control, int dy)
{
    return { control.getX(), control.getY() + dy, control.getWidth(), 22 };
}

void MivexPluginWindow::styleLabels()
{
    using G = LabelGroup;
    struct Style { G group; juce::Component* parent; juce::Colour colour; bool takesClicks; };
    // One row for each group: the component its labels are added to, their colour and whether they
    // take clicks. The effect groups go onto their modules, so the bounds given to addLabel() for
    // them are in module coordinates. A group without a row would never be shown.
    const Style styles[] = {
        { G::captions, this, darkGrey, false }, { G::actions, this, darkGrey, false }, { G::trigger, this, darkGrey, true },
        { G::titles, this, darkGrey, false }, { G::fxSwitch, this, juce::Colour (0xffa9afb2), false },
        { G::octave, &routingWindow.moduleFor (EffectSlot::octaveFilter), juce::Colour (0xff2c2b2e), false },
        { G::echo, &routingWindow.moduleFor (EffectSlot::echo), juce::Colour (0xff9c9ea4), false },
        { G::spring, &routingWindow.moduleFor (EffectSlot::spring), juce::Colour (0xff373636), false },
        { G::phaser, &routingWindow.moduleFor (EffectSlot::phaser), juce::Colour (0xffb8b8b8), false },
    };

    for (const auto& style : styles)
    {
        for (auto* label : labelGroups[(int) style.group])
        {
            const auto text = label->getText();
            juce::Font font = boldFont (12.5f, 1.0f);

            // Some fonts depend on the caption's text, so rewording "COPY", "PASTE", "FX",
            // "FREQUENCY" or "MIX" also changes its font unless the comparison here changes with
            // it. Echo, spring and phaser keep the default set above.
            switch (style.group)
            {
                case G::captions: font = boldFont (13.5f, 0.95f); break;
                case G::actions:  font = text == "COPY" || text == "PASTE" ? regularFont (11.5f, 0.95f) : boldFont (12.5f, 0.95f); break;
                case G::trigger:  font = boldFont (11.5f, 0.95f); break;
                case G::titles:   font = boldFont (15.0f, 0.95f); break;
                case G::fxSwitch: font = text == "FX" ? boldFont (14.0f, 1.0f) : regularFont (12.5f, 1.0f); break;
                case G::octave:   font = text == "FREQUENCY" ? boldFont (11.0f, 1.0f) : text == "MIX" ? boldFont (10.0f, 1.0f) : boldFont (12.5f, 1.0f); break;
                case G::echo: case G::spring: case G::phaser: break;
            }

            style.parent->addAndMakeVisible (label);
            label->setJustificationType (style.group == G::trigger ? juce::Justification::centredLeft : juce::Justification::centred);
            label->setFont (font);
            label->setColour (juce::Label::textColourId, style.colour);
            label->setInterceptsMouseClicks (style.takesClicks, false);
        }
    }
}

bool MivexPluginWindow::lineActs (LabelLine line, bool on, bool force)
{
    // The stored state changes only when the method returns true. After a build, "off" compares 0
    // with -1, stores 0 and acts; the same call at the next tick finds 0 and does nothing. Force
    // acts regardless, as new labels need when the state has not changed.
    const int state = on ? 1 : 0;
    if (! force && state == labelStates[line])
        return false;

    labelStates[line] = state;
    return true;
}

void MivexPluginWindow::colourLabels (std::initializer_list<juce::Label*> labels, LabelColour colour)
{
    for (auto* label : labels)
        if (label != nullptr)
            label->setColour (juce::Label::textColourId, labelColours[colour]);
}

void MivexPluginWindow::recolour (LabelLine line, bool on, std::initializer_list<juce::Label*> labels, LabelColour off,
                                  LabelColour onColour, bool force)
{
    // The refresh calls this on every tick, so labels are touched only when their line changes or
    // the call is forced.
    if (lineActs (line, on, force))
        colourLabels (labels, on ? onColour : off);
}

void MivexPluginWindow::updateButtonLabelColours (bool force)
{
    updateSequencerLabelColours (force);
    updatePulseLabelColours (force);
    updateNoiseLabelColours (force);
    updateEffectsLabelColours (force);
}

//==============================================================================
void MivexPluginWindow::timerCallback (int timerId)
{
    if (timerId == refreshTimer)
        refreshFromProcessor();
    else if (timerId == lockTimer)
        applyLockedParameters();
}

void MivexPluginWindow::refreshFromProcessor()
{
    // Comes first because it puts each parameter's own value on its knob. Whatever a panel shows
    // in its place, as followRandomStep() does, has to be set afterwards or it would be
    // overwritten within the same tick.
    refreshListedWidgets();
    refreshSequencer();
    refreshPulse();
    refreshNoise();
    updateButtonLabelColours (false);
    refreshEffects();
    refreshLearnedControllers();
    refreshTopBar();
}

void MivexPluginWindow::refreshListedWidgets()
{
    for (auto* knob : knobs)
        knob->updateFromParameter();
    for (auto* button : buttons)
        button->updateFromParameter();
    for (auto* box : boxes)
        box->updateFromParameter (false);
}

void MivexPluginWindow::refreshLearnedControllers()
{
    // Taken with an exchange: a controller learned on the audio thread while this runs raises the
    // flag again and is shown at the next tick, rather than being cleared unseen.
    if (! processor.midiLearn.changed.exchange (false))
        return;

    forEachBinding (false, [this] (vantle::ParameterBinding& binding, vantle::ParameterWidgetState&)
    {
        if (auto* parameter = binding.getParameter())
        {
            // A parameter that is not in the processor's list is shown with -1, the value for no
            // controller, and the look-up is not made with a negative index.
            const int index = indexOf (processor, parameter);
            binding.showLearnedController (index >= 0 ? processor.midiLearn.controllerForParameter (index) : -1);
        }
    });
}

void MivexPluginWindow::applyLockedParameters()
{
    // The locks of the host state or the preset, shown once the panels are built; this only adds locks.
    const auto& locked = processor.lockedParameterNames;

    forEachBinding (true, [&locked] (vantle::ParameterBinding& binding, vantle::ParameterWidgetState&)
    {
        // Locks are matched by parameter name, cut to the same length as when the list was
        // written. Widgets without a parameter are passed over.
        if (auto* parameter = binding.getParameter(); parameter != nullptr && locked.contains (parameter->getName (parameterNameLength)))
            binding.setLocked (true);
    });

    // One pass for each start of the timer; a rebuild starts it again.
    stopTimer (lockTimer);
}

//==============================================================================
void MivexPluginWindow::sliderDragStarted (juce::Slider* slider)
{
    // The gesture opened here is closed by sliderDragEnded(), so the values that
    // sliderValueChanged() sets during the drag fall between the two. Sliders of other kinds fail
    // the cast and are ignored.
    if (auto* knob = dynamic_cast<vantle::VantleKnob*> (slider))
        knob->getBinding().beginGesture();
}

void MivexPluginWindow::sliderDragEnded (juce::Slider* slider)
{
    if (auto* knob = dynamic_cast<vantle::VantleKnob*> (slider))
        knob->getBinding().endGesture();
}

void MivexPluginWindow::sliderValueChanged (juce::Slider* slider)
{
    auto* knob = dynamic_cast<vantle::VantleKnob*> (slider);
    if (knob == nullptr || knob->getParameter() == nullptr)
        return;

    knob->getBinding().setValue ((float) knob->getValue());

    // This knob has the plain style without a value bubble, so the labels around it show the
    // chosen band and have to follow the value at once.
    if (knob == &octaveFrequencyKnob)
        updateOctaveBandLabels();
}

void MivexPluginWindow::buttonClicked (juce::Button* button)
{
    // A click is a complete change with no drag around it, so the value is sent together with its
    // own gesture. A button that toggles on a click has already flipped when JUCE calls its
    // listeners, so the state read here is the new one.
    if (auto* vantleButton = dynamic_cast<vantle::VantleButton*> (button))
        vantleButton->getBinding().setValueWithGesture (vantleButton->getToggleState() ? 1.0f : 0.0f);
}

// The messages do not say which widget sent them. The handler finds it by going through the
// bindings and reading the marks in each widget's state, so a widget has to set its mark before
// its message arrives.
void MivexPluginWindow::actionListenerCallback (const juce::String& message)
{
    using namespace vantle::WidgetActions;
    using Binding = vantle::ParameterBinding;
    using State = vantle::ParameterWidgetState;

    if (message == lockParameterUpdate)
    {
        updateParameterLockList();
    }
    else if (message == lockParameterAll || message == unlockParameterAll)
    {
        const bool lock = message == lockParameterAll;
        // Changes the widgets first; the list below is rebuilt from their states and would
        // otherwise record the old ones.
        forEachBinding (true, [lock] (Binding& binding, State&) { binding.setLocked (lock); });
        updateParameterLockList();
    }
    else if (message == midiLearning)
    {
        // With several learning widgets the last one wins.
        int learning = -1;
        forEachBinding (true, [this, &learning] (Binding& binding, State& state)
        {
            if (state.midiLearnState == State::learning)
                learning = indexOf (processor, binding.getParameter());
        });
        // Stores -1 when no widget is learning, the same value that cancelling stores. The index
        // is atomic because the audio thread takes part in learning.
        processor.midiLearn.learningIndex.store (learning);
    }
    else if (message == midiLearnCancel)
    {
        processor.midiLearn.learningIndex.store (-1);
    }
    else if (message == removeMidiLearned)
    {
        forEachBinding (true, [this] (Binding& binding, State& state)
        {
            if (! state.removeLearnedMark)
                return;

            if (auto* parameter = binding.getParameter())
                processor.midiLearn.remove (*parameter);

            // Cleared even when the widget has no parameter: a mark left standing would make the
            // next removal message act on this widget again. Setting the controller to -1 also
            // updates the widget's state without waiting for a refresh.
            state.removeLearnedMark = false;
            state.learnedController = -1;
        });
    }
}

void MivexPluginWindow::updateParameterLockList()
{
    auto& names = processor.lockedParameterNames;
    // The list is rebuilt from the widgets rather than edited, so an unlocked parameter drops out
    // by not being added again.
    names.clear();

    forEachBinding (true, [&names] (vantle::ParameterBinding& binding, vantle::ParameterWidgetState& state)
    {
        if (state.locked && binding.getParameter() != nullptr)
            names.add (binding.getParameter()->getName (parameterNameLength));
    });

    // The same list as one text: locked parameters named A and B give "A|B", and no locks give an
    // empty text.
    processor.lockedParameterText = names.joinIntoString ("|");
}

//==============================================================================
void MivexPluginWindow::mouseDown (const juce::MouseEvent& event)
{
    // Presses on the controls that take clicks never reach the window; those on the step buttons
    // and the library picture, which take none, do.
    if (event.eventComponent != this)
        return;

    paintStepOnPress (event.getPosition());
    countLibraryPress (event.getPosition());
    closeEditingBubbles();
}

void MivexPluginWindow::mouseDrag (const juce::MouseEvent& event)
{
    // The check made on the press is repeated, because the window also hears drags that belong to
    // other components.
    if (event.eventComponent == this)
        paintStepOnDrag (event.getPosition());
}

void MivexPluginWindow::mouseUp (const juce::MouseEvent&)
{
    // Forgets the last painted step on every release, whichever component it came from, so the
    // next press starts a new stroke.
    lastPaintedStep = nullptr;
}

void MivexPluginWindow::closeEditingBubbles()
{
    // A press on the background closes any value-editing bubble shortly after.
    for (auto* knob : knobs)
        if (auto* bubble = knob->getEditingBubble(); bubble != nullptr && bubble->isVisible())
            juce::Timer::callAfterDelay (100, [safe = juce::Component::SafePointer<juce::Component> (bubble)]
            {
                // The bubble may be deleted during the 100 ms, for example when the editor closes;
                // the safe pointer is then null and nothing happens.
                if (auto* b = safe.getComponent())
                    b->setVisible (false);
            });
}

} // namespace mivex
