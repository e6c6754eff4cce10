#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace mivex
{

struct NoiseEnvelope;

/** A polyline of a float array between a value range: min on the bottom line, max on the top,
    2 points in from every edge (the pulse sample view, the noise envelope view). */
class WaveformComponent : public juce::Component
{
public:
    WaveformComponent();

    void setSamples (const std::vector<float>& samples);
    void setRange (float minimum, float maximum);
    const juce::Path& getPath() const noexcept { return path; }

    void paint (juce::Graphics&) override;
    void resized() override { rebuild(); }

private:
    void rebuild();

    std::vector<float> samples;
    float minimum = -1.0f, maximum = 1.0f;
    juce::Path path;
};

/** Fills output with the noise envelope curve: a display envelope of the editor's own (never the
    one the voice sounds) restarted at its attack and stepped until it has been idle for 150 values
    (from the 151st value on), or for 44100 values at most. Message thread. */
void renderEnvelopePreview (NoiseEnvelope& envelope, std::vector<float>& output);

} // namespace mivex
