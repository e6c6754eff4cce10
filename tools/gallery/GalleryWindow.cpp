/*
 * Builds one fixed-size window content in the GalleryContent constructor and then keeps its
 * widgets and the processor's parameters in step. User changes travel from a widget through a
 * listener or lambda to setValueNotifyingHost; changes from elsewhere come back through
 * timerCallback, which polls the parameters and sets the widgets. The add helpers create each
 * knob, button or caption, place it and store it in an owning vector, so the component tree itself
 * holds only plain pointers. Child order is also drawing order, so panels and pictures are added
 * before the controls that sit on them. The two describe methods print the resulting layout and
 * parameter values as text lines.
 */
#include "tools/gallery/GalleryWindow.h"

#include "toolkit/ToolkitArt.h"

namespace mivex::gallery
{
namespace
{
    const juce::Colour captionInk (0xff202020), lightInk (0xffd2d2d2);

    // Turns the normalised value into a zero-based position by taking off the range start. In a
    // range of 1 to 16, a value of 1.0 converts to 16 and gives position 15.
    float choiceIndex (const juce::RangedAudioParameter& p)
    {
        const auto& range = p.getNormalisableRange();
        return range.convertFrom0to1 (p.getValue()) - range.start;
    }

    // The inverse of choiceIndex: adds the range start, snaps to a legal value and normalises.
    // With a linear range of 1 to 16, index 3 becomes 4 and is sent as 3/15 = 0.2. The begin and
    // end calls let a host record the change as one complete gesture.
    void setChoiceIndex (juce::RangedAudioParameter& p, int index)
    {
        const auto& range = p.getNormalisableRange();
        p.beginChangeGesture();
        p.setValueNotifyingHost (range.convertTo0to1 (range.snapToLegalValue (range.start + (float) index)));
        p.endChangeGesture();
    }

