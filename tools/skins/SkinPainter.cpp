/*
 * Draws knobs, switches, pads, lamps, panels and a background as layered vector shapes on a
 * juce::Graphics, with the state to show passed in on every call as an angle or a flag. The
 * painters work from back to front, so a shadow or base comes before the details that lie on it,
 * and reordering calls buries something. Angles run clockwise from twelve o'clock and become
 * points through polar. The state kept between calls is a pair of typefaces, which setTypefaces
 * must fill before a pedal title or library tag is painted.
 */
#include "SkinPainter.h"

namespace skins
{
namespace
{
    // Reference-counted pointers shared by the whole file: setTypefaces stores them, regularFont
    // and boldFont read them. They are null until the first setTypefaces call and keep the faces
    // alive until they are replaced or static objects are destroyed.
    juce::Typeface::Ptr regularFace, boldFace;

    // Light falls from the upper left on every picture.
    constexpr float lightDegrees = -45.0f;

    // Gives the brightness of an edge facing the given direction, from 0 to 1, ready for
    // interpolatedWith. An edge at -45 degrees yields 1, one at 45 degrees yields 0.5, and one at
    // 135 degrees, facing away from the light, yields 0.
    float lightAt (float degrees)
    {
        return 0.5f + 0.5f * std::cos (juce::degreesToRadians (degrees - lightDegrees));
    }

    juce::Path circle (juce::Point<float> c, float r)
    {
        juce::Path p;
        p.addEllipse (c.x - r, c.y - r, 2.0f * r, 2.0f * r);
        return p;
    }

    void fillCircle (juce::Graphics& g, juce::Point<float> c, float r)
    {
        g.fillEllipse (c.x - r, c.y - r, 2.0f * r, 2.0f * r);
    }

    void strokeCircle (juce::Graphics& g, juce::Point<float> c, float r, float width)
    {
        g.drawEllipse (c.x - r, c.y - r, 2.0f * r, 2.0f * r, width);
    }

    void radialFill (juce::Graphics& g, juce::Point<float> c, float r, juce::Colour inner, juce::Colour outer,
                     juce::Point<float> highlightOffset)
    {
        // The second point sets the gradient's radius, here 1.2 r measured from the shifted
        // highlight rather than from c. With the highlight moved up and left, the far lower-right
        // edge lies beyond that radius and stays flat in the outer colour.
        juce::ColourGradient grad (inner, c + highlightOffset, outer, c + highlightOffset + juce::Point<float> (r * 1.2f, 0.0f), true);
        g.setGradientFill (grad);
        fillCircle (g, c, r);
    }

    // The gradient spans the path's own bounds, so the path has to be in its final place before
    // the call. It also leaves the gradient as the current fill, which is why callers set a colour
    // again before drawing the next detail.
    void linearFill (juce::Graphics& g, const juce::Path& p, juce::Colour top, juce::Colour bottom)
    {
        auto b = p.getBounds();
        g.setGradientFill (juce::ColourGradient (top, b.getX(), b.getY(), bottom, b.getX(), b.getBottom(), false));
        g.fillPath (p);
    }

    void drawPointerLine (juce::Graphics& g, juce::Point<float> c, float from, float to, float degrees,
                          float width, juce::Colour colour)
    {
        // The line is turned into an outline so that the same shape can be filled twice, first as
        // a shadow and then in colour. Rounded ends add half the width beyond from and to, which
        // are distances from the centre.
        juce::Path centreLine, p;
        centreLine.startNewSubPath (polar (c, from, degrees));
        centreLine.lineTo (polar (c, to, degrees));
        juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (p, centreLine);
        g.setColour (juce::Colours::black.withAlpha (0.45f));
        // The shadow is shifted straight down on the screen, not along the pointer, so it keeps
        // agreeing with the fixed light while the knob turns.
        g.fillPath (p, juce::AffineTransform::translation (0.0f, width * 0.35f));
        g.setColour (colour);
        g.fillPath (p);
    }

    // A dark fluted knob body: skirt with rotating flutes, domed cap. Used by several knobs.
    void paintDarkBody (juce::Graphics& g, juce::Point<float> c, float r, float degrees, int flutes,
                        juce::Colour capLight, juce::Colour capDark)
    {
        // The floors keep a soft edge on very small knobs, where the scaled values would truncate
        // to 0. For r = 40 the shadow radius is 7 and the drop 3; for r = 5 both scaled values are
        // 0 and the floors give 2 and 1.
        fillShadowed (g, circle (c, r), juce::Colours::black.withAlpha (0.55f), juce::jmax (2, (int) (r * 0.18f)),
                      { 0, juce::jmax (1, (int) (r * 0.08f)) });

        linearFill (g, circle (c, r), juce::Colour (0xff3c3d3f), juce::Colour (0xff09090a));

        for (int k = 0; k < flutes; ++k)
        {
            // Flutes turn with the knob, but their brightness comes from the resulting screen
            // angle. That makes the light stand still while the ridges move through it. Adding
            // degrees after computing lit would make the highlight rotate with the knob.
            const float a = degrees + 360.0f * (float) k / (float) flutes;
            const float lit = lightAt (a);
            g.setColour (juce::Colour (0xff0b0b0c).interpolatedWith (juce::Colour (0xff6a6b6e), lit));
            juce::Path flute;
            flute.addLineSegment ({ polar (c, r * 0.80f, a), polar (c, r * 0.97f, a) }, juce::jmax (1.0f, r * 0.09f));
            g.fillPath (flute);
        }

        // The cap ends at 0.76 r and the flutes start at 0.80 r. The dark ring is centred between
        // them at 0.79 r, so it covers the inner flute ends and reads as a gap around the cap.
        const float capR = r * 0.76f;
        g.setColour (juce::Colours::black.withAlpha (0.7f));
        strokeCircle (g, c, capR + r * 0.03f, juce::jmax (1.0f, r * 0.04f));
        radialFill (g, c, capR, capLight, capDark, { -capR * 0.35f, -capR * 0.45f });

        // A soft highlight on the upper rim of the cap.
        juce::Path rim;
        // Arc angles use the same clockwise-from-top convention as polar. The span from -80 to 10
        // degrees is centred on -35, close to the light direction, and ignores the knob angle so
        // the highlight stays put.
        rim.addCentredArc (c.x, c.y, capR * 0.92f, capR * 0.92f, 0.0f,
                           juce::degreesToRadians (-80.0f), juce::degreesToRadians (10.0f), true);
        g.setColour (juce::Colours::white.withAlpha (0.16f));
        g.strokePath (rim, juce::PathStrokeType (juce::jmax (1.0f, r * 0.05f), juce::PathStrokeType::curved,
                                                 juce::PathStrokeType::rounded));
    }

