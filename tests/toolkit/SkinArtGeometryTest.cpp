// The drawn skin art measured: sizes and frame counts, knob pointer angles, the selector's
// positions against the octave band labels, the slider bars' slots against the lights, the
// screen glass under the waveform views and the pedal faces under the module controls.
#include "toolkit/SharedData.h"
#include "toolkit/EmbeddedArt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace
{
using vantle::SkinImages;

// The set is decoded on the first call and then shared by the tests below. Being a function-local
// static it keeps its address until the program ends, so the tables may hold pointers such as
// &skins().blackKnobStrip.
const SkinImages& skins()
{
    static const SkinImages set = SkinImages::decodeEmbedded();
    return set;
}

// Brightness from 0 to 255, the three weights adding up to 1. Alpha plays no part, so a caller
// that must tell a transparent pixel from a dark one has to test alpha itself.
float luminance (juce::Colour c) { return 0.299f * c.getRed() + 0.587f * c.getGreen() + 0.114f * c.getBlue(); }

/** Direction (degrees clockwise from up) of the centroid of the pixels that pass the test,
    within an annulus around the frame centre. */
std::optional<float> pointerAngle (const juce::Image& strip, int frames, int frame, float rMin, float rMax,
                                   const std::function<bool (juce::Colour)>& isPointer)
{
    // Frames are stacked from top to bottom. The division drops a remainder, so the strip's height
    // must be a multiple of the frame count or later frames would be read at a drifting offset;
    // the callers assert the height first.
    const int fh = strip.getHeight() / frames, fw = strip.getWidth();
    // Radii are fractions of the frame's shorter side, which lets strips of different sizes use
    // similar limits. For the 180 x 170 selector frame, 0.16 to 0.34 means 27.2 to 57.8 pixels
    // from the centre.
    const float cx = (float) fw / 2.0f, cy = (float) fh / 2.0f, size = (float) juce::jmin (fw, fh);
    double sx = 0, sy = 0;
    int n = 0;
    juce::Image::BitmapData data (strip, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < fh; ++y)
        for (int x = 0; x < fw; ++x)
        {
            // The half pixel moves from a pixel's corner to its middle. Without it the sums would
            // lean up and to the left, which shows most on the 40-pixel knob.
            const float dx = (float) x + 0.5f - cx, dy = (float) y + 0.5f - cy;
            const float r = std::sqrt (dx * dx + dy * dy) / size;
            if (r < rMin || r > rMax)
                continue;
            if (isPointer (data.getPixelColour (x, frame * fh + y)))
            {
                // The sums are not divided by n: dividing both by the same count would leave the
                // direction unchanged.
                sx += dx; sy += dy; ++n;
            }
        }
    // With no matching pixels atan2 (0, 0) would give 0, which reads as a pointer aimed straight
    // up. Returning nothing keeps a missing pointer from passing as a correct one.
    if (n < 3)
        return std::nullopt;
    // Passing x first and negating y, which grows downwards in an image, puts zero at the top and
    // makes clockwise positive. Sums of (0, -10) give 0 degrees, (10, 0) gives 90 and (-10, 0)
    // gives -90.
    return (float) juce::radiansToDegrees (std::atan2 (sx, -sy));
}

// The darkest channel must be above 200, so a bright but saturated colour such as pure yellow,
// whose blue is 0, does not count as white.
bool whitePointer (juce::Colour c) { return c.getAlpha() > 200 && juce::jmin (c.getRed(), c.getGreen(), c.getBlue()) > 200; }
// Here the brightest channel must be below 60. The alpha test matters most in this one, as a fully
// transparent pixel commonly reads as zero in all channels.
bool blackPointer (juce::Colour c) { return c.getAlpha() > 200 && juce::jmax (c.getRed(), c.getGreen(), c.getBlue()) < 60; }

TEST (SkinArt, EveryStoreImageHasItsSizeAndTheSetItsPixelCount)
{
    struct Row { const char* name; int w, h; };
    // The order matters: row i is compared with the file name and the image at index i, so a new
    // image needs its row at the same position as in the set.
    const Row rows[] = {
        { "blackKnobStrip", 120, 15480 }, { "wideBarImage", 1342, 48 }, { "narrowBarImage", 552, 48 },
        { "backgroundImage", 2060, 1220 }, { "largePadImage", 130, 102 }, { "largePadRaisedImage", 130, 102 },
        { "smallPadImage", 94, 88 }, { "smallPadRaisedImage", 94, 88 }, { "verticalSwitchUpImage", 36, 78 },
        { "verticalSwitchDownImage", 36, 78 }, { "slideSwitchRightImage", 77, 34 }, { "slideSwitchLeftImage", 77, 34 },
        { "noteIconOnImage", 40, 40 }, { "noteIconOffImage", 40, 40 }, { "orangeLedOnImage", 24, 22 },
        { "orangeLedOffImage", 24, 22 }, { "greenLedOnImage", 24, 22 }, { "greenLedOffImage", 24, 22 },
        { "screenImage", 228, 144 }, { "handleImage", 58, 34 }, { "darkButtonImage", 96, 44 },
        { "darkButtonAltImage", 96, 44 }, { "darkPanelImage", 1864, 358 }, { "phaserModuleImage", 460, 290 },
        { "echoModuleImage", 460, 290 }, { "octaveModuleImage", 460, 290 }, { "springModuleImage", 460, 290 },
        { "blueScaleKnobStrip", 119, 15222 }, { "selectorKnobStrip", 180, 1700 }, { "smallKnobStrip", 40, 5160 },
        { "silverKnobStrip", 118, 15222 }, { "ringKnobStrip", 90, 11352 }, { "ledButtonOnImage", 70, 51 },
        { "ledButtonOffImage", 70, 51 }, { "rockerLowerImage", 54, 128 }, { "rockerUpperImage", 54, 128 },
        { "miniSwitchRightImage", 52, 24 }, { "miniSwitchLeftImage", 52, 24 }, { "libraryTagImage", 82, 290 },
    };
    // Stops the test when the table and the set differ in length, because the loop below indexes
    // rows up to the set's count.
    ASSERT_EQ (std::size (rows), (size_t) SkinImages::count);

    juce::int64 pixels = 0;
    for (int i = 0; i < SkinImages::count; ++i)
    {
        SCOPED_TRACE (rows[i].name);
        EXPECT_EQ (SkinImages::fileName (i), juce::String (rows[i].name) + ".png");
        const auto& image = skins()[i];
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), rows[i].w);
        EXPECT_EQ (image.getHeight(), rows[i].h);
        pixels += (juce::int64) image.getWidth() * image.getHeight();
    }
    // This total is the sum of w times h over the table; blackKnobStrip alone adds 120 x 15480 =
    // 1857600. Resizing an image therefore means changing both its row and this number.
    EXPECT_EQ (pixels, 10954038);
}