    /** A routing-window module: the pedal picture with its controls as children. */
    struct ModuleFrame : juce::Component
    {
        // The picture is the first child, so controls added later are drawn in front of it. It
        // ignores the mouse so that it does not take clicks meant for the module.
        explicit ModuleFrame (const juce::Image& picture)
        {
            image.setImage (picture, juce::RectanglePlacement::stretchToFit);
            image.setInterceptsMouseClicks (false, false);
            addAndMakeVisible (image);
        }
        void resized() override { image.setBounds (getLocalBounds()); }
        juce::ImageComponent image;
    };
}

// The header declares store before skin, so store is ready when skin is fetched from it. The skin
// is fetched only here, which is why a newly rendered one is shown by building a new
// GalleryContent.
GalleryContent::GalleryContent (MivexProcessor& p)
    : processor (p), store (vantle::SharedData::getInstance()), skin (store->getImages())
{
    // The size must be set before getLocalBounds is used for the background and the overlay. There
    // is no resized override, so the positions given below are final pixel positions for this
    // size.
    setSize (1030, 610);
    // The look-and-feel belongs to the processor, so the processor has to outlive this component;
    // the destructor detaches it again.
    setLookAndFeel (processor.lookAndFeel.get());

    background.setImage (skin->backgroundImage, juce::RectanglePlacement::stretchToFit);
    background.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (background);
    background.setBounds (getLocalBounds());

    // Takes ownership of a raw pointer: the component goes into decorations, while the parent only
    // refers to it. Without a parent argument it becomes a child of the gallery itself. Callers
    // pass freshly allocated objects and must not delete them.
    auto decorate = [this] (juce::Component* c, juce::Rectangle<int> bounds, juce::Component* parent = nullptr) -> juce::Component&
    {
        decorations.emplace_back (c);
        (parent != nullptr ? parent : this)->addAndMakeVisible (c);
        c->setBounds (bounds);
        return *c;
    };
    auto picture = [&] (const juce::Image& image, juce::Rectangle<int> bounds, juce::Component* parent = nullptr)
    {
        auto* c = new juce::ImageComponent();
        c->setImage (image, juce::RectanglePlacement::stretchToFit);
        c->setInterceptsMouseClicks (false, false);
        decorate (c, bounds, parent);
    };

    //==== Top bar: logo, product name, preset area, notifications, options, bypass.
    if (auto logo = vantle::ToolkitArt::loadDrawable ("logo.svg", juce::Colour (0xffd2d2d2)))
    {
        // The logo is placed by a transform into a 35 by 35 square, so it bypasses decorate, which
        // would set bounds instead. It still ends up in decorations for ownership.
        logo->setTransformToFit ({ 5.0f, 5.0f, 35.0f, 35.0f }, juce::RectanglePlacement::centred);
        decorations.emplace_back (logo.release());
        addAndMakeVisible (*decorations.back());
    }
    auto& product = addCaption ("MIVEX", { 45, 0, 150, 46 }, true);
    product.setName ("pluginName");
    product.setJustificationType (juce::Justification::centredLeft);

    auto* presetPanel = new vantle::VantleTopBox();
    presetPanel->setColours (juce::Colour (0xff0a0a0b), juce::Colour (0xff333535).withAlpha (0.7f), juce::Colour (0xff232323));
    decorate (presetPanel, { 353, 8, 322, 29 });
    auto* rightPanel = new vantle::VantleTopBox();
    rightPanel->setColours (juce::Colour (0xff0a0a0b), juce::Colour (0xff333535).withAlpha (0.7f), juce::Colour (0xff232323));
    decorate (rightPanel, { 917, 8, 92, 29 });

    // Returns one image per call, chosen by the flag: "bypass" with true loads
    // "bypassPressed.png", with false "bypassNormal.png". The joined string is a temporary that
    // lives until loadImage returns, so its raw pointer is valid during the call.
    auto windowPair = [] (const char* stem, bool pressed)
    {
        return vantle::ToolkitArt::loadImage ((juce::String (stem) + (pressed ? "Pressed.png" : "Normal.png")).toRawUTF8());
    };
    auto& previous = addUnbound (windowPair ("prevPreset", false), windowPair ("prevPreset", true), 355, 9, false);
    previous.onClick = [this] { presetBrowser.selectPreviousPreset(); };
    auto& next = addUnbound (windowPair ("nextPreset", false), windowPair ("nextPreset", true), 355, 23, false);
    next.onClick = [this] { presetBrowser.selectNextPreset(); };
    addAndMakeVisible (presetBrowser);
    presetBrowser.setBounds (376, 9, 202, 25);
    presetBrowser.setMenuLookAndFeel (processor.lookAndFeel.get());
    presetBrowser.showPresetName ("Init", false, false);
    addUnbound (windowPair ("savePreset", false), windowPair ("savePreset", true), 579, 9, false);
    addUnbound (windowPair ("deletePreset", false), windowPair ("deletePreset", true), 611, 9, false);
    addUnbound (windowPair ("randomizer", false), windowPair ("randomizer", true), 643, 9, false);
    addUnbound (windowPair ("notifications", false), windowPair ("notifications", true), 922, 12, true);
    auto& options = addUnbound (windowPair ("options", false), windowPair ("options", true), 952, 12, false);
    options.setName ("Options");
    auto& bypass = addButton ("Bypass", windowPair ("bypass", false), windowPair ("bypass", true), 982, 12);
    bypass.setLockable (false);

    // The options button re-renders the skin a little brighter (or back): the overlay covers
    // the window until the store's completion, which rebuilds the gallery from the new images.
    options.onClick = [this]
    {
        overlay.setVisible (true);
        overlay.startTimer (350);
        // Zero brightness switches to 0.15 with a contrast of 0.075; any other brightness switches
        // both back to zero.
        const float brightness = store->getBrightness() == 0.0f ? 0.15f : 0.0f;
        auto* window = getTopLevelComponent();
        // The completion captures the window and not this, because setContentOwned deletes the old
        // content. The new content is constructed first, taking the processor reference from the
        // old one while that still exists. If the window is not a DocumentWindow holding a
        // GalleryContent, nothing is replaced.
        store->setBrightnessContrast (brightness, brightness * 0.5f, [window]
        {
            if (auto* doc = dynamic_cast<juce::DocumentWindow*> (window))
                if (auto* content = dynamic_cast<GalleryContent*> (doc->getContentComponent()))
                    doc->setContentOwned (new GalleryContent (content->processor), true);
        }, window);
    };

    //==== Sequencer strip: length and pattern sliders with their lights, step switches.
    addCaption ("WORD LENGTH", { 26, 49, 693, 22 });
    picture (skin->wideBarImage, { 37, 72, 671, 24 });
    addAndMakeVisible (lengthSlider);
    lengthSlider.setThumbImage (skin->handleImage);
    lengthSlider.setNumPositions (16);
    lengthSlider.setBounds (26, 74, 693, 23);
    lengthSlider.enableMenu();
    // The slider reports zero-based positions, which setChoiceIndex shifts to the parameter's own
    // range. The lookup result is dereferenced directly, so a ranged parameter with this ID must
    // exist.
    lengthSlider.onChange = [this] (int position) { setChoiceIndex (*parameter ("SequencerLength"), position); };
    addCaption ("PATTERN", { 710, 49, 292, 22 });
    picture (skin->narrowBarImage, { 719, 72, 276, 24 });
    addAndMakeVisible (patternSlider);
    patternSlider.setThumbImage (skin->handleImage);
    patternSlider.setNumPositions (8);
    patternSlider.setBounds (710, 74, 292, 23);
    patternSlider.onChange = [this] (int position) { setChoiceIndex (*parameter ("Pattern"), position); };

    for (int i = 0; i < 16; ++i)
    {
        // The sixteen steps sit 42 pixels apart, so the last light is at 51 + 42 * 15 = 681.
        // Lights, numbers and both switch rows share this spacing and have to move together.
        auto& light = addUnbound (skin->orangeLedOffImage, skin->orangeLedOnImage, 51 + 42 * i, 116, true);
        // Sets a sample pattern only: lights 1, 5, 9 and 13 start on. These buttons have no
        // parameter, so clicking them changes just their own picture.
        light.setToggleState (i % 4 == 0, juce::dontSendNotification);
        addCaption (juce::String (i + 1), { 46 + 42 * i, 94, 22, 22 });
        addUnbound (skin->verticalSwitchDownImage, skin->verticalSwitchUpImage, 48 + 42 * i, 135, true)
            .setToggleState (i % 3 == 0, juce::dontSendNotification);
        // The remainder test turns on the third, eighth and thirteenth switch of the lower row,
        // giving it a different pattern from the row above.
        addUnbound (skin->verticalSwitchDownImage, skin->verticalSwitchUpImage, 48 + 42 * i, 179, true)
            .setToggleState (i % 5 == 2, juce::dontSendNotification);
    }
    for (int j = 0; j < 8; ++j)
    {
        addUnbound (skin->greenLedOffImage, skin->greenLedOnImage, 731 + 34 * j, 116, true).setToggleState (j == 0, juce::dontSendNotification);
        addCaption (juce::String (j + 1), { 726 + 34 * j, 94, 22, 22 });
    }
    decorate (new ButtonBox(), { 732, 135, 247, 39 });
    decorate (new ButtonBox(), { 732, 179, 247, 39 });
    addButton ("PulseRandomCycle", skin->largePadRaisedImage, skin->largePadImage, 730, 132);
    addButton ("NoiseRandomCycle", skin->largePadRaisedImage, skin->largePadImage, 730, 176);
    const char* actions[] = { "RND", "INVERT", "CLEAR" };
    for (int k = 0; k < 3; ++k)
        for (int row = 0; row < 2; ++row)
        {
            addUnbound (skin->largePadRaisedImage, skin->largePadImage, 792 + 62 * k, 132 + 44 * row, false);
            // The caption is added after its pad and so lies in front of it. Clicks still reach
            // the pad because addCaption makes labels ignore the mouse.
            addCaption (actions[k], { 792 + 62 * k, 144 + 44 * row, 65, 22 }, true, 10.0f);
        }
    for (int row = 0; row < 2; ++row)
    {
        // These two lines of text, 11 pixels apart, label the random-cycle pads created earlier;
        // row 1 is shifted down by 44 like its pad.
        addCaption ("RND", { 730, 138 + 44 * row, 65, 22 }, true, 10.0f);
        addCaption ("CYCLE", { 730, 149 + 44 * row, 65, 22 }, true, 10.0f);
    }
    addUnbound (skin->darkButtonAltImage, skin->darkButtonImage, 772, 50, false);
    addCaption ("COPY", { 772, 49, 48, 22 }, true);
    addUnbound (skin->darkButtonAltImage, skin->darkButtonImage, 891, 50, false);
    addCaption ("PASTE", { 891, 49, 48, 22 }, true);

    //==== MAIN panel.
    decorate (new RoundedFrame(), { 42, 237, 215, 196 });
    addCaption ("MAIN", { 112, 234, 74, 24 });
    decorate (new ButtonBox(), { 58, 277, 39, 39 });
    addButton ("SequencerEnable", skin->smallPadRaisedImage, skin->smallPadImage, 54, 276);
    addButton ("SequencerTrigger", skin->slideSwitchLeftImage, skin->slideSwitchRightImage, 129, 286);
    decorate (new ButtonBox(), { 203, 277, 39, 39 });
    addButton ("SequencerPendulum", skin->smallPadRaisedImage, skin->smallPadImage, 199, 276);
    addAndMakeVisible (playIcon);
    playIcon.setBounds (66, 285, 23, 22);
    addAndMakeVisible (pendulumIcon);
    pendulumIcon.setBounds (210, 285, 25, 22);
    addCaption ("TRIGGER", { 109, 301, 78, 22 });
    clickableLabel.setText ("HOST", juce::dontSendNotification);
    clickableLabel.setFont (juce::Font (11.0f));
    clickableLabel.setColour (juce::Label::textColourId, captionInk);
    clickableLabel.setJustificationType (juce::Justification::centred);
    // Clicking the word flips the same parameter as the slide switch: below 0.5 goes to 1,
    // anything else to 0. The switch is not touched here and follows on the next timer tick.
    clickableLabel.onClick = [this] { auto* t = parameter ("SequencerTrigger"); t->beginChangeGesture(); t->setValueNotifyingHost (t->getValue() < 0.5f ? 1.0f : 0.0f); t->endChangeGesture(); };
    addAndMakeVisible (clickableLabel);
    clickableLabel.setBounds (150, 268, 45, 20);
    addCaption ("FREE", { 117, 268, 45, 20 });
    addKnob ("SequencerRate", skin->blackKnobStrip, 129, 77, 347, Style::valueBubble);
    addButton ("SequencerSync", skin->noteIconOffImage, skin->noteIconOnImage, 70, 340);
    addKnob ("SequencerVolume", skin->blackKnobStrip, 129, 162, 347, Style::valueBubble);
    addCaption ("RATE", { 67, 402, 80, 22 });
    addCaption ("VOLUME", { 142, 402, 100, 22 });

    //==== PULSE panel.
    decorate (new RoundedFrame(), { 285, 237, 310, 196 });
    addCaption ("PULSE", { 403, 234, 74, 24 });
    auto* bankBackground = new vantle::RoundedBox();
    bankBackground->setColours (juce::Colour (0xff000000), juce::Colour (0xffa4a2a0).withAlpha (0.7f), juce::Colour (0xff232323));
    bankBackground->setCornerSize (5);
    decorate (bankBackground, { 302, 282, 140, 24 });
    bankBox.setName ("NoiseType");
    bankBox.clearItems();
    // Item IDs are the index plus one, because a combo box reserves ID 0 for no selection. A
    // choice parameter supplies its own names, and a blank one becomes "Bank" and its number, such
    // as "Bank 3" for index 2. Another ranged parameter is asked for the text of values 0, 1, 2
    // and so on. The cap of 12 also bounds the loop for a continuous parameter, whose step count
    // is huge.
    auto* bank = parameter ("PulseBank");
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (bank))
        for (int i = 0; i < juce::jmin (choice->choices.size(), 12); ++i)
            bankBox.addItem (choice->choices[i].isNotEmpty() ? choice->choices[i] : "Bank " + juce::String (i + 1), i + 1);
    else if (bank != nullptr)
        for (int i = 0; i < juce::jmin (bank->getNumSteps(), 12); ++i)
            bankBox.addItem (bank->getText (bank->getNormalisableRange().convertTo0to1 ((float) i), 32), i + 1);
    bankBox.addSeparator();
    bankBox.addExtraItem ("Open banks folder...", {});
    addAndMakeVisible (bankBox);
    bankBox.attachToParameter (bank, 302, 281, 140);
    bankBox.createArrowButtons (true, true);
    bankBox.setScaleFactor (18.0f);
    bankBox.addListeners (this, this);
    bankBox.setMidiLearnable (true);
    addCaption ("BANK", { 302, 305, 140, 22 });
    addUnbound (windowPair ("rescan", false), windowPair ("rescan", true), 448, 284, false);
    addKnob ("PulseVolume", skin->blackKnobStrip, 129, 300, 347, Style::valueBubble);
    addKnob ("PulsePitch", skin->blackKnobStrip, 129, 385, 347, Style::valueBubble);
    addKnob ("PulseXFade", skin->blackKnobStrip, 129, 470, 347, Style::valueBubble);
    for (auto [text, x] : { std::pair ("VOLUME", 290), std::pair ("PITCH", 375), std::pair ("XFADE", 460) })
        addCaption (text, { x, 402, 80, 22 });
    decorate (new ButtonBox(), { 539, 359, 39, 39 });
    addButton ("PulseRandomStep", skin->smallPadRaisedImage, skin->smallPadImage, 535, 358);
    addCaption ("RND", { 535, 367, 47, 22 }, true, 10.0f);
    decorate (new Link(), { 522, 399, 37, 17 });
    picture (skin->screenImage, { 469, 267, 114, 72 });
    addAndMakeVisible (pulseView);
    pulseView.setBounds (476, 275, 100, 56);
    // Makes a stand-alone test waveform, a decaying sine that does not come from the engine. One
    // cycle takes about 18 samples, so about 22 fit in 400. By sample 70 the envelope has dropped
    // to 0.9 / e, about 0.33.
    std::vector<float> hit (400);
    for (size_t i = 0; i < hit.size(); ++i)
        hit[i] = std::exp (-(float) i / 70.0f) * std::sin ((float) i * 0.35f) * 0.9f;
    pulseView.setSamples (hit);
    addAndMakeVisible (pulseStart);
    // Lies over the waveform with the same left edge and width, so a position on the line matches
    // one in the picture. It reaches 2 pixels beyond the view at top and bottom.
    pulseStart.setBounds (476, 273, 100, 60);
    pulseStart.state.lockable = pulseStart.state.midiLearnable = true;
    // Each reported change is sent as a complete gesture of its own, unlike the knobs, whose
    // gesture spans the whole drag.
    pulseStart.onValueChange = [this] { auto* s = parameter ("PulseStart"); s->beginChangeGesture(); s->setValueNotifyingHost (pulseStart.getValue()); s->endChangeGesture(); };
    pulseStart.addActionListener (this);

