/*
 * Exercises the product's own widgets and drawings without a window, by sending them mouse events,
 * reading their paths or painting them into images. Expected positions are worked out from the
 * window layout, so moving a slider or its lights there means changing the numbers here too.
 * Drawing checks rely on images that start fully transparent, where alpha 0 means that nothing was
 * painted.
 */
#include "editor/widgets/CustomSlider.h"
#include "editor/widgets/ProductDrawings.h"
#include "editor/widgets/VerticalDragLine.h"
#include "editor/widgets/WaveformComponent.h"
#include "engine/sequencer/SequencerVoice.h"
#include "toolkit/SharedData.h"
#include "../../toolkit/ToolkitTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace mivex;
const auto leftButton = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);

TEST (CustomSlider, LengthAndPatternPositionsFallOnTheirLights)
{
    // Window layout: length slider (26, 74, 693, 23) over step lights at 51 + 42 i (12 wide);
    // pattern slider (710, 74, 292, 23) over pattern lights at 731 + 34 j.
    struct Row { int x, width, positions, firstLight, pitch; };
    // For each row, pitch is the distance between neighbouring lights.
    for (auto row : { Row { 26, 693, 16, 51, 42 }, Row { 710, 292, 8, 731, 34 } })
    {
        CustomSlider slider;
        slider.setThumbImage (vantle::SharedData::getInstance()->getImages()->handleImage);
        slider.setNumPositions (row.positions);
        slider.setBounds (row.x, 74, row.width, 23);
        // The 6 is half a light's width. Length position 15 must fall at 51 + 630 + 6 = 687 in the
        // window, which is 661 inside the slider.
        for (int p = 0; p < row.positions; ++p)
            EXPECT_EQ (row.x + slider.positionCentreX (p), row.firstLight + row.pitch * p + 6) << p;
        EXPECT_EQ (slider.getThumb().getWidth(), 29);
    }
}

TEST (CustomSlider, PressesBeyondTheEndsSelectTheEndsAndRepeatsDoNothing)
{
    CustomSlider slider;
    slider.setNumPositions (16);
    slider.setBounds (0, 0, 693, 23);
    juce::Array<int> changes;
    // Records the positions reported to the listener, so that silent calls can be told from
    // reported ones.
    slider.onChange = [&] (int p) { changes.add (p); };

    slider.mouseDown (vantle::test::mouseEventOn (slider, { 2, 10 }, leftButton));
    EXPECT_EQ (slider.getPosition(), 0);
    EXPECT_TRUE (changes.isEmpty()) << "already at 0";
    slider.mouseDown (vantle::test::mouseEventOn (slider, { 690, 10 }, leftButton));
    EXPECT_EQ (slider.getPosition(), 15);
    // Ten pixels to the right of a centre still selects that position.
    slider.mouseDrag (vantle::test::mouseEventOn (slider, { (float) slider.positionCentreX (7) + 10.0f, 10 }, leftButton));
    EXPECT_EQ (slider.getPosition(), 7);
    EXPECT_EQ (changes, juce::Array<int> ({ 15, 7 }));

    const auto thumbBefore = slider.getThumb().getBounds();
    slider.setPosition (7);
    EXPECT_EQ (slider.getThumb().getBounds(), thumbBefore);
    // Out of range values are limited to the last position, 15, without a callback.
    slider.setPosition (99);
    EXPECT_EQ (slider.getPosition(), 15);
    EXPECT_EQ (changes.size(), 2) << "setting a position never calls back";
}

TEST (VerticalDragLine, DragStopsAtTheEndsAndZeroDrawsNoLine)
{
    VerticalDragLine line;
    line.setBounds (0, 0, 100, 60);
    int calls = 0;
    line.onValueChange = [&] { ++calls; };
    line.mouseDown (vantle::test::mouseEventOn (line, { 50, 30 }, leftButton));
    // The value is the pointer's x over the width: 400 / 100 would be 4 and is held at 0.99, and
    // -400 is held at 0.
    line.mouseDrag (vantle::test::mouseEventOn (line, { 400, 30 }, leftButton));
    EXPECT_FLOAT_EQ (line.getValue(), 0.99f);
    line.mouseDrag (vantle::test::mouseEventOn (line, { -400, 30 }, leftButton));
    EXPECT_FLOAT_EQ (line.getValue(), 0.0f);
    // One call per drag; the press alone reports no change.
    EXPECT_EQ (calls, 2);
    line.mouseUp (vantle::test::mouseEventOn (line, { -400, 30 }, {}));

    // A software image lets the pixels be read back without a screen. The Graphics object is
    // closed in its own scope before they are read.
    juce::Image image (juce::Image::ARGB, 100, 60, true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        line.paint (g);
    }
    for (int x = 0; x < 100; ++x)
        EXPECT_EQ (image.getPixelAt (x, 30).getAlpha(), 0);

    line.setValue (0.5f);
    juce::Image half (juce::Image::ARGB, 100, 60, true, juce::SoftwareImageType());
    {
        juce::Graphics g (half);
        line.paint (g);
    }
    // Value 0.5 of 100 pixels puts the line at x = 50, and it no longer reaches x = 53.
    EXPECT_EQ (half.getPixelAt (50, 30), juce::Colours::white);
    EXPECT_EQ (half.getPixelAt (53, 30).getAlpha(), 0);
}

