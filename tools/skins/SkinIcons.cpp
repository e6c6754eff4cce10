// Window button pairs, padlock pictures and the SVG icons, all in pure black where the code
// recolours black.
#include "SkinPainter.h"

namespace skins
{
namespace
{
    const juce::Colour glyphGrey (0xffd2d2d2), glyphLit (0xffffac1c);

    // Draws the key behind a glyph. Pressing reverses the gradient, dark above lighter, and drops
    // the highlight line along the top, so the key looks sunk.
    void keyPlate (juce::Graphics& g, juce::Rectangle<float> area, bool pressed)
    {
        auto plate = area.reduced (1.5f);
        juce::Path p;
        // Corners are a quarter of the plate's height but at most 6: a 24 pixel picture gives a 21
        // pixel plate and 5.25, while a 50 pixel one reaches the limit.
        p.addRoundedRectangle (plate, juce::jmin (6.0f, plate.getHeight() * 0.25f));
        g.setGradientFill (juce::ColourGradient (pressed ? juce::Colour (0xff151516) : juce::Colour (0xff3a3b3e), 0, plate.getY(),
                                                 pressed ? juce::Colour (0xff232426) : juce::Colour (0xff1c1d1f), 0, plate.getBottom(), false));
        g.fillPath (p);
        g.setColour (juce::Colours::black);
        g.strokePath (p, juce::PathStrokeType (1.0f));
        if (! pressed)
        {
            g.setColour (juce::Colours::white.withAlpha (0.12f));
            g.drawLine (plate.getX() + 4, plate.getY() + 1.2f, plate.getRight() - 4, plate.getY() + 1.2f, 1.0f);
        }
    }

    // The shape is scaled into box with its proportions kept, so the path builders below can use
    // whatever units suit them. The faint wide stroke goes on before the fill, which leaves a glow
    // around the edge.
    void glyph (juce::Graphics& g, const juce::Path& shape, juce::Rectangle<float> box, bool pressed)
    {
        auto p = shape;
        p.applyTransform (p.getTransformToScaleToFit (box, true));
        if (pressed)
        {
            g.setColour (glyphLit.withAlpha (0.35f));
            g.strokePath (p, juce::PathStrokeType (2.0f));
        }
        g.setColour (pressed ? glyphLit : glyphGrey);
        g.fillPath (p);
    }

    juce::Path triangle (bool up)
    {
        juce::Path p;
        if (up) p.addTriangle (0, 10, 10, 0, 20, 10);
        else    p.addTriangle (0, 0, 20, 0, 10, 10);
        return p;
    }

    juce::Path disk()
    {
        juce::Path p;
        p.startNewSubPath (0, 0); p.lineTo (16, 0); p.lineTo (20, 4); p.lineTo (20, 20); p.lineTo (0, 20); p.closeSubPath();
        p.addRectangle (4, 1.5f, 10, 6);
        p.addRectangle (3, 11, 14, 7.5f);
        // Even-odd filling turns the two rectangles inside the outline into holes.
        p.setUsingNonZeroWinding (false);
        return p;
    }

    juce::Path bin()
    {
        juce::Path p;
        // Lid, handle and can touch or stay apart but must not overlap, since even-odd filling
        // would blank a shared area; the slots lie inside the can and are cut out that way.
        p.addRectangle (0, 3, 18, 2.5f);
        p.addRectangle (6, 0, 6, 3);
        juce::Path can;
        can.startNewSubPath (2, 7); can.lineTo (16, 7); can.lineTo (14.5f, 22); can.lineTo (3.5f, 22); can.closeSubPath();
        p.addPath (can);
        juce::Path slots;
        for (float x : { 6.0f, 8.75f, 11.5f })
            slots.addRectangle (x, 9.5f, 1.2f, 10.0f);
        p.addPath (slots);
        p.setUsingNonZeroWinding (false);
        return p;
    }

    juce::Path dice()
    {
        juce::Path p;
        p.addRoundedRectangle (0, 0, 20, 20, 3.5f);
        for (auto [x, y] : { std::pair (5.0f, 5.0f), std::pair (15.0f, 5.0f), std::pair (10.0f, 10.0f), std::pair (5.0f, 15.0f), std::pair (15.0f, 15.0f) })
            p.addEllipse (x - 1.8f, y - 1.8f, 3.6f, 3.6f);
        p.setUsingNonZeroWinding (false);
        return p;
    }