    //==== NOISE panel.
    decorate (new RoundedFrame(), { 623, 237, 364, 196 });
    addCaption ("NOISE", { 768, 234, 74, 24 });
    struct KnobPlace { const char* id; const char* caption; int x, y; };
    // One row per knob keeps ID, caption and position together. The 80-pixel caption starts 10 to
    // the left of the knob and 55 below its top: NoiseVolume at 638, 265 has its caption at 628,
    // 320.
    for (auto k : { KnobPlace { "NoiseVolume", "VOLUME", 638, 265 }, KnobPlace { "NoiseClock", "CLOCK", 718, 265 },
                    KnobPlace { "NoiseTone", "TONE", 912, 265 }, KnobPlace { "NoiseAttack", "ATTACK", 638, 347 },
                    KnobPlace { "NoiseDecay", "DECAY", 718, 347 }, KnobPlace { "NoiseEnvelopeShape", "ENV SHAPE", 912, 347 } })
    {
        addKnob (k.id, skin->blackKnobStrip, 129, k.x, k.y, Style::valueBubble);
        addCaption (k.caption, { k.x - 10, k.y + 55, 80, 22 });
    }
    decorate (new ButtonBox(), { 795, 277, 101, 39 });
    addButton ("NoiseRandomStep", skin->smallPadRaisedImage, skin->smallPadImage, 791, 276);
    addButton ("NoiseEnvelopeLegato", skin->largePadRaisedImage, skin->largePadImage, 833, 274);
    addCaption ("RND", { 791, 285, 47, 22 }, true, 10.0f);
    addCaption ("LEGATO", { 833, 286, 65, 22 }, true, 10.0f);
    decorate (new Link(), { 770, 317, 45, 17 });
    picture (skin->screenImage, { 788, 343, 114, 72 });
    addAndMakeVisible (envelopeView);
    envelopeView.setBounds (795, 351, 100, 56);
    envelopeView.setRange (0.0f, 1.0f);
    envelopePreview.setTimes (25.0f, 320.0f);
    envelopePreview.setShape (0.3f);