    void printLegend (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, juce::Font font,
                      juce::Colour ink, juce::Justification just = juce::Justification::centred)
    {
        g.setFont (font);
        g.setColour (ink);
        // Text is kept to one line and may be squeezed to 80 percent of its width before it gets
        // shortened. The area is rounded to whole units first.
        g.drawFittedText (text, area.toNearestInt(), just, 1, 0.8f);
    }

    void screw (juce::Graphics& g, juce::Point<float> c, float r, float slotDegrees)
    {
        fillShadowed (g, circle (c, r), juce::Colours::black.withAlpha (0.5f), 2, { 0, 1 });
        radialFill (g, c, r, juce::Colour (0xffe6e6e4), juce::Colour (0xff6f7072), { -r * 0.4f, -r * 0.4f });
        g.setColour (juce::Colour (0xff2a2a2a));
        juce::Path slot;
        // The slot runs through the centre to the opposite side, so it is 1.5 r long and
        // slotDegrees and slotDegrees + 180 give the same picture.
        slot.addLineSegment ({ polar (c, r * 0.75f, slotDegrees), polar (c, r * 0.75f, slotDegrees + 180.0f) }, r * 0.28f);
        g.fillPath (slot);
    }
}

// Stops in clockwise degrees from the top, unevenly spaced: -28 to 16 is a gap of 44 degrees, 107
// to 133 only 26. paintSelectorKnob prints a mark at every entry, so its pointer meets a mark only
// when it is given one of these values.
const float selectorAngles[10] = { -132.0f, -107.0f, -84.0f, -56.0f, -28.0f, 16.0f, 54.0f, 83.0f, 107.0f, 133.0f };

void setTypefaces (juce::Typeface::Ptr regular, juce::Typeface::Ptr bold)
{
    regularFace = regular;
    boldFace = bold;
}

// Both font getters build a new font from the face stored at the time of the call, so a later
// setTypefaces affects new fonts only.
juce::Font regularFont (float height) { return juce::Font (regularFace).withHeight (height); }
juce::Font boldFont (float height) { return juce::Font (boldFace).withHeight (height); }

// Sine goes to x and minus cosine to y because y grows downwards and zero points up. From centre
// (50, 50) with radius 10, 90 degrees gives (60, 50) and -135 degrees gives about (42.9, 57.1),
// the lower left where a knob's travel begins.
juce::Point<float> polar (juce::Point<float> centre, float radius, float degrees)
{
    const auto a = juce::degreesToRadians (degrees);
    return { centre.x + radius * std::sin (a), centre.y - radius * std::cos (a) };
}

float knobAngleForFrame (int frame, int frameCount)
{
    // Dividing by frameCount - 1 makes the last frame land exactly on the end stop. With 101
    // frames, frame 0 is -135, frame 50 is 0 and frame 100 is 135. frameCount must be at least 2,
    // since 1 makes the divisor zero.
    return -135.0f + 270.0f * (float) frame / (float) (frameCount - 1);
}

// Draws just the shadow and leaves the path itself unfilled, despite the name. Callers fill the
// same path straight afterwards, which hides the part of the shadow under the shape. The radius
// has to be above zero for juce::DropShadow.
void fillShadowed (juce::Graphics& g, const juce::Path& p, juce::Colour shadow, int radius, juce::Point<int> offset)
{
    juce::DropShadow (shadow, radius, offset).drawForPath (g, p);
}

void addNoise (juce::Image& image, juce::Rectangle<int> area, int amplitude, juce::int64 seed)
{
    // A fixed seed makes the grain repeatable: the same image, area, amplitude and seed give the
    // same result, so a picture can be rendered again without its texture changing.
    juce::Random random (seed);
    juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);
    // Clipping to the image keeps the pixel access below inside the bitmap. An area that lies
    // wholly outside becomes empty and the loops do nothing.
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            auto c = data.getPixelColour (x, y);
            // Fully transparent pixels are left alone so that the grain does not spread outside
            // the painted shape. They also take no random number, so the pattern depends on which
            // pixels are covered.
            if (c.getAlpha() == 0)
                continue;
            // The result covers -amplitude to +amplitude inclusive: amplitude 4 draws 0 to 8 and
            // subtracts 4. The amplitude must not be negative, and 0 leaves the brightness as it
            // was.
            const int n = random.nextInt (2 * amplitude + 1) - amplitude;
            // One n is added to red, green and blue alike, so the grain changes brightness rather
            // than tint. Limiting before the cast prevents wrap-around: 253 + 4 becomes 255, where
            // a bare cast of 257 would give 1.
            auto clamp = [n] (juce::uint8 v) { return (juce::uint8) juce::jlimit (0, 255, (int) v + n); };
            data.setPixelColour (x, y, juce::Colour (clamp (c.getRed()), clamp (c.getGreen()), clamp (c.getBlue()), c.getAlpha()));
        }
}

void fillBrushedDisc (juce::Graphics& g, juce::Point<float> c, float r, juce::Colour base)
{
    radialFill (g, c, r, base.brighter (0.35f), base.darker (0.45f), { -r * 0.3f, -r * 0.4f });
    // Concentric turning marks of a machined cap.
    for (float rr = r * 0.08f; rr < r; rr += 1.3f)
    {
        // Two sines of different periods are averaged to between -1 and 1, which avoids evenly
        // repeating rings. The sign picks white or black and the size sets the opacity, up to
        // 0.07. Ring spacing is a fixed 1.3 units, so a larger disc gets more rings, not wider
        // ones.
        const float shade = (std::sin (rr * 2.7f) + std::sin (rr * 0.9f + 1.0f)) * 0.5f;
        g.setColour ((shade > 0 ? juce::Colours::white : juce::Colours::black).withAlpha (std::abs (shade) * 0.07f));
        strokeCircle (g, c, rr, 0.8f);
    }
    // The two broad reflections of a lathe-turned surface.
    for (float a : { -45.0f, 135.0f })
    {
        juce::Path wedge;
        wedge.startNewSubPath (c);
        // The arc joins on to the centre point set above, and closing the path returns there,
        // giving a 36 degree slice. No knob angle enters, so the reflections stay still when
        // paintSilverKnob turns.
        wedge.addCentredArc (c.x, c.y, r, r, 0.0f, juce::degreesToRadians (a - 18.0f), juce::degreesToRadians (a + 18.0f));
        wedge.closeSubPath();
        // The slice at -45 degrees faces the light and gets the stronger white; the one opposite
        // is about half as bright.
        g.setColour (juce::Colours::white.withAlpha (a < 0 ? 0.22f : 0.10f));
        g.fillPath (wedge);
    }
}

