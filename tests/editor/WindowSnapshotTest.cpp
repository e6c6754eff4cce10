// The whole window drawn at 50 %, 100 % and 200 % and checked by regions: the step lights at their
// places, a knob's frame for its value, the selected octave band lit.
#include "editor/WindowTestSupport.h"

#include "editor/SequencerEditing.h"

namespace mivex::test
{
namespace
{
    // Channels run from 0 to 1 and the weights add up to 1, so luminance stays in the same range.
    struct Shade { float r = 0, g = 0, b = 0; float luminance() const { return 0.3f * r + 0.59f * g + 0.11f * b; } };

    /** The mean colour of a rectangle given in window points, read from a snapshot at scale. */
    Shade meanOf (const juce::Image& shot, juce::Rectangle<int> points, float scale)
    {
        // Points become pixels here: a 6 by 5 area at (54, 119) is 12 by 10 at (108, 238) for
        // scale 2. Clipping to the image keeps pixels outside it, which read as transparent black,
        // from darkening the mean.
        const auto area = (points.toFloat() * scale).toNearestInt().getIntersection (shot.getBounds());
        Shade sum;
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto c = shot.getPixelAt (x, y);
                sum.r += c.getFloatRed(); sum.g += c.getFloatGreen(); sum.b += c.getFloatBlue();
                ++n;
            }
        // An area entirely outside the image counts no pixels and yields black instead of a
        // division by zero.
        if (n > 0) { sum.r /= (float) n; sum.g /= (float) n; sum.b /= (float) n; }
        return sum;
    }

    /** The brightest pixel of a rectangle given in window points. */
    juce::Colour brightestOf (const juce::Image& shot, juce::Rectangle<int> points, float scale)
    {
        const auto area = (points.toFloat() * scale).toNearestInt().getIntersection (shot.getBounds());
        // Starts as transparent black with brightness 0, which is also the result for an empty
        // area.
        juce::Colour best;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (shot.getPixelAt (x, y).getPerceivedBrightness() > best.getPerceivedBrightness())
                    best = shot.getPixelAt (x, y);
        return best;
    }

    // The float parameter is the snapshot scale, so each test body runs once per scale.
    class WindowSnapshotTest : public WindowFixture,
                               public ::testing::WithParamInterface<float>
    {
    protected:
        // Refreshes first, since a changed parameter or step must reach the widgets before they
        // are drawn. The image measures the window size times the scale.
        juce::Image shot()
        {
            window->refreshFromProcessor();
            return window->createComponentSnapshot (window->getLocalBounds(), true, GetParam());
        }

        // Accepts a warm orange: (0.9, 0.6, 0.1) passes, while white fails on its blue and a dark
        // light on its red.
        static bool lit (const Shade& s) { return s.r > 0.6f && s.g > 0.3f && s.b < 0.45f && s.r > s.b + 0.3f; }

        // Plays until the voice reports the step, then switches the sequencer off and processes
        // one more block so the voice takes that in. The final check proves the stop did not move
        // the step. ASSERT_EQ needs a function returning void, so this helper cannot return a
        // result.
        void runUntilStep (int step)
        {
            processor->params.sequencerEnable->setValueNotifyingHost (1.0f);
            juce::AudioBuffer<float> buffer (2, 64);
            // Small blocks let the loop look at the step every 64 samples. The limit of 20000
            // blocks, about 27 seconds of audio at 48 kHz, ends the loop if the step never comes.
            for (int block = 0; block < 20000 && processor->voice.getStep() != step; ++block)
            {
                juce::MidiBuffer midi;
                processor->processBlock (buffer, midi);
            }
            processor->params.sequencerEnable->setValueNotifyingHost (0.0f);
            juce::AudioBuffer<float> stopBuffer (2, 64);
            juce::MidiBuffer none;
            processor->processBlock (stopBuffer, none);
            ASSERT_EQ (processor->voice.getStep(), step);
        }
    };
}