    juce::Path bell()
    {
        juce::Path p;
        p.startNewSubPath (10, 1);
        p.cubicTo (4, 1, 4, 8, 4, 11); p.lineTo (1.5f, 15.5f); p.lineTo (18.5f, 15.5f); p.lineTo (16, 11);
        p.cubicTo (16, 8, 16, 1, 10, 1); p.closeSubPath();
        p.addEllipse (7.5f, 16, 5, 4);
        return p;
    }

    // Four points make one tooth, two on the outer radius and two on the inner. With 8 teeth there
    // are 32 points 11.25 degrees apart: the first two lie at 5.6 and 16.9 degrees on outer, the
    // next two at 28.1 and 39.4 on inner. Angle 0 is straight up and angles grow clockwise.
    // Even-odd filling opens the hole.
    juce::Path gear (float cx, float cy, float outer, float inner, float hole, int teeth)
    {
        juce::Path p;
        for (int k = 0; k < teeth * 4; ++k)
        {
            const float a = juce::MathConstants<float>::twoPi * ((float) k + 0.5f) / (float) (teeth * 4);
            const float r = (k % 4 == 0 || k % 4 == 1) ? outer : inner;
            const juce::Point<float> pt (cx + r * std::sin (a), cy - r * std::cos (a));
            if (k == 0) p.startNewSubPath (pt); else p.lineTo (pt);
        }
        p.closeSubPath();
        p.addEllipse (cx - hole, cy - hole, 2 * hole, 2 * hole);
        p.setUsingNonZeroWinding (false);
        return p;
    }

    juce::Path power()
    {
        juce::Path arc, p;
        // Arc angles run clockwise from the top, so 35 to 325 leaves a gap of 70 degrees there for
        // the bar.
        arc.addCentredArc (10, 11, 8, 8, 0, juce::degreesToRadians (35.0f), juce::degreesToRadians (325.0f), true);
        // glyph fills its path, so lines have to be turned into outlines first.
        juce::PathStrokeType (2.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (p, arc);
        juce::Path bar, barStroke;
        bar.startNewSubPath (10, 1.5f); bar.lineTo (10, 10);
        juce::PathStrokeType (2.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (barStroke, bar);
        p.addPath (barStroke);
        return p;
    }

    juce::Path rescan()
    {
        juce::Path arc, p;
        // The arc leaves 80 degrees open at the top, beside the arrowhead; the last step turns
        // both 40 degrees anticlockwise about the centre.
        arc.addCentredArc (10, 10, 7.5f, 7.5f, 0, juce::degreesToRadians (40.0f), juce::degreesToRadians (320.0f), true);
        juce::PathStrokeType (2.4f).createStrokedPath (p, arc);
        p.addTriangle (10.5f, 0.5f, 16.5f, 3.8f, 10.5f, 7.2f);
        p.applyTransform (juce::AffineTransform::rotation (juce::degreesToRadians (-40.0f), 10, 10));
        return p;
    }

    // Adds the two states of one button. The shape is captured by value because the painters run
    // after this call has returned.
    void addPair (std::vector<PngArt>& art, const juce::String& stem, int w, int h, juce::Path shape, float glyphFraction)
    {
        for (bool pressed : { true, false })
            art.push_back ({ "Window buttons", stem + (pressed ? "Pressed.png" : "Normal.png"), w, h, 1,
                             [shape, pressed, glyphFraction] (juce::Graphics& g, int, juce::Rectangle<float> area)
                             {
                                 keyPlate (g, area, pressed);
                                 // The glyph box is a square based on the shorter side: 62 x 50
                                 // with 0.5 gives 25 pixels, 42 x 24 with 0.45 gives 10.8.
                                 const float s = juce::jmin (area.getWidth(), area.getHeight()) * glyphFraction;
                                 glyph (g, shape, juce::Rectangle<float> (s, s).withCentre (area.getCentre()), pressed);
                             } });
    }

    // Coordinates are in 64ths of the width and count from the image's origin, not from area, so
    // the picture must be a single frame.
    void paintPadlock (juce::Graphics& g, juce::Rectangle<float> area, bool closed)
    {
        const float u = area.getWidth() / 64.0f;
        juce::Path shackle, shackleStroke;
        const float lift = closed ? 0.0f : 8.0f * u;
        shackle.startNewSubPath (18 * u, 30 * u - lift);
        shackle.lineTo (18 * u, 20 * u - lift);
        shackle.addCentredArc (32 * u, 20 * u - lift, 14 * u, 14 * u, 0, -juce::MathConstants<float>::halfPi, juce::MathConstants<float>::halfPi);
        // Closed, the leg runs to 30, behind the body that starts at 28. Open, it stops at 22 - 8
        // = 14, clear of the body.
        shackle.lineTo (46 * u, closed ? 30 * u : 22 * u - lift);
        juce::PathStrokeType (7 * u, juce::PathStrokeType::curved, juce::PathStrokeType::butt).createStrokedPath (shackleStroke, shackle);
        g.setColour (juce::Colour (0xff1a1a1a));
        // The dark stroke goes under the fill, so its outer half remains as an outline. The body
        // is painted after the shackle and so lies in front of it.
        g.strokePath (shackleStroke, juce::PathStrokeType (3 * u));
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xffeeeeee), 0, 4 * u, juce::Colour (0xff8d8f93), 0, 30 * u, false));
        g.fillPath (shackleStroke);