TEST (SkinArt, WindowButtonsPadlocksAndIconsAreEmbeddedAtTheirSizes)
{
    struct Row { const char* name; int w, h; };
    const Row rows[] = {
        { "prevPreset", 42, 24 }, { "nextPreset", 42, 24 }, { "savePreset", 62, 50 }, { "deletePreset", 62, 50 },
        { "randomizer", 62, 50 }, { "notifications", 40, 40 }, { "options", 40, 40 }, { "bypass", 40, 40 }, { "rescan", 40, 40 },
    };
    for (auto& row : rows)
        for (auto* suffix : { "Normal.png", "Pressed.png" })
        {
            // Each name stands for two files, for instance prevPresetNormal.png and
            // prevPresetPressed.png, which must have the same size. The string is kept in a local
            // because toRawUTF8 returns a pointer into it.
            const auto name = juce::String (row.name) + suffix;
            SCOPED_TRACE (name);
            auto* file = vantle::findEmbeddedArt (name.toRawUTF8());
            ASSERT_NE (file, nullptr);
            auto image = juce::ImageFileFormat::loadFrom (file->data, file->size);
            EXPECT_EQ (image.getWidth(), row.w);
            EXPECT_EQ (image.getHeight(), row.h);
        }

    for (auto* name : { "lockClosed.png", "lockOpen.png" })
    {
        auto* file = vantle::findEmbeddedArt (name);
        ASSERT_NE (file, nullptr);
        auto image = juce::ImageFileFormat::loadFrom (file->data, file->size);
        EXPECT_EQ (image.getBounds(), juce::Rectangle<int> (64, 64)) << name;
    }

    struct Svg { const char* name; const char* viewBox; };
    // A null viewBox skips that comparison, as for the corner grip; the other checks still apply
    // to it.
    const Svg svgs[] = {
        { "cornerGrip.svg", nullptr }, { "padlockClosed.svg", "0 0 448 512" }, { "padlockOpen.svg", "0 0 448 512" },
        { "chevronLeft.svg", "0 0 320 512" }, { "chevronRight.svg", "0 0 320 512" }, { "noticeDownload.svg", "0 0 512 512" },
        { "noticeFace.svg", "0 0 496 512" }, { "noticeNews.svg", "0 0 576 512" }, { "cog.svg", "0 0 640 512" },
        { "logo.svg", "0 0 1500 1500" }, { "serviceChat.svg", "0 0 512 512" }, { "serviceCamera.svg", "0 0 512 512" },
        { "serviceCloud.svg", "0 0 512 512" }, { "serviceFriends.svg", "0 0 512 512" }, { "servicePlay.svg", "0 0 512 512" },
    };
    for (auto& svg : svgs)
    {
        SCOPED_TRACE (svg.name);
        auto* file = vantle::findEmbeddedArt (svg.name);
        ASSERT_NE (file, nullptr);
        // The byte count is passed along, so the embedded data needs no terminating zero.
        auto xml = juce::parseXML (juce::String::fromUTF8 ((const char*) file->data, (int) file->size));
        ASSERT_NE (xml, nullptr);
        if (svg.viewBox != nullptr)
        {
            EXPECT_EQ (xml->getStringAttribute ("viewBox"), svg.viewBox);
        }
        // Recoloured by the code: every fill is pure black.
        for (auto* path : xml->getChildWithTagNameIterator ("path"))
            EXPECT_TRUE (! path->hasAttribute ("fill") || path->getStringAttribute ("fill") == "#000000");
        EXPECT_NE (juce::Drawable::createFromSVG (*xml), nullptr);
    }
}