    //==== Effects: the dark panel with the four pedal modules.
    picture (skin->darkPanelImage, { 48, 436, 932, 178 });
    // This switch has no parameter behind it, so it shows its two positions without turning any
    // effect on or off.
    auto& fx = addUnbound (skin->rockerUpperImage, skin->rockerLowerImage, 13, 494, true);
    fx.setToggleState (true, juce::dontSendNotification);
    addCaption ("ON", { 3, 476, 47, 20 }, true);
    addCaption ("FX", { -17, 548, 87, 40 }, true, 16.0f);

    const juce::Image* modulePictures[] = { &skin->echoModuleImage, &skin->octaveModuleImage, &skin->phaserModuleImage, &skin->springModuleImage };
    ModuleFrame* modules[4];
    for (int m = 0; m < 4; ++m)
    {
        modules[m] = new ModuleFrame (*modulePictures[m]);
        // Modules are 230 wide but 229 apart, so neighbours share one pixel column. The modules
        // array holds plain pointers for use in this constructor; decorations owns the frames.
        decorate (modules[m], { 60 + 229 * m, 450, 230, 152 });
    }
    // Creates the knob through addKnob, then moves it into its module. Reparenting keeps the
    // numeric bounds, so x and y now count from the module's corner: 28, 47 in module 0, which
    // sits at 60, 450, is 88, 497 in the window. The knobs vector remains the owner.
    auto moduleKnob = [&] (int m, const char* id, const juce::Image& strip, int frames, int x, int y, const char* caption, int captionDy)
    {
        auto& k = addKnob (id, strip, frames, x, y, Style::valueBubble);
        modules[m]->addAndMakeVisible (k);
        // addKnob passed the gallery as the style's parent component, so the style is set again
        // with the module that now holds the knob.
        k.setKnobStyle (Style::valueBubble, modules[m]);
        k.setImageScale (2);
        // Reads the knob's bounds after the image scale has been set, so the caption is placed by
        // its final size. It extends 10 pixels past the knob on both sides, and modules 2 and 3
        // get the light ink.
        auto& c = addCaption (caption, { x - 10, k.getBottom() + captionDy, k.getWidth() + 20, 20 }, m == 2 || m == 3, 10.0f);
        modules[m]->addAndMakeVisible (c);
        return &k;
    };
    auto moduleButton = [&] (int m, const char* id, const juce::Image& off, const juce::Image& on, int x, int y)
    {
        auto& b = addButton (id, off, on, x, y);
        modules[m]->addAndMakeVisible (b);
        b.setImageScale (2);
    };
    moduleButton (0, "EchoEnable", skin->ledButtonOffImage, skin->ledButtonOnImage, 32, 24);
    moduleKnob (0, "EchoRate", skin->silverKnobStrip, 129, 28, 47, "RATE", -3);
    moduleKnob (0, "EchoFeedback", skin->silverKnobStrip, 129, 91, 47, "FEEDBACK", -3);
    moduleKnob (0, "EchoMix", skin->silverKnobStrip, 129, 154, 47, "MIX", -3);
    moduleButton (0, "EchoSync", skin->noteIconOffImage, skin->noteIconOnImage, 19, 48);

