// The NOISE panel: the noise knobs, Random Step and Legato, the envelope view; their captions and
// their refresh.
#include "editor/MivexPluginWindow.h"

#include "core/MivexProcessor.h"

#include <cmath>

namespace mivex
{
namespace
{

    /** A clock in Hz on the Noise Clock knob's logarithmic axis from 20 Hz to 20 kHz. */
    float logClockPosition (float frequency)
    {
        // The logarithm is not defined for zero or negative clocks, so those sit at the start of
        // the axis.
        if (frequency <= 0.0f)
            return 0.0f;
        // The range spans three decades: 20 Hz gives 0, 200 Hz about 0.333, 2 kHz about 0.667 and
        // 20 kHz gives 1. The result is not clamped, so a positive clock below 20 Hz comes out
        // negative.
        return (float) ((std::log ((double) frequency) - std::log (20.0)) / (std::log (20000.0) - std::log (20.0)));
    }
}

// Lays the panel out as a chain: most positions are taken from a component placed earlier, so the
// order of the calls matters. The pulse frame and the main frame need their bounds before this
// runs.
void MivexPluginWindow::setUpNoisePanel (const vantle::SkinImages& skin)
{
    auto& params = processor.params;

    noiseFrame.setBounds (pulseFrame.getRight() + 28, mainFrame.getY(), 364, mainFrame.getHeight());
    addAndMakeVisible (noiseFrame);

    // Origin of the two knob rows: the upper one starts 28 pixels below the frame's top, the lower
    // one 110.
    const int x = noiseFrame.getX() + 15, topY = noiseFrame.getY() + 28, lowY = noiseFrame.getY() + 110;
    setUpListedKnob (noiseVolumeKnob, params.noiseVolume, skin.blackKnobStrip, 129, x, topY, *this);
    setUpListedKnob (noiseClockKnob, params.noiseClock, skin.blackKnobStrip, 129, x + 80, topY, *this);

    // Placed relative to the clock knob, and the two buttons after it build on this position in
    // turn.
    noiseButtonsBackground.setBounds (noiseClockKnob.getX() + 77, noiseClockKnob.getY() + 12, 101, 39);
    addAndMakeVisible (noiseButtonsBackground);
    setUpListedButton (noiseRandomStepButton, params.noiseRandomStep, skin.smallPadRaisedImage, skin.smallPadImage,
                       noiseButtonsBackground.getX() - 4, noiseClockKnob.getY() + 11, *this);
    setUpListedButton (noiseLegatoButton, params.noiseEnvelopeLegato, skin.largePadRaisedImage, skin.largePadImage,
                       noiseRandomStepButton.getX() + 42, noiseClockKnob.getY() + 9, *this);

    noiseLink.setBounds (noiseClockKnob.getX() + 52, noiseRandomStepButton.getY() + 41, 45, 17);
    addAndMakeVisible (noiseLink);

    setUpListedKnob (noiseToneKnob, params.noiseTone, skin.blackKnobStrip, 129, noiseClockKnob.getX() + 194, topY, *this);
    setUpListedKnob (noiseAttackKnob, params.noiseAttack, skin.blackKnobStrip, 129, x, lowY, *this);
    setUpListedKnob (noiseDecayKnob, params.noiseDecay, skin.blackKnobStrip, 129, noiseClockKnob.getX(), lowY, *this);

    // The screen picture is stretched to fill its bounds, whatever its own proportions.
    envelopeFrame.setImage (skin.screenImage, juce::RectanglePlacement::stretchToFit);
    envelopeFrame.setBounds (noiseDecayKnob.getX() + 70, noiseDecayKnob.getY() - 4, 114, 72);
    // Neither the picture nor the curve takes mouse clicks, so presses there reach what lies
    // behind them.
    envelopeFrame.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (envelopeFrame);

    // The curve is inset evenly in its 114 by 72 frame: 7 + 100 + 7 across and 8 + 56 + 8 down. It
    // is added after the frame so that it is drawn on top.
    envelopeView.setBounds (envelopeFrame.getX() + 7, envelopeFrame.getY() + 8, 100, 56);
    envelopeView.setRange (0.0f, 1.0f);
    envelopeView.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (envelopeView);

    // Takes its x from the tone knob, which must be placed by now, so the two line up in one
    // column.
    setUpListedKnob (noiseShapeKnob, params.noiseEnvelopeShape, skin.blackKnobStrip, 129, noiseToneKnob.getX(), lowY, *this);
}

void MivexPluginWindow::createNoiseCaptions()
{
    using G = LabelGroup;

    addPanelTitle ("NOISE", noiseFrame);

    struct Caption { vantle::VantleKnob& knob; const char* text; };
    const Caption captions[] = { { noiseVolumeKnob, "VOLUME" }, { noiseClockKnob, "CLOCK" }, { noiseAttackKnob, "ATTACK" },
                                 { noiseDecayKnob, "DECAY" }, { noiseShapeKnob, "ENV SHAPE" }, { noiseToneKnob, "TONE" } };
    for (const auto& caption : captions)
        addLabel (G::captions, caption.text, captionBelow (caption.knob, 10, -5, 20, 22));

    // These two labels are kept because updateNoiseLabelColours recolours them later; the captions
    // above are not needed again here.
    legatoLabel = addLabel (G::actions, "LEGATO", captionOver (noiseLegatoButton, 12));
    noiseRandomStepLabel = addLabel (G::actions, "RND", captionOver (noiseRandomStepButton, 9));
}

//==============================================================================
void MivexPluginWindow::refreshNoise()
{
    // With Random Step on, the clock knob follows the clocks the render draws.
    followRandomStep (noiseClockKnob, isOn (processor.params.noiseRandomStep),
                      logClockPosition (processor.editorReadout.noiseClock.load (std::memory_order_relaxed)));

    // Not forced: the curve is rendered again only if attack, decay or shape has moved since the
    // last refresh.
    updateNoiseEnvelopeView (false);
}

void MivexPluginWindow::updateNoiseLabelColours (bool force)
{
    // Legato follows the parameter while Random Step follows its button. Unless forced, the stored
    // line state lets recolour compare with what was shown before.
    recolour (legatoLine, isOn (processor.params.noiseEnvelopeLegato), { legatoLabel }, actionOffColour, actionOnColour, force);
    recolour (noiseRandomStepLine, noiseRandomStepButton.getToggleState(), { noiseRandomStepLabel }, actionOffColour, actionOnColour, force);
}

void MivexPluginWindow::updateNoiseEnvelopeView (bool force)
{
    auto& params = processor.params;

    // A forced call skips the comparison and leaves the remembered values as they are.
    if (! force)
    {
        // A missing parameter counts as 0, so the comparison still works without it.
        const float attack = params.noiseAttack != nullptr ? params.noiseAttack->getValue() : 0.0f;
        const float decay = params.noiseDecay != nullptr ? params.noiseDecay->getValue() : 0.0f;
        const float shape = params.noiseEnvelopeShape != nullptr ? params.noiseEnvelopeShape->getValue() : 0.0f;

        // Exact float comparison is intended: the values are stored copies, not results of
        // arithmetic, and any difference at all means a new curve.
        if (attack == lastAttack && decay == lastDecay && shape == lastShape)
            return;

        lastAttack = attack;
        lastDecay = decay;
        lastShape = shape;
    }

    // The editor's own envelope, at the display rate, set from the parameters as the voice's is.
    NoiseEnvelope preview;
    // Configures a local envelope, so drawing the preview does not disturb the one that is
    // sounding.
    processor.setEnvelopeFromParameters (preview);

    std::vector<float> points;
    renderEnvelopePreview (preview, points);
    envelopeView.setSamples (points);
}

} // namespace mivex