TEST (SkinArt, KnobPointersTurnLinearlyWithTheFrameAndPointUpAtFrame64)
{
    // rMin and rMax bound the ring in which the pointer is looked for, chosen per strip to leave
    // out other marks of the pointer's colour, and the function tells which colour the pointer
    // has.
    struct Row { const char* name; const juce::Image* strip; float rMin, rMax; bool (*pointer) (juce::Colour); };
    const Row rows[] = {
        { "blackKnobStrip", &skins().blackKnobStrip, 0.10f, 0.26f, whitePointer },
        { "blueScaleKnobStrip", &skins().blueScaleKnobStrip, 0.09f, 0.24f, whitePointer },
        { "smallKnobStrip", &skins().smallKnobStrip, 0.10f, 0.28f, whitePointer },
        { "silverKnobStrip", &skins().silverKnobStrip, 0.08f, 0.26f, blackPointer },
        { "ringKnobStrip", &skins().ringKnobStrip, 0.07f, 0.21f, whitePointer },
    };
    for (auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        ASSERT_EQ (row.strip->getHeight() % 129, 0);
        // Steps of 8 measure 17 frames, among them both ends, 0 and 128, and the middle one, 64.
        for (int frame = 0; frame < 129; frame += 8)
        {
            const auto measured = pointerAngle (*row.strip, 129, frame, row.rMin, row.rMax, row.pointer);
            ASSERT_TRUE (measured.has_value()) << "frame " << frame;
            // 129 frames make 128 steps over 270 degrees, about 2.11 degrees each. Frame 0 gives
            // -135, frame 32 gives -67.5 and frame 128 gives 135. The tolerance of 2.5 is a little
            // over one step.
            const float expected = -135.0f + 270.0f * (float) frame / 128.0f;
            EXPECT_NEAR (*measured, expected, 2.5f) << "frame " << frame;
        }
        // Frame 64 was among those measured above, where a missing pointer ends the test, so the
        // optional holds a value here. One degree is less than half a step, so a strip shifted by
        // a single frame fails.
        const auto up = pointerAngle (*row.strip, 129, 64, row.rMin, row.rMax, row.pointer);
        EXPECT_NEAR (*up, 0.0f, 1.0f);
    }
}