    moduleButton (1, "OctaveEnable", skin->ledButtonOffImage, skin->ledButtonOnImage, 32, 24);
    // This strip has 10 frames where the other module knobs use 129, matching the ten band
    // captions placed around it.
    auto* selector = moduleKnob (1, "OctaveFrequency", skin->selectorKnobStrip, 10, 79, 38, "FREQUENCY", -7);
    selector->setFrameFromParameterIndex (true, parameter ("OctaveFrequency"));
    moduleKnob (1, "OctaveMix", skin->smallKnobStrip, 129, 188, 38, "MIX", -3);
    const char* bands[] = { "31.5", "63", "125", "250", "500", "1K", "2K", "4K", "8K", "16K" };
    // Offsets are relative to the knob's corner at 79, 38 and run clockwise from lower left to
    // lower right. "31.5" lands at 70, 106 and "16K" at 145, 106. The names, both offset arrays
    // and the widths must keep ten entries in the same order.
    const int bandDx[] = { -9, -18, -20, -9, 10, 41, 66, 76, 76, 66 }, bandDy[] = { 68, 47, 27, 6, -6, -6, 6, 27, 47, 68 };
    const int bandW[] = { 30, 32, 30, 30, 30, 30, 30, 32, 32, 34 };
    for (int i = 0; i < 10; ++i)
    {
        auto& l = addCaption (bands[i], { 79 + bandDx[i], 38 + bandDy[i], bandW[i], 20 }, false, 10.0f);
        l.setColour (juce::Label::textColourId, juce::Colour (0xff373636));
        modules[1]->addAndMakeVisible (l);
    }
    auto& octaveTitle = addCaption ("OCTAVE FILTER", { 6, 19, 230, 20 }, false, 11.0f);
    modules[1]->addAndMakeVisible (octaveTitle);
    octaveTitle.setJustificationType (juce::Justification::centredRight);
    // Replaces the wider bounds given above, so the right-aligned text ends at x = 211 within the
    // module.
    octaveTitle.setBounds (6, 19, 205, 20);