void paintBlackFlutedKnob (juce::Graphics& g, juce::Rectangle<float> area, float degrees)
{
    const auto c = area.getCentre();
    // The radius comes from the width alone, so the area is expected to be square. At width 100
    // the radius is 40, and the shadow adds 7 of blur and 3 of drop, which just reaches the edge
    // at 50. A larger factor would push the shadow out of the picture.
    const float r = area.getWidth() * 0.40f;
    paintDarkBody (g, c, r, degrees, 28, juce::Colour (0xff4a4b4e), juce::Colour (0xff111113));
    drawPointerLine (g, c, r * 0.22f, r * 0.70f, degrees, area.getWidth() * 0.055f, juce::Colour (0xfff4f4f0));
}

void paintBlueScaleKnob (juce::Graphics& g, juce::Rectangle<float> area, float degrees)
{
    const auto c = area.getCentre();
    const float size = juce::jmin (area.getWidth(), area.getHeight());

    // Scale ring: 31 segments; those up to the pointer glow blue.
    const int ticks = 31;
    for (int k = 0; k < ticks; ++k)
    {
        const float a = -135.0f + 270.0f * (float) k / (float) (ticks - 1);
        // The small slack absorbs float rounding when the pointer sits exactly on a tick. Ticks
        // are 9 degrees apart: at 0 degrees, ticks 0 to 15 are lit, and at the lower stop of -135
        // the first one still is.
        const bool lit = a <= degrees + 0.01f;
        juce::Path seg;
        seg.addLineSegment ({ polar (c, size * 0.405f, a), polar (c, size * 0.47f, a) }, size * 0.028f);
        if (lit)
        {
            // The halo is stroked around the segment's outline first and spreads 0.015 of the size
            // to either side. The solid colour set next is then filled over it, leaving the glow
            // visible around the edge.
            g.setColour (juce::Colour (0xff2f8fff).withAlpha (0.35f));
            g.strokePath (seg, juce::PathStrokeType (size * 0.03f));
            g.setColour (juce::Colour (0xff62b8ff));
        }
        else
        {
            g.setColour (juce::Colour (0xff1e2a38));
        }
        g.fillPath (seg);
    }

    // The body stops at 0.36 of the size while the ticks begin at 0.405, so turning the flutes
    // never covers the scale. The scale is painted first and may catch the body's soft shadow.
    const float r = size * 0.36f;
    paintDarkBody (g, c, r, degrees, 24, juce::Colour (0xff45474b), juce::Colour (0xff0f1012));
    drawPointerLine (g, c, r * 0.2f, r * 0.70f, degrees, size * 0.05f, juce::Colour (0xfff2f6ff));
}

void paintSelectorKnob (juce::Graphics& g, juce::Rectangle<float> area, float degrees)
{
    const auto c = area.getCentre();
    // Everything is scaled from the height; the width only helps to find the centre. The area may
    // therefore be wider than it is high without stretching the knob.
    const float h = area.getHeight();

    // A short index mark per band just outside the skirt; the band labels around it are the scale.
    for (float a : selectorAngles)
    {
        juce::Path mark;
        mark.addLineSegment ({ polar (c, h * 0.30f, a), polar (c, h * 0.345f, a) }, h * 0.012f);
        g.setColour (juce::Colour (0xff2b2a22));
        g.fillPath (mark);
    }

    // Round skirted base.
    const float baseR = h * 0.27f;
    fillShadowed (g, circle (c, baseR), juce::Colours::black.withAlpha (0.6f), 6, { 0, 3 });
    linearFill (g, circle (c, baseR), juce::Colour (0xff3a3a3a), juce::Colour (0xff0a0a0a));
    for (int k = 0; k < 36; ++k)
    {
        // With 36 ridges 10 degrees apart the skirt looks the same after every 10 degree turn, so
        // it is the bar that shows the position.
        const float a = degrees + 10.0f * (float) k;
        g.setColour (juce::Colour (0xff0c0c0c).interpolatedWith (juce::Colour (0xff565656), lightAt (a)));
        juce::Path f;
        f.addLineSegment ({ polar (c, baseR * 0.84f, a), polar (c, baseR * 0.98f, a) }, 1.6f);
        g.fillPath (f);
    }

    // Chicken-head pointer bar, tapered towards the tip.
    juce::Path bar;
    const float tip = h * 0.40f, tail = h * 0.20f, wide = h * 0.11f, narrow = h * 0.045f;
    // The bar is built pointing up with the pivot at the origin, because the rotation below turns
    // about the origin and only then moves the shape to the centre. Its rounded tip reaches past
    // 0.40 h, so it covers the index mark it points to, which ends at 0.345 h.
    bar.startNewSubPath (-narrow, -tip);
    bar.quadraticTo (0.0f, -tip - narrow, narrow, -tip);
    bar.lineTo (wide, 0.0f);
    bar.quadraticTo (wide * 0.9f, tail, 0.0f, tail);
    bar.quadraticTo (-wide * 0.9f, tail, -wide, 0.0f);
    bar.closeSubPath();
    const auto toKnob = juce::AffineTransform::rotation (juce::degreesToRadians (degrees)).translated (c);
    // The shape is turned before it is shadowed and filled, not through the graphics context. The
    // shadow then falls downwards and the gradient runs from top to bottom of the screen at every
    // angle.
    bar.applyTransform (toKnob);
    fillShadowed (g, bar, juce::Colours::black.withAlpha (0.6f), 5, { 0, 3 });
    linearFill (g, bar, juce::Colour (0xff3b3b3d), juce::Colour (0xff0d0d0e));
    g.setColour (juce::Colours::white.withAlpha (0.12f));
    g.strokePath (bar, juce::PathStrokeType (1.2f));

    radialFill (g, c, baseR * 0.55f, juce::Colour (0xff48484b), juce::Colour (0xff141415), { -baseR * 0.2f, -baseR * 0.25f });
    // The line starts at 0.14 h, just inside the hub's edge at about 0.149 h, and is drawn after
    // the hub so that no gap shows between them.
    drawPointerLine (g, c, h * 0.14f, h * 0.36f, degrees, h * 0.03f, juce::Colour (0xfff6f4ea));
}