TEST (SkinArt, SelectorFramePointsAtItsOctaveBandLabel)
{
    // The band labels' bounds in the octave module, and the selector's centre there: its knob
    // sits at (79, 38) and shows 180 x 170 pixels at half size.
    const juce::Rectangle<float> labels[] = { { 70, 106, 30, 20 }, { 61, 85, 32, 20 }, { 59, 65, 30, 20 }, { 70, 44, 30, 20 },
                                              { 89, 32, 30, 20 }, { 120, 32, 30, 20 }, { 145, 44, 30, 20 }, { 155, 65, 32, 20 },
                                              { 155, 85, 32, 20 }, { 145, 106, 34, 20 } };
    // Half of the 90 x 85 points that the selector covers is added to its corner, giving (124,
    // 80.5).
    const juce::Point<float> centre (79.0f + 45.0f, 38.0f + 42.5f);
    ASSERT_EQ (skins().selectorKnobStrip.getHeight(), 1700);

    for (int i = 0; i < 10; ++i)
    {
        // For label 0 the centre is (85, 116), so the offset is (-39, 35.5) and the angle about
        // -132 degrees. Label 9 lies at about 133. No label comes close to 180, so the two angles
        // can be compared without wrapping.
        const auto towardsLabel = labels[i].getCentre() - centre;
        const float labelAngle = juce::radiansToDegrees (std::atan2 (towardsLabel.x, -towardsLabel.y));
        const auto measured = pointerAngle (skins().selectorKnobStrip, 10, i, 0.16f, 0.34f, whitePointer);
        ASSERT_TRUE (measured.has_value()) << "frame " << i;
        // Neighbouring labels are at least 23 degrees apart as seen from the centre, so with 8
        // degrees of tolerance a frame cannot match the label next to its own.
        EXPECT_NEAR (*measured, labelAngle, 8.0f) << "frame " << i;
    }
}

/** Centres of the dark notches along one pixel row. */
std::vector<float> notchCentres (const juce::Image& bar, int row)
{
    std::vector<float> centres;
    juce::Image::BitmapData data (bar, juce::Image::BitmapData::readOnly);
    int start = -1;
    // Runs one step past the last pixel, where dark is false by the width test, so that a run
    // reaching the right edge is closed too. That test comes first and keeps the pixel reads
    // inside the row.
    for (int x = 0; x <= bar.getWidth(); ++x)
    {
        const bool dark = x < bar.getWidth() && luminance (data.getPixelColour (x, row)) < 90.0f && data.getPixelColour (x, row).getAlpha() > 200;
        if (dark && start < 0)
            start = x;
        else if (! dark && start >= 0)
        {
            // The run covers start up to but not including x, so the midpoint is in pixel edges:
            // dark pixels 38 to 41 give start 38, x 42 and centre 40.
            if (x - start < 12)   // not the frame's edge
                centres.push_back ((float) (start + x) / 2.0f);
            start = -1;
        }
    }
    return centres;
}

TEST (SkinArt, SliderBarSlotsLineUpWithTheStepAndPatternLights)
{
    // Step light i at (51 + 42 i, 116), 12 wide, over the length bar at x 37; pattern light j
    // at (731 + 34 j, 116) over the pattern bar at x 719. Bars show at half their pixel size.
    struct Row { const juce::Image* bar; int count; float firstLight, pitch, barX; };
    const Row rows[] = { { &skins().wideBarImage, 16, 51.0f, 42.0f, 37.0f }, { &skins().narrowBarImage, 8, 731.0f, 34.0f, 719.0f } };
    for (auto& row : rows)
    {
        // One row 8 pixels below the top of the 48-pixel bar and one 8 above its bottom, so a slot
        // has to line up at both ends.
        for (int y : { 8, 40 })
        {
            const auto centres = notchCentres (*row.bar, y);
            ASSERT_EQ ((int) centres.size(), row.count) << "row " << y;
            for (int k = 0; k < row.count; ++k)
            {
                // The 6 is half a light's width. Step light 0 has its centre at 57, which is 20
                // points into the bar and so pixel 40; light 1 is at 99, giving pixel 124.
                const float lightCentre = row.firstLight + row.pitch * (float) k + 6.0f;
                EXPECT_NEAR (centres[(size_t) k], (lightCentre - row.barX) * 2.0f, 1.5f) << "slot " << k;
            }
        }
    }
}