    moduleButton (2, "PhaserEnable", skin->ledButtonOffImage, skin->ledButtonOnImage, 32, 24);
    moduleKnob (2, "PhaserRate", skin->blueScaleKnobStrip, 129, 28, 47, "RATE", -3);
    moduleKnob (2, "PhaserFeedback", skin->blueScaleKnobStrip, 129, 91, 47, "FEEDBACK", -3);
    moduleKnob (2, "PhaserMix", skin->blueScaleKnobStrip, 129, 154, 47, "MIX", -3);

    moduleButton (3, "SpringEnable", skin->ledButtonOffImage, skin->ledButtonOnImage, 32, 24);
    moduleKnob (3, "SpringPreDelay", skin->ringKnobStrip, 129, 38, 52, "PREDELAY", 7);
    moduleKnob (3, "SpringTone", skin->ringKnobStrip, 129, 98, 52, "TONE", 7);
    moduleKnob (3, "SpringMix", skin->ringKnobStrip, 129, 158, 52, "MIX", 7);

    picture (skin->libraryTagImage, { 986, 448, 41, 145 });
    addUnbound (skin->miniSwitchLeftImage, skin->miniSwitchRightImage, 966, 58, true);

    // Product name bubble and the loading overlay on top of everything.
    addAndMakeVisible (bubble);
    bubble.font = vantle::VantleLookAndFeel::regularFont (13.0f);
    bubble.setText ("Toolkit gallery");
    bubble.setBounds (190, 12, 130, 22);
    bubble.setAlpha (0.95f);
    // addChildComponent leaves the overlay hidden until the options button shows it. It must be
    // added last to cover the other children.
    addChildComponent (overlay);
    overlay.setBounds (getLocalBounds());