void paintSmallKnob (juce::Graphics& g, juce::Rectangle<float> area, float degrees)
{
    const auto c = area.getCentre();
    // Built like the black fluted knob, but with 16 flutes instead of 28 and a pointer 0.075 of
    // the width instead of 0.055, so the details are coarser relative to the knob.
    const float r = area.getWidth() * 0.42f;
    paintDarkBody (g, c, r, degrees, 16, juce::Colour (0xff4a4b4e), juce::Colour (0xff111113));
    drawPointerLine (g, c, r * 0.2f, r * 0.72f, degrees, area.getWidth() * 0.075f, juce::Colour (0xfff4f4f0));
}

void paintSilverKnob (juce::Graphics& g, juce::Rectangle<float> area, float degrees)
{
    const auto c = area.getCentre();
    const float size = area.getWidth();

    // Printed scale: 11 ticks, the ends longer.
    for (int k = 0; k <= 10; ++k)
    {
        const float a = -135.0f + 27.0f * (float) k;
        // The middle tick is long too: k = 5 gives -135 + 27 * 5 = 0 degrees, straight up. Long
        // ticks grow inwards, starting at 0.40 instead of 0.42, so the outer ends stay on one
        // circle.
        const bool major = k == 0 || k == 5 || k == 10;
        g.setColour (juce::Colour (0xff24221d));
        juce::Path t;
        t.addLineSegment ({ polar (c, size * (major ? 0.40f : 0.42f), a), polar (c, size * 0.48f, a) }, size * 0.018f);
        g.fillPath (t);
    }

    const float r = size * 0.36f;
    fillShadowed (g, circle (c, r), juce::Colours::black.withAlpha (0.55f), 5, { 0, 3 });
    linearFill (g, circle (c, r), juce::Colour (0xffd9dadb), juce::Colour (0xff5d5f62));
    // Knurled skirt edge.
    for (int k = 0; k < 48; ++k)
    {
        const float a = degrees + 7.5f * (float) k;
        g.setColour (juce::Colour (0xff55575a).interpolatedWith (juce::Colour (0xfff2f2f2), lightAt (a)));
        juce::Path f;
        f.addLineSegment ({ polar (c, r * 0.86f, a), polar (c, r * 0.99f, a) }, 1.4f);
        g.fillPath (f);
    }
    // The disc stops at 0.82 r, short of the knurls that start at 0.86 r. The thin dark circle
    // drawn next marks the edge between them.
    fillBrushedDisc (g, c, r * 0.82f, juce::Colour (0xffb5b7ba));
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    strokeCircle (g, c, r * 0.82f, 1.0f);

    // Engraved pointer groove.
    drawPointerLine (g, c, r * 0.15f, r * 0.78f, degrees, size * 0.045f, juce::Colour (0xff151515));
}

void paintRingKnob (juce::Graphics& g, juce::Rectangle<float> area, float degrees)
{
    const auto c = area.getCentre();
    const float size = juce::jmin (area.getWidth(), area.getHeight());

    // End dots of the travel.
    for (float a : { -135.0f, 135.0f })
    {
        g.setColour (juce::Colour (0xffe8e6dc));
        fillCircle (g, polar (c, size * 0.455f, a), size * 0.028f);
    }

    // Metal ring, fixed.
    const float ringR = size * 0.40f;
    fillShadowed (g, circle (c, ringR), juce::Colours::black.withAlpha (0.55f), 4, { 0, 2 });
    linearFill (g, circle (c, ringR), juce::Colour (0xffe4e5e6), juce::Colour (0xff4a4c4f));
    g.setColour (juce::Colour (0xff17181a));
    fillCircle (g, c, ringR * 0.84f);

    const float r = ringR * 0.80f;
    paintDarkBody (g, c, r, degrees, 20, juce::Colour (0xff46474a), juce::Colour (0xff101012));
    drawPointerLine (g, c, r * 0.18f, r * 0.72f, degrees, size * 0.05f, juce::Colour (0xfff4f2ea));
}

void paintPad (juce::Graphics& g, juce::Rectangle<float> area, bool raised)
{
    // The frame is the same in both states, so switching between the two pictures does not make
    // the pad jump. The margin around it leaves room for the raised shadow, which reaches 8 + 4 =
    // 12 units down and fits once the area is 120 high.
    auto frame = area.reduced (area.getWidth() * 0.10f, area.getHeight() * 0.10f);
    juce::Path outer;
    outer.addRoundedRectangle (frame, 6.0f);
    if (raised)
        fillShadowed (g, outer, juce::Colours::black.withAlpha (0.75f), 8, { 0, 4 });

    // Brass frame.
    linearFill (g, outer, juce::Colour (0xffe8cf7e), juce::Colour (0xff8a6a22));
    g.setColour (juce::Colour (0xff4d3a10));
    g.strokePath (outer, juce::PathStrokeType (1.0f));

    auto pad = frame.reduced (raised ? 5.0f : 3.0f);
    juce::Path inner;
    inner.addRoundedRectangle (pad, 4.0f);
    if (raised)
    {
        linearFill (g, inner, juce::Colour (0xff55575b), juce::Colour (0xff26272a));
        g.setColour (juce::Colours::white.withAlpha (0.18f));
        g.drawLine (pad.getX() + 4, pad.getY() + 1.5f, pad.getRight() - 4, pad.getY() + 1.5f, 1.5f);
        g.setColour (juce::Colours::black.withAlpha (0.5f));
        g.drawLine (pad.getX() + 4, pad.getBottom() - 1.0f, pad.getRight() - 4, pad.getBottom() - 1.0f, 2.0f);
    }
    else
    {
        // The gradient is dark at the top and lighter below, the reverse of the raised pad, which
        // makes the surface read as sunken.
        linearFill (g, inner, juce::Colour (0xff050505), juce::Colour (0xff1a1a1b));
        // Pressed in: the frame's shadow falls on the pad.
        g.setColour (juce::Colours::black.withAlpha (0.6f));
        g.strokePath (inner, juce::PathStrokeType (2.0f));
    }
}