TEST (SkinArt, ScreenGlassLiesUnderTheWaveformView)
{
    // The view sits at (7, 8), 100 x 56 points, inside the 114 x 72 frame: pixels (14, 16) to (214, 128).
    const auto& screen = skins().screenImage;
    juce::Image::BitmapData data (screen, juce::Image::BitmapData::readOnly);
    double sum = 0;
    int n = 0, darkPixels = 0;
    // Stays two pixels inside the view on each side, so that the blended edge of the glass is not
    // measured.
    for (int y = 18; y < 126; ++y)
        for (int x = 16; x < 212; ++x)
        {
            const float l = luminance (data.getPixelColour (x, y));
            sum += l; ++n;
            darkPixels += l < 120.0f ? 1 : 0;
        }
    // The average requires bright glass as a whole, while the count of dark pixels catches a small
    // spot that the average over 21168 pixels would hide.
    EXPECT_GT (sum / n, 170.0);
    EXPECT_EQ (darkPixels, 0);
    // The dark bezel around it.
    for (auto p : { juce::Point<int> (6, 72), juce::Point<int> (221, 72), juce::Point<int> (114, 6), juce::Point<int> (114, 138) })
        EXPECT_LT (luminance (data.getPixelColour (p.x, p.y)), 80.0f) << p.toString();
}

TEST (SkinArt, PedalFacesLieUnderTheirModuleControls)
{
    using R = juce::Rectangle<int>;
    struct Row { const char* name; const juce::Image* image; std::vector<R> controls; };
    // In module points, like the other rectangles, and at the same place in all four modules.
    const R enable (32, 24, 35, 25);
    const Row rows[] = {
        { "echo", &skins().echoModuleImage, { enable, { 28, 47, 59, 59 }, { 91, 47, 59, 59 }, { 154, 47, 59, 59 }, { 19, 48, 20, 20 } } },
        { "phaser", &skins().phaserModuleImage, { enable, { 28, 47, 60, 59 }, { 91, 47, 60, 59 }, { 154, 47, 60, 59 } } },
        { "spring", &skins().springModuleImage, { enable, { 38, 52, 45, 44 }, { 98, 52, 45, 44 }, { 158, 52, 45, 44 } } },
        { "octave", &skins().octaveModuleImage, { enable, { 79, 38, 90, 85 }, { 188, 38, 20, 20 } } },
    };
    for (auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        juce::Image::BitmapData data (*row.image, juce::Image::BitmapData::readOnly);
        // The middle pixel of the 460 x 290 image serves as the reference colour, so the test
        // holds no colour values of its own.
        const auto face = data.getPixelColour (230, 145);
        for (auto control : row.controls)
        {
            // Scales position and size alike: the enable area (32, 24, 35, 25) becomes (64, 48,
            // 70, 50) in pixels.
            const auto px = control * 2;
            int onFace = 0, samples = 0;
            for (int y = px.getY(); y < px.getBottom(); y += 3)
                for (int x = px.getX(); x < px.getRight(); x += 3)
                {
                    const auto c = data.getPixelColour (x, y);
                    // Adds up the differences in brightness, red and blue; green counts through
                    // the brightness. A grey shade 25 levels away scores 75 and passes, one 31
                    // levels away scores 93 and does not.
                    const float d = std::abs (luminance (c) - luminance (face)) + std::abs ((float) c.getRed() - (float) face.getRed())
                                  + std::abs ((float) c.getBlue() - (float) face.getBlue());
                    onFace += (c.getAlpha() == 255 && d < 90.0f) ? 1 : 0;
                    ++samples;
                }
            // Leaves room for a few pixels of shading or print. The enable area has 24 x 17 = 408
            // samples, of which at least 388 must match.
            EXPECT_GT ((double) onFace / samples, 0.95) << control.toString();
        }
    }
}

} // namespace