        juce::Path body;
        body.addRoundedRectangle (8 * u, 28 * u, 48 * u, 32 * u, 6 * u);
        g.setColour (juce::Colour (0xff1a1a1a));
        g.strokePath (body, juce::PathStrokeType (3 * u));
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xffffd35a), 0, 28 * u, juce::Colour (0xffd08a06), 0, 60 * u, false));
        g.fillPath (body);
        g.setColour (juce::Colour (0xff3a2600));
        g.fillEllipse (28 * u, 37 * u, 8 * u, 8 * u);
        g.fillRect (30.5f * u, 42 * u, 3 * u, 10 * u);
    }

    // Wraps one path in a document whose viewBox equals its size, so path units are pixels. With
    // evenOdd, a shape inside another becomes a hole, which is how the eyes and text lines below
    // are cut.
    juce::String svgDocument (int w, int h, const juce::String& pathData, bool evenOdd = true)
    {
        return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + juce::String (w) + "\" height=\"" + juce::String (h)
             + "\" viewBox=\"0 0 " + juce::String (w) + " " + juce::String (h) + "\">\n  <path fill=\"#000000\""
             + (evenOdd ? " fill-rule=\"evenodd\"" : "") + " d=\"" + pathData + "\"/>\n</svg>\n";
    }

    // Rounds to one decimal and drops a zero fraction: 10.0 becomes 10, 7.5 stays. Trimming zeros
    // stops at the point, so 100.0 gives 100 and not 1.
    juce::String n (float v) { return juce::String (v, 1).trimCharactersAtEnd ("0").trimCharactersAtEnd ("."); }

    // Two half arcs from the leftmost point, because one SVG arc cannot end where it starts. (224,
    // 336, 40) gives M184 336a40 40 0 1 0 80 0a40 40 0 1 0 -80 0z.
    juce::String circlePath (float cx, float cy, float r)
    {
        return "M" + n (cx - r) + " " + n (cy) + "a" + n (r) + " " + n (r) + " 0 1 0 " + n (2 * r) + " 0a" + n (r) + " " + n (r)
             + " 0 1 0 " + n (-2 * r) + " 0z";
    }

    juce::String rectPath (float x, float y, float w, float h)
    {
        return "M" + n (x) + " " + n (y) + "h" + n (w) + "v" + n (h) + "h" + n (-w) + "z";
    }

    // The closing z joins the last point to the first, so the first is not repeated in the list.
    juce::String polygonPath (std::initializer_list<juce::Point<float>> points)
    {
        juce::String d;
        bool first = true;
        for (auto p : points)
        {
            d << (first ? "M" : "L") << n (p.x) << " " << n (p.y);
            first = false;
        }
        return d + "z";
    }

    // The same tooth pattern as gear, as SVG text. The cog's first point, 5.6 degrees off the top
    // at radius 240, comes out as M343.5 17.2.
    juce::String gearPath (float cx, float cy, float outer, float inner, float hole, int teeth)
    {
        juce::String d;
        for (int k = 0; k < teeth * 4; ++k)
        {
            const float a = juce::MathConstants<float>::twoPi * ((float) k + 0.5f) / (float) (teeth * 4);
            const float r = (k % 4 == 0 || k % 4 == 1) ? outer : inner;
            d << (k == 0 ? "M" : "L") << n (cx + r * std::sin (a)) << " " << n (cy - r * std::cos (a));
        }
        return d + "z" + circlePath (cx, cy, hole);
    }
}