    for (auto& k : knobs)
        if (k->getParentComponent() == this)
        {
            // Only direct children are handled here. Module knobs already have their scale, and
            // setting the style again with this would undo the module given to them in moduleKnob.
            k->setImageScale (2);
            k->setKnobStyle (Style::valueBubble, this);
        }
    for (auto& b : buttons)
        if (b->getParentComponent() == this)
            b->setImageScale (2);

    // Runs one refresh by hand so that the widgets hold the parameter values from the start and
    // not only after the first interval. It needs the widgets above to be set up already.
    timerCallback();
    startTimer (55);
}

GalleryContent::~GalleryContent()
{
    // The Timer base class would stop itself only after the members that timerCallback reads have
    // been destroyed, so the timer is stopped first.
    stopTimer();
    // Detaches the processor's look-and-feel, which JUCE requires to be no longer in use when it
    // is deleted.
    setLookAndFeel (nullptr);
}

// Searches the processor's list for an exact, case-sensitive ID and skips parameters that are not
// ranged. An unknown ID asserts in debug builds and returns null. Several callers, timerCallback
// among them, dereference the result unchecked, so renaming an ID means updating the strings here
// too.
juce::RangedAudioParameter* GalleryContent::parameter (const juce::String& id) const
{
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            if (ranged->getParameterID() == id)
                return ranged;
    jassertfalse;
    return nullptr;
}

// Creates a knob bound to the parameter with this ID and registers the gallery for its callbacks.
// The ID is also the knob's name, which describeLayout prints. The returned reference stays valid
// as the vector grows, because the vector holds pointers to separately allocated knobs.
vantle::VantleKnob& GalleryContent::addKnob (const juce::String& id, const juce::Image& strip, int frames, int x, int y, Style style)
{
    auto knob = std::make_unique<vantle::VantleKnob> (id);
    addAndMakeVisible (*knob);
    knob->setKnobStyle (style, this);
    knob->setUp (parameter (id), strip, frames, x, y);
    knob->addListeners (this, this);
    knob->setBubblePlacement (2);
    knob->setBubbleOffset (0, -5);
    knob->setEditBubbleWidth (70);
    knob->setMidiLearnable (true);
    knobs.push_back (std::move (knob));
    return *knobs.back();
}

vantle::VantleButton& GalleryContent::addButton (const juce::String& id, const juce::Image& off, const juce::Image& on, int x, int y)
{
    auto button = std::make_unique<vantle::VantleButton>();
    addAndMakeVisible (*button);
    // The button is constructed without a name, so the ID is set here for describeLayout to print.
    button->setName (id);
    button->setUp (parameter (id), off, on, x, y);
    button->addListeners (this, this);
    button->setMidiLearnable (true);
    buttons.push_back (std::move (button));
    return *buttons.back();
}

// Makes a button with no parameter and no listener, so buttonClicked never sees it. With toggles
// true a click flips and keeps its state; with false it does not stay on. Callers may add an
// onClick to the result.
vantle::VantleButton& GalleryContent::addUnbound (const juce::Image& off, const juce::Image& on, int x, int y, bool toggles)
{
    auto button = std::make_unique<vantle::VantleButton>();
    addAndMakeVisible (*button);
    button->setUpUnbound (off, on, x, y, nullptr);
    button->setClickingTogglesState (toggles);
    button->setImageScale (2);
    buttons.push_back (std::move (button));
    return *buttons.back();
}

juce::Label& GalleryContent::addCaption (const juce::String& text, juce::Rectangle<int> bounds, bool light, float height)
{
    auto label = std::make_unique<juce::Label> (juce::String(), text);
    label->setFont (juce::Font (height, juce::Font::bold));
    label->setJustificationType (juce::Justification::centred);
    label->setColour (juce::Label::textColourId, light ? lightInk : captionInk);
    // Lets captions lie on top of pads and knobs without blocking the mouse.
    label->setInterceptsMouseClicks (false, false);
    addAndMakeVisible (*label);
    label->setBounds (bounds);
    captions.push_back (std::move (label));
    return *captions.back();
}

// Opens the gesture that sliderDragEnded closes, so the values sent during one drag reach the host
// as a single edit. The cast relies on addKnob being the only place that registers this slider
// listener; another kind of slider must not be attached to it.
void GalleryContent::sliderDragStarted (juce::Slider* s)
{
    if (auto* p = static_cast<vantle::VantleKnob*> (s)->getParameter())
        p->beginChangeGesture();
}