void paintVerticalSwitch (juce::Graphics& g, juce::Rectangle<float> area, bool thumbUp)
{
    auto plate = area.reduced (2.0f);
    juce::Path p;
    p.addRoundedRectangle (plate, 5.0f);
    linearFill (g, p, juce::Colour (0xff2d2e30), juce::Colour (0xff121213));
    g.setColour (juce::Colours::black);
    g.strokePath (p, juce::PathStrokeType (1.0f));

    auto slot = plate.reduced (plate.getWidth() * 0.32f, 6.0f);
    g.setColour (juce::Colour (0xff020202));
    g.fillRoundedRectangle (slot, 3.0f);

    const float thumbH = plate.getHeight() * 0.42f;
    // The thumb keeps 4 units from the plate's end in either position. For a 40 by 84 area the
    // plate spans 2 to 82 and the thumb is 33.6 high, so it covers 6 to 39.6 when up and 44.4 to
    // 78 when down.
    auto thumb = juce::Rectangle<float> (plate.getX() + 4.0f, thumbUp ? plate.getY() + 4.0f : plate.getBottom() - 4.0f - thumbH,
                                         plate.getWidth() - 8.0f, thumbH);
    juce::Path t;
    t.addRoundedRectangle (thumb, 3.0f);
    // In the lower position the plate ends 4 units below the thumb. A blur of 4 shifted by -1
    // reaches 3 units down and stays on the plate; the shift of 3 used for the upper position
    // would spill over the edge.
    fillShadowed (g, t, juce::Colours::black.withAlpha (0.8f), 4, { 0, thumbUp ? 3 : -1 });
    if (thumbUp)
        linearFill (g, t, juce::Colour (0xffffd27a), juce::Colour (0xffe08a10));
    else
        linearFill (g, t, juce::Colour (0xffb9babc), juce::Colour (0xff6d6e71));
    g.setColour (juce::Colours::black.withAlpha (0.35f));
    for (int k = 1; k <= 3; ++k)
    {
        const float y = thumb.getY() + thumb.getHeight() * (float) k / 4.0f;
        g.drawLine (thumb.getX() + 3, y, thumb.getRight() - 3, y, 1.0f);
    }
}

void paintSlideSwitch (juce::Graphics& g, juce::Rectangle<float> area, bool thumbRight, bool mini)
{
    auto plate = area.reduced (2.0f);
    juce::Path p;
    p.addRoundedRectangle (plate, plate.getHeight() * 0.3f);
    fillShadowed (g, p, juce::Colours::black.withAlpha (0.5f), 3, { 0, 2 });
    // The mini flag changes colours only, here and on the thumb: a dark plate with a lighter thumb
    // instead of a silver plate with a dark one. The geometry follows the area in both cases.
    linearFill (g, p, mini ? juce::Colour (0xff2a2a2b) : juce::Colour (0xffd7d8d9), mini ? juce::Colour (0xff0c0c0c) : juce::Colour (0xff808285));
    g.setColour (juce::Colours::black.withAlpha (0.8f));
    g.strokePath (p, juce::PathStrokeType (1.0f));

    auto slot = plate.reduced (plate.getHeight() * 0.22f);
    g.setColour (juce::Colour (0xff060606));
    g.fillRoundedRectangle (slot, slot.getHeight() * 0.4f);

    const float thumbW = slot.getWidth() * 0.5f;
    // The thumb is half the slot wide, so its two positions meet in the middle without
    // overlapping. For a slot from 10 to 50 it covers 10 to 30 or 30 to 50. It stands out 1 unit
    // above and below the slot.
    auto thumb = juce::Rectangle<float> (thumbRight ? slot.getRight() - thumbW : slot.getX(), slot.getY() - 1.0f,
                                         thumbW, slot.getHeight() + 2.0f);
    juce::Path t;
    t.addRoundedRectangle (thumb, thumb.getHeight() * 0.35f);
    fillShadowed (g, t, juce::Colours::black.withAlpha (0.7f), 3, { 0, 2 });
    linearFill (g, t, mini ? juce::Colour (0xff5c5d60) : juce::Colour (0xff3c3d40), mini ? juce::Colour (0xff1b1b1c) : juce::Colour (0xff101011));
    g.setColour (juce::Colours::white.withAlpha (0.25f));
    for (int k = 1; k <= 3; ++k)
    {
        const float x = thumb.getX() + thumb.getWidth() * (float) k / 4.0f;
        g.drawLine (x, thumb.getY() + 3, x, thumb.getBottom() - 3, 1.0f);
    }
}

void paintNoteIcon (juce::Graphics& g, juce::Rectangle<float> area, bool lit)
{
    const auto c = area.getCentre();
    const float r = area.getWidth() * 0.44f;
    if (lit)
    {
        // The glow goes under the disc and is 1.5 units larger, so only a thin ring of it remains
        // visible.
        g.setColour (juce::Colour (0xffffac1c).withAlpha (0.35f));
        fillCircle (g, c, r + 1.5f);
    }
    fillShadowed (g, circle (c, r), juce::Colours::black.withAlpha (0.6f), 3, { 0, 1 });
    if (lit)
        radialFill (g, c, r, juce::Colour (0xffffe2a0), juce::Colour (0xffe08600), { -r * 0.3f, -r * 0.35f });
    else
        radialFill (g, c, r, juce::Colour (0xff4b4c4f), juce::Colour (0xff161617), { -r * 0.3f, -r * 0.35f });

    // An eighth note.
    const juce::Colour ink = lit ? juce::Colour (0xff2a1600) : juce::Colour (0xffc9c9c9);
    g.setColour (ink);
    // The note is laid out on a grid 40 units wide, relative to the centre, and scales with the
    // area. At a width of 80, u is 2 and the stem is 4 wide and 31 high.
    const float u = area.getWidth() / 40.0f;
    juce::Path head;
    head.addEllipse (-4.6f * u, -3.2f * u, 9.2f * u, 6.4f * u);
    // The head is created around the origin so that the tilt, about 26 degrees counter-clockwise,
    // turns it about its own middle before it is moved. Rotating it after placement would swing it
    // away from the stem.
    head.applyTransform (juce::AffineTransform::rotation (-0.45f).translated (c.x - 2.5f * u, c.y + 6.0f * u));
    g.fillPath (head);
    g.fillRect (c.x + 1.2f * u, c.y - 10.0f * u, 2.0f * u, 15.5f * u);
    juce::Path flag;
    // The flag starts and ends at 3.2 u, the right edge of the stem, so the two filled shapes join
    // without a seam.
    flag.startNewSubPath (c.x + 3.2f * u, c.y - 10.0f * u);
    flag.cubicTo (c.x + 4.0f * u, c.y - 6.0f * u, c.x + 9.5f * u, c.y - 5.0f * u, c.x + 7.5f * u, c.y + 1.0f * u);
    flag.cubicTo (c.x + 8.0f * u, c.y - 3.5f * u, c.x + 5.0f * u, c.y - 4.5f * u, c.x + 3.2f * u, c.y - 5.5f * u);
    flag.closeSubPath();
    g.fillPath (flag);
}