void addWindowButtons (std::vector<PngArt>& art)
{
    // Pressed image first, then the normal one, as the window loads them.
    addPair (art, "prevPreset", 42, 24, triangle (true), 0.45f);
    addPair (art, "nextPreset", 42, 24, triangle (false), 0.45f);
    addPair (art, "savePreset", 62, 50, disk(), 0.5f);
    addPair (art, "deletePreset", 62, 50, bin(), 0.5f);
    addPair (art, "randomizer", 62, 50, dice(), 0.5f);
    addPair (art, "notifications", 40, 40, bell(), 0.55f);
    addPair (art, "options", 40, 40, gear (10, 10, 10, 7.5f, 3.5f, 8), 0.55f);
    addPair (art, "bypass", 40, 40, power(), 0.55f);
    addPair (art, "rescan", 40, 40, rescan(), 0.55f);

    art.push_back ({ "Padlocks", "lockClosed.png", 64, 64, 1, [] (auto& g, int, auto a) { paintPadlock (g, a, true); } });
    art.push_back ({ "Padlocks", "lockOpen.png", 64, 64, 1, [] (auto& g, int, auto a) { paintPadlock (g, a, false); } });
}

std::vector<SvgArt> svgCatalogue()
{
    std::vector<SvgArt> svg;

    // The window's corner grip: an L along the right and bottom edges with rounded ends.
    svg.push_back ({ "Look-and-feel", "cornerGrip.svg",
        "<svg height=\"512\" width=\"512\" xmlns=\"http://www.w3.org/2000/svg\"><path d=\"m386.54199 38.43001c-48.11 0-87.028 38.918-87.028 "
        "87.028v174.056h-174.056c-48.11 0-87.028 38.918-87.028 87.028s38.918 87.028 87.028 87.028h261.084c48.11 0 87.028-38.918 "
        "87.028-87.028v-261.084c0-48.137-38.891-87.028-87.028-87.028z\"/></svg>\n" });

    const juce::String keyhole = circlePath (224, 336, 40) + rectPath (204, 336, 40, 96);
    // The outline fills the lower part of the 448 x 512 view exactly: 48 + 352 + 48 = 448 across,
    // and 224 + 48 + 192 + 48 = 512 down. Both locks use it, so they differ in the shackle alone.
    const juce::String lockBody = "M48 224h352a48 48 0 0 1 48 48v192a48 48 0 0 1-48 48h-352a48 48 0 0 1-48-48v-192a48 48 0 0 1 48-48z";
    svg.push_back ({ "Menu padlocks", "padlockClosed.svg", svgDocument (448, 512,
        "M80 224v-80a144 144 0 0 1 288 0v80h-64v-80a80 80 0 0 0-160 0v80z" + lockBody + keyhole) });
    // Open, the shackle rises 32 higher and its right leg ends at y = 144, 80 above the body.
    svg.push_back ({ "Menu padlocks", "padlockOpen.svg", svgDocument (448, 512,
        "M80 224v-112a144 144 0 0 1 288 0v32h-64v-32a80 80 0 0 0-160 0v112z" + lockBody + keyhole) });

    svg.push_back ({ "Box chevrons", "chevronLeft.svg", svgDocument (320, 512, polygonPath ({ { 248, 40 }, { 296, 88 }, { 128, 256 }, { 296, 424 }, { 248, 472 }, { 32, 256 } })) });
    // The left chevron mirrored, x becoming 320 - x: its 32 is the 288 here.
    svg.push_back ({ "Box chevrons", "chevronRight.svg", svgDocument (320, 512, polygonPath ({ { 72, 40 }, { 288, 256 }, { 72, 472 }, { 24, 424 }, { 192, 256 }, { 24, 88 } })) });

    // The arrow's tip ends at y = 336 in the notch of the tray, whose floor is at 368. The shapes
    // must not overlap, or even-odd filling would blank the common part.
    svg.push_back ({ "Notice icons", "noticeDownload.svg", svgDocument (512, 512,
        polygonPath ({ { 224, 32 }, { 288, 32 }, { 288, 224 }, { 368, 224 }, { 256, 336 }, { 144, 224 }, { 224, 224 } })
        + polygonPath ({ { 32, 304 }, { 160, 304 }, { 208, 368 }, { 304, 368 }, { 352, 304 }, { 480, 304 }, { 480, 480 }, { 32, 480 } })) });
    svg.push_back ({ "Notice icons", "noticeFace.svg", svgDocument (496, 512,
        circlePath (248, 256, 232) + circlePath (168, 200, 32) + circlePath (328, 200, 32)
        + "M136 296q112 128 224 0l-28-14q-84 84-168 0z") });
    svg.push_back ({ "Notice icons", "noticeNews.svg", svgDocument (576, 512,
        "M64 64h448a32 32 0 0 1 32 32v320a32 32 0 0 1-32 32h-448a32 32 0 0 1-32-32v-320a32 32 0 0 1 32-32z"
        + rectPath (88, 112, 400, 64) + rectPath (88, 208, 184, 24) + rectPath (88, 256, 184, 24) + rectPath (88, 304, 184, 24)
        + rectPath (88, 352, 184, 24) + rectPath (304, 208, 184, 168)) });

    svg.push_back ({ "Options menu", "cog.svg", svgDocument (640, 512, gearPath (320, 256, 240, 180, 80, 8)) });

    // The maker's mark: a bold Z in a ring.
    svg.push_back ({ "Top bar", "logo.svg", svgDocument (1500, 1500,
        circlePath (750, 750, 720) + circlePath (750, 750, 600)
        + polygonPath ({ { 400, 420 }, { 1100, 420 }, { 1100, 560 }, { 620, 940 }, { 1100, 940 }, { 1100, 1080 }, { 400, 1080 }, { 400, 940 }, { 880, 560 }, { 400, 560 } })) });

    // Neutral glyphs for the five service links: chat, camera, cloud, people, video.
    svg.push_back ({ "Service glyphs", "serviceChat.svg", svgDocument (512, 512,
        "M96 64h320a64 64 0 0 1 64 64v192a64 64 0 0 1-64 64h-176l-112 96v-96h-32a64 64 0 0 1-64-64v-192a64 64 0 0 1 64-64z"
        + circlePath (160, 224, 32) + circlePath (256, 224, 32) + circlePath (352, 224, 32)) });
    // Two nested circles: 104 cuts the lens opening, and 64 inside it is solid again.
    svg.push_back ({ "Service glyphs", "serviceCamera.svg", svgDocument (512, 512,
        "M64 128h96l32-48h128l32 48h96a32 32 0 0 1 32 32v256a32 32 0 0 1-32 32h-384a32 32 0 0 1-32-32v-256a32 32 0 0 1 32-32z"
        + circlePath (256, 288, 104) + circlePath (256, 288, 64)) });
    // A single closed outline with nothing to cut out, so the fill rule is left at the default.
    svg.push_back ({ "Service glyphs", "serviceCloud.svg", svgDocument (512, 512,
        "M128 416a96 96 0 0 1-8-191a136 136 0 0 1 264-24a108 108 0 0 1 0 215z", false) });
    svg.push_back ({ "Service glyphs", "serviceFriends.svg", svgDocument (512, 512,
        circlePath (176, 160, 72) + "M32 448a144 144 0 0 1 288 0z" + circlePath (360, 192, 56) + "M304 448h176a120 120 0 0 0-176-104z", false) });
    // The triangle is a hole in the rounded rectangle.
    svg.push_back ({ "Service glyphs", "servicePlay.svg", svgDocument (512, 512,
        "M96 96h320a64 64 0 0 1 64 64v192a64 64 0 0 1-64 64h-320a64 64 0 0 1-64-64v-192a64 64 0 0 1 64-64z"
        + polygonPath ({ { 208, 176 }, { 336, 256 }, { 208, 336 } })) });

    return svg;
}

} // namespace skins