TEST (VerticalDragLine, MenuOffersLearnAndLockWithTheirIds)
{
    VerticalDragLine line;
    // Both flags are set before the menu is built, since the expected text has a section for each.
    line.state.lockable = line.state.midiLearnable = true;
    line.buildContextMenu();
    EXPECT_EQ (vantle::test::describeMenu (line.getContextMenu()),
               juce::StringArray ({ "MIDI Learn>", "5 Learn...", "<", "---", "Parameter Lock>", "1 Lock", "---", "3 Lock All", "4 Unlock All", "<" }));
    // Id 1 is the Lock entry, and choosing it sets the lock and the randomizer lock together.
    line.handleMenuResult (1);
    EXPECT_TRUE (line.state.locked && line.state.randomizerLock);
}

TEST (WaveformComponent, MinimumOnTheBottomLineMaximumOnTheTop)
{
    WaveformComponent view;
    view.setSize (100, 56);
    view.setSamples ({});
    EXPECT_TRUE (view.getPath().isEmpty());
    // A margin of 2 on each side leaves x from 2 to 98 and y from 2 to 54. The value -1 lies at 54
    // and 1 near 2, where the looser tolerance allows for the rounded peak.
    view.setSamples ({ -1.0f, 1.0f, -1.0f });
    const auto bounds = view.getPath().getBounds();
    EXPECT_NEAR (bounds.getX(), 2.0f, 0.01f);
    EXPECT_NEAR (bounds.getRight(), 98.0f, 0.01f);
    EXPECT_NEAR (bounds.getBottom(), 54.0f, 0.6f);
    EXPECT_NEAR (bounds.getY(), 2.0f, 1.5f) << "the top corner is rounded by 2";
    view.setSamples ({ 0.3f });
    EXPECT_TRUE (view.getPath().getBounds().isEmpty()) << "one sample is one point";
}

TEST (EnvelopePreview, EndsAfterTheCurveAndIsCutAt44100Values)
{
    NoiseEnvelope envelope;                          // the display rate, 44.1 kHz
    envelope.setTimes (1.0f, 10.0f);                 // 44 + 441 samples
    std::vector<float> curve;
    renderEnvelopePreview (envelope, curve);
    // The two times cover about 485 samples. The curve must outlast them, yet stop soon after
    // instead of running on in silence.
    EXPECT_GT (curve.size(), (size_t) 485);
    EXPECT_LT (curve.size(), (size_t) 700);
    EXPECT_FLOAT_EQ (*std::max_element (curve.begin(), curve.end()), 1.0f);

    // Four seconds would need 176400 values at this rate, so the preview is cut after the first
    // second.
    envelope.setTimes (2000.0f, 2000.0f);
    renderEnvelopePreview (envelope, curve);
    EXPECT_EQ (curve.size(), (size_t) 44100);
}

TEST (ProductDrawings, IconsFrameAndPlatesPaintTheirShapes)
{
    PlayIcon play;
    play.setSize (23, 22);
    play.setOn (true);
    juce::Image image (juce::Image::ARGB, 23, 22, true, juce::SoftwareImageType());
    {
        juce::Graphics g (image);
        play.paint (g);
    }
    // Alpha is forced to full before comparing, so only the colour counts, however translucent the
    // icon is.
    EXPECT_EQ (image.getPixelAt (10, 11).withAlpha ((juce::uint8) 255), juce::Colour (0xffffac1c));
    EXPECT_EQ (image.getPixelAt (2, 2).getAlpha(), 0);

    RoundedFrame frame;
    frame.setSize (215, 196);
    // The point at the left edge and the one near the top lie on the ring, while the middle falls
    // in its hole.
    EXPECT_TRUE (frame.getFramePath().contains (2.0f, 100.0f));
    EXPECT_FALSE (frame.getFramePath().contains (100.0f, 100.0f)) << "only the ring shows";
    EXPECT_TRUE (frame.getFramePath().contains (100.0f, 8.0f));
}

} // namespace