void paintLed (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour hue, bool lit)
{
    const auto c = area.getCentre();
    const float r = juce::jmin (area.getWidth(), area.getHeight()) * 0.36f;
    // Bezel.
    radialFill (g, c, r + 1.6f, juce::Colour (0xff5a5a5a), juce::Colour (0xff0a0a0a), { 0.0f, r * 0.6f });
    if (lit)
    {
        // This translucent disc is larger than the lens but smaller than the bezel at r + 1.6, so
        // it tints the bezel as if light were spilling on to it.
        g.setColour (hue.withAlpha (0.45f));
        fillCircle (g, c, r + 1.2f);
        radialFill (g, c, r, hue.brighter (0.9f), hue, { -r * 0.25f, -r * 0.3f });
    }
    else
    {
        // The unlit lens is a darkened version of the same hue, so a lamp's colour can still be
        // recognised when it is off.
        radialFill (g, c, r, hue.withMultipliedBrightness (0.45f), hue.withMultipliedBrightness (0.18f), { -r * 0.25f, -r * 0.3f });
    }
    g.setColour (juce::Colours::white.withAlpha (lit ? 0.75f : 0.35f));
    g.fillEllipse (c.x - r * 0.55f, c.y - r * 0.65f, r * 0.55f, r * 0.4f);
}

void paintScreen (juce::Graphics& g, juce::Rectangle<float> area)
{
    juce::Path bezel;
    bezel.addRoundedRectangle (area.reduced (1.0f), 10.0f);
    linearFill (g, bezel, juce::Colour (0xff3a3b3e), juce::Colour (0xff141416));
    g.setColour (juce::Colours::black);
    g.strokePath (bezel, juce::PathStrokeType (1.5f));

    // The glass lies under the waveform view: 7, 8 to 107, 64 points, twice that in pixels.
    auto glass = juce::Rectangle<float> (12.0f, 14.0f, area.getWidth() - 24.0f, area.getHeight() - 26.0f);
    juce::Path gp;
    gp.addRoundedRectangle (glass, 5.0f);
    linearFill (g, gp, juce::Colour (0xffdfe6dd), juce::Colour (0xffb7c2b6));
    // Faint grid of the display.
    g.setColour (juce::Colour (0x1a203020));
    // The grid begins one step in, so no line falls on the left edge, and positions are cut to
    // whole pixels to keep the lines sharp.
    for (float x = glass.getX() + 20.0f; x < glass.getRight(); x += 20.0f)
        g.drawVerticalLine ((int) x, glass.getY() + 2, glass.getBottom() - 2);
    for (float y = glass.getY() + 19.0f; y < glass.getBottom(); y += 19.0f)
        g.drawHorizontalLine ((int) y, glass.getX() + 2, glass.getRight() - 2);
    // Inner shadow at the top edge and a reflection.
    g.setGradientFill (juce::ColourGradient (juce::Colours::black.withAlpha (0.25f), 0, glass.getY(),
                                             juce::Colours::transparentBlack, 0, glass.getY() + 8, false));
    // The whole glass is filled, but the gradient is fully transparent from 8 pixels down, so just
    // the top strip gets darker.
    g.fillPath (gp);
    juce::Path glare;
    glare.startNewSubPath (glass.getX(), glass.getY());
    glare.lineTo (glass.getX() + glass.getWidth() * 0.55f, glass.getY());
    glare.lineTo (glass.getX() + glass.getWidth() * 0.35f, glass.getBottom());
    glare.lineTo (glass.getX(), glass.getBottom());
    glare.closeSubPath();
    g.saveState();
    // The glare has square corners on the left, and the clip keeps them inside the rounded glass.
    // The clip must be undone before the outline is stroked, because the outer half of that stroke
    // lies outside the glass.
    g.reduceClipRegion (gp);
    g.setColour (juce::Colours::white.withAlpha (0.10f));
    g.fillPath (glare);
    g.restoreState();
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.strokePath (gp, juce::PathStrokeType (1.0f));
}

void paintHandle (juce::Graphics& g, juce::Rectangle<float> area)
{
    auto body = area.reduced (3.0f, 3.0f);
    juce::Path p;
    p.addRoundedRectangle (body, 6.0f);
    fillShadowed (g, p, juce::Colours::black.withAlpha (0.8f), 4, { 0, 2 });
    linearFill (g, p, juce::Colour (0xff505154), juce::Colour (0xff141415));
    g.setColour (juce::Colours::black);
    g.strokePath (p, juce::PathStrokeType (1.0f));
    // Orange index line and grip ridges.
    g.setColour (juce::Colour (0xffffac1c));
    g.fillRect (body.getCentreX() - 1.5f, body.getY() + 4.0f, 3.0f, body.getHeight() - 8.0f);
    g.setColour (juce::Colours::white.withAlpha (0.18f));
    // The ridges sit at fixed distances, mirrored about the index line. The outermost are 14 units
    // from the centre, so the area needs to be about 36 wide for them to stay on the body.
    for (float dx : { -14.0f, -9.0f, 9.0f, 14.0f })
        g.drawLine (body.getCentreX() + dx, body.getY() + 6, body.getCentreX() + dx, body.getBottom() - 6, 1.5f);
}

void paintDarkButton (juce::Graphics& g, juce::Rectangle<float> area, bool pressed)
{
    auto body = area.reduced (3.0f);
    juce::Path p;
    p.addRoundedRectangle (body, 7.0f);
    // Being pressed is shown by dropping the shadow and the top highlight and by turning the
    // gradient dark side up. The outline does not move between the states.
    if (! pressed)
        fillShadowed (g, p, juce::Colours::black.withAlpha (0.7f), 4, { 0, 2 });
    linearFill (g, p, pressed ? juce::Colour (0xff101011) : juce::Colour (0xff48494c),
                pressed ? juce::Colour (0xff2a2b2d) : juce::Colour (0xff1a1a1c));
    g.setColour (juce::Colours::black);
    g.strokePath (p, juce::PathStrokeType (1.2f));
    if (! pressed)
    {
        g.setColour (juce::Colours::white.withAlpha (0.15f));
        g.drawLine (body.getX() + 7, body.getY() + 1.5f, body.getRight() - 7, body.getY() + 1.5f, 1.2f);
    }
}