void GalleryContent::sliderDragEnded (juce::Slider* s)
{
    if (auto* p = static_cast<vantle::VantleKnob*> (s)->getParameter())
        p->endChangeGesture();
}

void GalleryContent::sliderValueChanged (juce::Slider* s)
{
    // The slider value is sent without conversion, so the knob has to work in the normalised range
    // of 0 to 1.
    if (auto* p = static_cast<vantle::VantleKnob*> (s)->getParameter())
        p->setValueNotifyingHost ((float) s->getValue());
}

// A click has no drag around it, so the gesture is opened and closed here. The cast requires that
// only VantleButton objects are registered, as addButton does.
void GalleryContent::buttonClicked (juce::Button* b)
{
    if (auto* p = static_cast<vantle::VantleButton*> (b)->getParameter())
    {
        p->beginChangeGesture();
        p->setValueNotifyingHost (b->getToggleState() ? 1.0f : 0.0f);
        p->endChangeGesture();
    }
}

void GalleryContent::comboBoxChanged (juce::ComboBox* box)
{
    // The extra menu entry is an action and not a bank, so selecting it must not write PulseBank.
    if (box == &bankBox && bankBox.getSelectedId() != vantle::VantleBox::extraItemId)
        if (auto* p = parameter ("PulseBank"))
        {
            p->beginChangeGesture();
            p->setValueNotifyingHost (bankBox.getParameterValueForSelection());
            p->endChangeGesture();
        }
}

// Collects messages from the widgets that were given this object as action listener, in order of
// arrival and with repeats kept.
void GalleryContent::actionListenerCallback (const juce::String& message)
{
    actionLog.add (message);
}

// Copies state one way, from parameters to widgets, so automation and changes made by other
// controls show up here. It runs on the message thread like all JUCE timers, so slow work here
// would hold up the interface.
void GalleryContent::timerCallback()
{
    for (auto& k : knobs)
    {
        k->updateFromParameter();
        k->repaint();
    }
    for (auto& b : buttons)
        b->updateFromParameter();
    bankBox.updateFromParameter (false);
    // Uses the same zero-based position that onChange hands to setChoiceIndex, so reading and
    // writing agree on the range start.
    lengthSlider.setPosition ((int) choiceIndex (*parameter ("SequencerLength")));
    patternSlider.setPosition ((int) choiceIndex (*parameter ("Pattern")));
    pulseStart.setValue (parameter ("PulseStart")->getValue());
    playIcon.setOn (parameter ("SequencerEnable")->getValue() >= 0.5f);
    pendulumIcon.setOn (parameter ("SequencerPendulum")->getValue() >= 0.5f);

    std::vector<float> curve;
    // Fills a fresh curve on each tick from the settings made in the constructor; new times or
    // shape would therefore show without further calls.
    renderEnvelopePreview (envelopePreview, curve);
    envelopeView.setSamples (curve);
}

// Nothing is drawn here because the background child covers the whole area.
void GalleryContent::paint (juce::Graphics&) {}

// Knob lines hold name, screen x, y, width and height, then the current frame, the strip's file
// name and the frame count. Button lines end in 1 for on or 0 for off. Fields are separated by
// single spaces, so a name containing a space would upset a reader that splits on them.
juce::String GalleryContent::describeLayout() const
{
    juce::String out;
    for (auto& k : knobs)
    {
        const auto r = k->getScreenBounds();
        juce::String strip = "unknown";
        // Image comparison in JUCE tests for shared pixel data, not equal content, so a strip is
        // recognised only if the knob still holds the skin's own image. Otherwise the name stays
        // "unknown".
        for (int i = 0; i < vantle::SkinImages::count; ++i)
            if ((*skin)[i] == k->getFilmstrip())
                strip = vantle::SkinImages::fileName (i);
        out << "knob " << k->getName() << " " << r.getX() << " " << r.getY() << " " << r.getWidth() << " " << r.getHeight() << " "
            << k->getFrameIndex() << " " << strip << " " << k->getFrameCount() << "\n";
    }
    for (auto& b : buttons)
        if (b->getParameter() != nullptr)
        {
            const auto r = b->getScreenBounds();
            out << "button " << b->getName() << " " << r.getX() << " " << r.getY() << " " << r.getWidth() << " " << r.getHeight() << " "
                << (b->getToggleState() ? 1 : 0) << "\n";
        }
    return out;
}

// Prints normalised values with six decimals, not values in the parameter's own units, so a linear
// parameter at mid-range reads 0.500000. Parameters that are not ranged are skipped.
juce::String GalleryContent::describeParameters() const
{
    juce::String out;
    for (auto* p : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
            out << ranged->getParameterID() << "=" << juce::String (ranged->getValue(), 6) << "\n";
    return out;
}

} // namespace mivex::gallery
