/*
 * Turns samples into a path that is rebuilt whenever the samples, range or size change, so paint
 * only strokes it. renderEnvelopePreview steps an envelope into a plain array of values.
 */
#include "editor/widgets/WaveformComponent.h"

#include "engine/sequencer/NoiseEnvelope.h"

namespace mivex
{

WaveformComponent::WaveformComponent() { setInterceptsMouseClicks (false, false); }

void WaveformComponent::setSamples (const std::vector<float>& newSamples)
{
    samples = newSamples;
    rebuild();
    repaint();
}

void WaveformComponent::setRange (float newMinimum, float newMaximum)
{
    minimum = newMinimum;
    maximum = newMaximum;
    rebuild();
    repaint();
}

void WaveformComponent::rebuild()
{
    path.clear();
    if (samples.empty())
        return;
    const float span = (float) juce::jmax (getWidth() - 4, 0);
    const float top = 2.0f, bottom = (float) juce::jmax (getHeight() - 4, 0) + 2.0f;
    const float n = (float) samples.size();
    // An empty range would divide by zero, so it counts as 1.
    const float range = maximum - minimum != 0.0f ? maximum - minimum : 1.0f;
    for (size_t i = 0; i < samples.size(); ++i)
    {
        const float x = 2.0f + (n > 1.0f ? (float) i / (n - 1.0f) : 0.0f) * span;
        // Larger values go up. In a 104 x 54 view with range -1 to 1, sample 0 gives 52 + 1 * -50
        // / 2 = 27. Samples outside the range are not clamped.
        const float y = bottom + (samples[i] - minimum) * (top - bottom) / range;
        if (i == 0)
            path.startNewSubPath (x, y);
        else
            path.lineTo (x, y);
    }
    path = path.createPathWithRoundedCorners (2.0f);
}

void WaveformComponent::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff000000));
    g.strokePath (path, juce::PathStrokeType (1.5f, juce::PathStrokeType::beveled, juce::PathStrokeType::rounded));
}

void renderEnvelopePreview (NoiseEnvelope& envelope, std::vector<float>& output)
{
    constexpr size_t maximumLength = 44100, idleRun = 150;
    output.clear();
    output.reserve (maximumLength);

    // This restarts the caller's envelope and the loop advances it, so its earlier state is lost.
    envelope.trigger (false);
    size_t idleCount = 0;
    while (output.size() < maximumLength)
    {
        output.push_back (envelope.next());
        // Once the curve has ended (the envelope idles at 0), 150 more values close the view.
        if (output.size() > idleRun)
        {
            // Any value that is not idle resets the count. An envelope idle throughout starts
            // counting at the 151st value and stops at 300.
            idleCount = envelope.state == NoiseEnvelope::idle ? idleCount + 1 : 0;
            if (idleCount >= idleRun)
                break;
        }
    }
}

} // namespace mivex