void paintDarkPanel (juce::Graphics& g, juce::Rectangle<float> area)
{
    juce::Path p;
    // The 3 unit outline is centred on this edge and covers insets 0.5 to 3.5, so it stays inside
    // the area. The pale line at inset 5 covers 4.25 to 5.75 and does not touch it.
    p.addRoundedRectangle (area.reduced (2.0f), 22.0f);
    linearFill (g, p, juce::Colour (0xff2b2c2f), juce::Colour (0xff17181a));
    g.setColour (juce::Colours::black);
    g.strokePath (p, juce::PathStrokeType (3.0f));
    g.setColour (juce::Colours::white.withAlpha (0.07f));
    g.drawRoundedRectangle (area.reduced (5.0f), 20.0f, 1.5f);
}

void paintSlotBar (juce::Graphics& g, juce::Rectangle<float> area, float firstSlotX, float slotPitch, int slots)
{
    juce::Path p;
    p.addRoundedRectangle (area.reduced (1.0f), 8.0f);
    linearFill (g, p, juce::Colour (0xffe2e2e0), juce::Colour (0xffa9a9a7));
    g.setColour (juce::Colour (0xff5d5d5b));
    g.strokePath (p, juce::PathStrokeType (1.5f));

    // The groove the peg runs in.
    auto groove = juce::Rectangle<float> (area.getX() + 14.0f, area.getCentreY() - 5.0f, area.getWidth() - 28.0f, 10.0f);
    g.setColour (juce::Colour (0xff2a2a2a));
    g.fillRoundedRectangle (groove, 5.0f);
    g.setColour (juce::Colours::white.withAlpha (0.5f));
    g.drawLine (groove.getX() + 4, groove.getBottom() + 1.0f, groove.getRight() - 4, groove.getBottom() + 1.0f, 1.0f);

    // One notch per position, above and below the groove, centred on the positions.
    for (int k = 0; k < slots; ++k)
    {
        // firstSlotX is measured from the left of the area to the middle of the first notch. With
        // area x 10, first slot 30 and pitch 40, notch 2 is centred on 120 and drawn from 118 to
        // 122. Zero slots draws a plain bar.
        const float x = area.getX() + firstSlotX + slotPitch * (float) k;
        g.setColour (juce::Colour (0xff262626));
        g.fillRect (x - 2.0f, area.getY() + 4.0f, 4.0f, 9.0f);
        g.fillRect (x - 2.0f, area.getBottom() - 13.0f, 4.0f, 9.0f);
    }
}

void paintBackground (juce::Graphics& g, juce::Rectangle<float> area)
{
    // The bands are at fixed pixel heights, two pixels to a point, so the area is expected to
    // start at 0, 0 and to extend below 866. The screws at 112 and 846 sit 20 pixels inside the
    // light strip between the two bands.
    const float topBand = 92.0f;      // the top bar, 46 points
    const float lowerBand = 866.0f;   // the effects area starts at 433 points
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xffd0d0ce), 0, topBand, juce::Colour (0xffb8b8b6), 0, lowerBand, false));
    // This fill covers the whole picture, including the parts the dark bands paint over
    // afterwards, so it has to come first.
    g.fillRect (area);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff2c2d30), 0, 0, juce::Colour (0xff161719), 0, topBand, false));
    g.fillRect (area.withHeight (topBand));
    g.setColour (juce::Colour (0xff0a0a0b));
    g.fillRect (0.0f, topBand - 3.0f, area.getWidth(), 3.0f);
    g.setColour (juce::Colours::white.withAlpha (0.5f));
    g.fillRect (0.0f, topBand, area.getWidth(), 1.5f);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff232427), 0, lowerBand, juce::Colour (0xff101112), 0, area.getBottom(), false));
    g.fillRect (0.0f, lowerBand, area.getWidth(), area.getBottom() - lowerBand);
    g.setColour (juce::Colours::black);
    g.fillRect (0.0f, lowerBand, area.getWidth(), 3.0f);

    // Face screws.
    for (auto p : { juce::Point<float> (18, 112), juce::Point<float> (area.getWidth() - 18, 112),
                    juce::Point<float> (18, lowerBand - 20), juce::Point<float> (area.getWidth() - 18, lowerBand - 20) })
        screw (g, p, 7.0f, 30.0f);
}

void paintPedal (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour face, juce::Colour ink, const juce::String& title)
{
    // Die-cast enclosure with a painted face. Controls sit at 20..215 x 20..125 points of the module.
    auto body = area.reduced (4.0f);
    juce::Path enclosure;
    enclosure.addRoundedRectangle (body, 22.0f);
    fillShadowed (g, enclosure, juce::Colours::black.withAlpha (0.7f), 6, { 0, 3 });
    // All shades of the enclosure and face derive from the one face colour, so a new pedal needs
    // just that and an ink that reads well on it.
    linearFill (g, enclosure, face.darker (0.9f), face.darker (2.2f));
    g.setColour (juce::Colours::black);
    g.strokePath (enclosure, juce::PathStrokeType (2.0f));

    auto faceArea = body.reduced (10.0f);
    juce::Path facePath;
    facePath.addRoundedRectangle (faceArea, 16.0f);
    linearFill (g, facePath, face.brighter (0.12f), face.darker (0.12f));
    g.setColour (juce::Colours::white.withAlpha (0.22f));
    g.drawRoundedRectangle (faceArea.reduced (1.5f), 15.0f, 1.5f);
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    g.drawRoundedRectangle (faceArea, 16.0f, 1.5f);

    // The screw centres are 14 units in from the face's corners; with a radius of 6 that leaves 8
    // units to the edges.
    for (auto p : { faceArea.getTopLeft() + juce::Point<float> (14, 14), faceArea.getTopRight() + juce::Point<float> (-14, 14),
                    faceArea.getBottomLeft() + juce::Point<float> (14, -14), faceArea.getBottomRight() + juce::Point<float> (-14, -14) })
        screw (g, p, 6.0f, 45.0f);

    if (title.isNotEmpty())
    {
        // Printed name under the knob legends, with a thin rule on either side.
        auto band = juce::Rectangle<float> (faceArea.getX() + 40.0f, faceArea.getBottom() - 42.0f, faceArea.getWidth() - 80.0f, 30.0f);
        auto font = boldFont (26.0f).withExtraKerningFactor (0.12f);
        // The width is measured with the same letter spacing used for printing, plus 8 units of
        // air, and is limited to the band. With a band of 300 and a textW of 120, the rules are 80
        // long and stop 10 units short of the text space on both sides.
        const float textW = juce::jmin (band.getWidth(), font.getStringWidthFloat (title) * 1.0f + 8.0f);
        g.setColour (ink.withAlpha (0.8f));
        g.fillRect (band.getX(), band.getCentreY() - 1.0f, (band.getWidth() - textW) * 0.5f - 10.0f, 2.0f);
        g.fillRect (band.getCentreX() + textW * 0.5f + 10.0f, band.getCentreY() - 1.0f, (band.getWidth() - textW) * 0.5f - 10.0f, 2.0f);
        printLegend (g, title, band, font, ink);
    }
}