TEST_P (WindowSnapshotTest, TheRunningStepsLightIsLitAtItsPlace)
{
    const float scale = GetParam();

    for (int running : { 0, 5 })
    {
        // The first pass draws the window without playing anything; the second has to move the lit
        // light along the row.
        if (running != 0)
            runUntilStep (running);

        const auto image = shot();
        ASSERT_EQ (image.getWidth(), juce::roundToInt (1030 * scale));

        for (int i = 0; i < 16; ++i)
        {
            // Insets the sample by 3 points from the light's left and top, so that blended edges
            // at half scale weigh little. Light 5 is read from x = 51 + 210 + 3 = 264.
            const auto light = juce::Rectangle<int> (51 + 42 * i + 3, 116 + 3, 6, 5);
            EXPECT_EQ (lit (meanOf (image, light, scale)), i == processor->voice.getStep()) << "light " << i << " at " << scale;
        }
    }
}

TEST_P (WindowSnapshotTest, AKnobShowsTheFrameOfItsValue)
{
    const float scale = GetParam();
    auto* parameter = processor->params.pulsePitch;
    vantle::VantleKnob* knob = nullptr;
    for (auto* k : window->getKnobs())
        if (k->getParameter() == parameter)
            knob = k;
    ASSERT_NE (knob, nullptr);

    // The pointer lies toward the lower left at the lowest value and toward the lower right at the
    // highest: compare the brightness of the two lower corners of the knob face.
    const auto face = knob->getBounds().reduced (knob->getWidth() / 6);
    // A knob 60 points wide has a face 40 wide, which makes q 13. The squares in the two lower
    // corners then leave a gap between them.
    const int q = face.getWidth() / 3;
    const juce::Rectangle<int> lowerLeft (face.getX(), face.getBottom() - q, q, q);
    const juce::Rectangle<int> lowerRight (face.getRight() - q, face.getBottom() - q, q, q);

    parameter->setValueNotifyingHost (0.0f);
    auto image = shot();
    // The margin of 0.04 asks for a visible difference, and the opposite check at the highest
    // value rules out a face that is simply brighter on one side.
    EXPECT_GT (meanOf (image, lowerLeft, scale).luminance(), meanOf (image, lowerRight, scale).luminance() + 0.04f) << scale;

    parameter->setValueNotifyingHost (1.0f);
    image = shot();
    EXPECT_GT (meanOf (image, lowerRight, scale).luminance(), meanOf (image, lowerLeft, scale).luminance() + 0.04f) << scale;
}

TEST_P (WindowSnapshotTest, TheSelectedOctaveBandIsLit)
{
    const float scale = GetParam();

    // The second band also shows that the first one went dark again.
    for (int band : { 2, 7 })
    {
        sequencerEditing::setChoiceWithGesture (*processor->params.octaveFrequency, band);
        const auto image = shot();

        // The selected band's text is drawn in a pale green, the others in the panel's dark ink.
        float brightestOther = 0.0f;
        juce::Colour selected;

        for (int i = 0; i < 10; ++i)
        {
            // Label bounds are relative to the parent, so the positions of that parent and of the
            // routing window are added to reach window points.
            auto& label = window->octaveBandLabel (i);
            const auto bounds = label.getBounds() + label.getParentComponent()->getBounds().getPosition()
                              + window->getRoutingWindow().getBounds().getPosition();
            // Thin text covers little of its label, so a mean would be mostly background; the
            // brightest pixel picks out the ink.
            const auto brightest = brightestOf (image, bounds, scale);

            if (i == band)
                selected = brightest;
            else
                brightestOther = juce::jmax (brightestOther, brightest.getPerceivedBrightness());
        }

        EXPECT_GT (selected.getPerceivedBrightness(), brightestOther + 0.1f) << "band " << band << " at " << scale;
        EXPECT_GT (selected.getGreen(), selected.getBlue()) << "band " << band << " at " << scale;
    }
}

// Test names may hold only letters, digits and underscores, so 0.5 becomes At50Percent, without
// its dot.
INSTANTIATE_TEST_SUITE_P (Scales, WindowSnapshotTest, ::testing::Values (0.5f, 1.0f, 2.0f),
                          [] (const auto& info) { return "At" + std::to_string ((int) std::lround (info.param * 100.0f)) + "Percent"; });

} // namespace mivex::test