void paintLedButton (juce::Graphics& g, juce::Rectangle<float> area, bool lit)
{
    auto plate = area.reduced (3.0f);
    juce::Path p;
    p.addRoundedRectangle (plate, 6.0f);
    fillShadowed (g, p, juce::Colours::black.withAlpha (0.6f), 4, { 0, 2 });
    linearFill (g, p, juce::Colour (0xffe6e7e8), juce::Colour (0xff77797c));
    g.setColour (juce::Colours::black.withAlpha (0.8f));
    g.strokePath (p, juce::PathStrokeType (1.0f));

    // Round push cap on the right, lamp on the left.
    const juce::Point<float> cap (plate.getRight() - plate.getHeight() * 0.5f - 4.0f, plate.getCentreY());
    const float capR = plate.getHeight() * 0.36f;
    fillShadowed (g, circle (cap, capR), juce::Colours::black.withAlpha (0.6f), 3, { 0, 1 });
    linearFill (g, circle (cap, capR), juce::Colour (0xff404144), juce::Colour (0xff0e0e0f));
    g.setColour (juce::Colours::white.withAlpha (0.2f));
    strokeCircle (g, cap, capR * 0.7f, 1.0f);

    // The lamp is the one part that depends on lit; plate and cap look the same in both states.
    paintLed (g, juce::Rectangle<float> (plate.getX() + 4.0f, plate.getY() + 4.0f, plate.getHeight() - 8.0f, plate.getHeight() - 8.0f),
              juce::Colour (0xffff2a1a), lit);
}

void paintRocker (juce::Graphics& g, juce::Rectangle<float> area, bool lowerPressed)
{
    auto bezel = area.reduced (3.0f);
    juce::Path b;
    b.addRoundedRectangle (bezel, 6.0f);
    fillShadowed (g, b, juce::Colours::black.withAlpha (0.6f), 4, { 0, 2 });
    linearFill (g, b, juce::Colour (0xff2b2b2c), juce::Colour (0xff080808));

    auto rocker = bezel.reduced (6.0f);
    const float mid = rocker.getCentreY();
    auto upper = rocker.withBottom (mid), lower = rocker.withTop (mid);
    auto paintHalf = [&] (juce::Rectangle<float> half, bool pressed, bool top)
    {
        juce::Path h;
        // The four flags round just the outer corners: the top pair for the upper half and the
        // bottom pair for the lower. The corners at the middle stay square so that the halves meet
        // in a straight line.
        h.addRoundedRectangle (half.getX(), half.getY(), half.getWidth(), half.getHeight(), 4.0f, 4.0f, top, top, ! top, ! top);
        if (pressed)
            linearFill (g, h, top ? juce::Colour (0xff6e0d0a) : juce::Colour (0xff8f1410), top ? juce::Colour (0xff8f1410) : juce::Colour (0xff5e0b08));
        else
            linearFill (g, h, top ? juce::Colour (0xffff5a48) : juce::Colour (0xffe02a1c), top ? juce::Colour (0xffd3261a) : juce::Colour (0xffb31b12));
    };
    // The halves get opposite flags, so exactly one is shown pressed. The pressed half uses darker
    // reds.
    paintHalf (upper, ! lowerPressed, true);
    paintHalf (lower, lowerPressed, false);
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.drawLine (rocker.getX(), mid, rocker.getRight(), mid, 2.0f);
    // "I" on the lower half, "O" on the upper.
    g.setColour (juce::Colours::white.withAlpha (0.85f));
    g.fillRect (rocker.getCentreX() - 1.5f, lower.getCentreY() - 9.0f, 3.0f, 18.0f);
    strokeCircle (g, { rocker.getCentreX(), upper.getCentreY() }, 7.0f, 2.5f);
}

void paintLibraryTag (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& text)
{
    auto tag = area.reduced (4.0f, 3.0f);
    juce::Path p;
    p.addRoundedRectangle (tag, 8.0f);
    fillShadowed (g, p, juce::Colours::black.withAlpha (0.5f), 4, { 1, 2 });
    linearFill (g, p, juce::Colour (0xffd8342a), juce::Colour (0xff8e1a14));
    g.setColour (juce::Colour (0xfff5e6c8).withAlpha (0.8f));
    g.drawRoundedRectangle (tag.reduced (4.0f), 6.0f, 1.5f);
    // Eyelet.
    g.setColour (juce::Colour (0xff3a0c08));
    fillCircle (g, { tag.getCentreX(), tag.getY() + 18.0f }, 6.0f);
    g.setColour (juce::Colour (0xffe7d9b0));
    strokeCircle (g, { tag.getCentreX(), tag.getY() + 18.0f }, 7.0f, 2.0f);

    g.saveState();
    // Turns the drawing a quarter turn counter-clockwise about the tag's centre, so the text reads
    // from bottom to top. The saved state is restored afterwards, so the rotation does not affect
    // later drawing.
    g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi, tag.getCentreX(), tag.getCentreY()));
    // Width and height are swapped because the text runs along the tag's height. In the turned
    // coordinates -12 in x means 12 down on the screen, which leaves 32 units free at the top and
    // 8 at the bottom. The eyelet's rim ends 26 below the top, so the text clears it by 6.
    auto rotated = juce::Rectangle<float> (tag.getHeight() - 40.0f, tag.getWidth() - 12.0f).withCentre (tag.getCentre()).translated (-12.0f, 0.0f);
    printLegend (g, text, rotated, boldFont (30.0f).withExtraKerningFactor (0.15f), juce::Colour (0xfff8eed6));
    g.restoreState();
}

} // namespace skins
