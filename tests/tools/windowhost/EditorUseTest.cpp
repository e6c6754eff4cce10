// What a musician meets in the real editor window of each deliverable, driven with xdotool on a
// private Xvfb server and checked by regions of the host window: the context menus, the steps past
// the loop's end, the delete question, the window before the host activates the plug-in, and a
// menu sequence that once left the window black.

#include "HostRun.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using namespace mivex::test;
using EditorUse = DeliverableWindowTest;

// The toolkit's menu face (the look-and-feel's highlighted-background colour, drawn opaque).
const char* const menuFace = "D2D2D2";

int brightness (const std::string& rgb)
{
    const auto v = std::stoul (rgb, nullptr, 16);
    return (int) (((v >> 16) & 0xff) + ((v >> 8) & 0xff) + (v & 0xff)) / 3;
}

TEST_P (EditorUse, KnobAndLengthSliderMenusOpenInTheToolkitsLightGreyFromTheFirstClick)
{
    // Right presses on the Pulse Volume knob and on the sequence length slider, each the first
    // press of the session; then the knob menu's "Parameter Lock" submenu, where the padlock sits.
    const auto r = run ("open\npump 800\ncount " + std::string (menuFace) + "\n"
                        "xdotool mousemove --window %WINDOW 330 377 click 3\npump 300\ncount " + menuFace + "\n"
                        "xdotool mousemove --window %WINDOW 400 364\npump 500\ncount " + menuFace + "\nshot " + shot ("knob-menu") + "\n"
                        "xdotool key Escape\npump 150\nxdotool key Escape\npump 300\ncount " + menuFace + "\n"
                        "xdotool mousemove --window %WINDOW 200 85 click 3\npump 300\ncount " + menuFace + "\nshot " + shot ("slider-menu") + "\n"
                        "xdotool key Escape\npump 300\nclose\n");

    ASSERT_EQ (r.exitCode, 0) << r.text();
    const auto counts = r.all ("count");
    ASSERT_EQ (counts.size(), 5u) << r.text();
    const int closed = number (counts[0], 1);

    // Each menu is drawn inside the editor in the light face: a dark menu, or one opened as a
    // window of its own on the desktop, adds none of it.
    EXPECT_GT (number (counts[1], 1) - closed, 4000) << "knob menu\n" << r.text();
    EXPECT_GT (number (counts[2], 1) - number (counts[1], 1), 3000) << "the lock submenu\n" << r.text();
    EXPECT_LT (std::abs (number (counts[3], 1) - closed), 50) << "the menus closed\n" << r.text();
    EXPECT_GT (number (counts[4], 1) - closed, 2000) << "length slider menu\n" << r.text();
}

TEST_P (EditorUse, StepsPastTheSequenceLengthAreDrawnDimmed)
{
    // Pulse steps 4 and 12 are both off; the length slider's 8th position makes the loop 8 steps.
    const std::string probes = "pixel 183 142\npixel 519 142\npixel 183 121\npixel 519 121\n";
    const auto r = run ("open\npump 800\n" + probes
                        + "xdotool mousemove --window %WINDOW 351 85 click 1\npump 300\nparam 5\n" + probes
                        + "shot " + shot ("steps") + "\nclose\n");

    ASSERT_EQ (r.exitCode, 0) << r.text();
    const auto pixels = r.all ("pixel");
    ASSERT_EQ (pixels.size(), 8u) << r.text();

    // Before: the two steps and their lights look alike.
    EXPECT_TRUE (near (pixels[0].at (2), pixels[1].at (2))) << r.text();
    EXPECT_TRUE (near (pixels[2].at (2), pixels[3].at (2))) << r.text();

    // After: step 12 and its light, past the loop's end, let the light panel show through.
    EXPECT_EQ (pixels[4].at (2), pixels[0].at (2)) << "step 4 plays and stays as it was";
    EXPECT_GT (brightness (pixels[5].at (2)) - brightness (pixels[4].at (2)), 60) << r.text();
    EXPECT_GT (brightness (pixels[7].at (2)) - brightness (pixels[6].at (2)), 30) << r.text();
}

TEST_P (EditorUse, WhatTheDeleteQuestionCoveredIsDrawnAgainWhenItCloses)
{
    // The question opens in the middle of the screen; it is moved over the editor, looked at,
    // and answered Cancel with Escape.
    const auto r = run ("open\npump 800\nkeep before\n"
                        "xdotool mousemove --window %WINDOW 626 21 click 1\npump 300\n"
                        "xdotool search --sync --name ^Delete.Preset$ windowmove %1 300 200\npump 300\n"
                        "shot " + shot ("question") + "\nxdotool key Escape\npump 1000\n"
                        "differ before 8\nshot " + shot ("after") + "\nclose\n");

    ASSERT_EQ (r.exitCode, 0) << r.text();
    const auto differ = r.find ("differ");
    ASSERT_GE (differ.size(), 2u) << r.text();

    // As before the question, but for a few pixels of antialiasing where a whole repaint meets
    // a part one (the question alone covers some 90000).
    EXPECT_LT (number (differ, 1), 50) << r.text();
}

TEST_P (EditorUse, LockingAKnobAndEscapingTheNoiseToneMenuLeavesTheWindowDrawnAndTakingClicks)
{
    // Once in 14 scripted runs this sequence left the whole window black and deaf to clicks: the
    // Pulse Volume knob's lock through its menu ("Parameter Lock", then its first item, Lock or
    // Unlock), the Noise Tone menu, which has to turn back at the window's right edge, Escape,
    // 400 ms; then a click on the Enable pad. Run many times over in one session.
    constexpr int rounds = 8;
    std::string script = "open\npump 800\npixel 306 360\n";
    for (int i = 0; i < rounds; ++i)
        script += "xdotool mousemove --window %WINDOW 330 377 click 3\npump 300\n"
                  "xdotool mousemove --window %WINDOW 400 364\npump 400\nxdotool mousemove --window %WINDOW 480 364\npump 100\n"
                  "xdotool mousemove --window %WINDOW 513 314\npump 200\nxdotool click 1\npump 300\n"
                  "xdotool mousemove --window %WINDOW 942 295 click 3\npump 300\nxdotool key Escape\npump 400\n"
                  "pixel 306 360\ncolours\npixel 200 20\npixel 600 330\npixel 20 600\n"
                  "xdotool mousemove --window %WINDOW 77 298 click 1\npump 300\nparam 0\n";
    script += "shot " + shot ("after") + "\nclose\n";

    const auto r = run (script);
    ASSERT_EQ (r.exitCode, 0) << r.text();

    const auto pixels = r.all ("pixel"), colours = r.all ("colours"), params = r.all ("param");
    ASSERT_EQ (pixels.size(), 1u + 4u * rounds) << r.text();
    ASSERT_EQ (colours.size(), (size_t) rounds) << r.text();
    ASSERT_EQ (params.size(), (size_t) rounds) << r.text();

    const std::string unlocked = pixels[0].at (2);
    for (int i = 0; i < rounds; ++i)
    {
        const auto* round = &pixels[1 + 4 * (size_t) i];

        // The lock went on and off with the menu: the padlock shows beside the knob every other round.
        EXPECT_EQ (near (round[0].at (2), unlocked), i % 2 == 1) << "round " << i << ": " << round[0].at (2);

        // The window is drawn: its art, the top bar, a panel face and the rack where they belong ...
        EXPECT_GT (number (colours[(size_t) i], 0), 1000) << "round " << i;
        EXPECT_TRUE (near (round[1].at (2), "222325")) << "round " << i << ": " << round[1].at (2);
        EXPECT_TRUE (near (round[2].at (2), "BEBEBC")) << "round " << i << ": " << round[2].at (2);
        EXPECT_TRUE (near (round[3].at (2), "111213")) << "round " << i << ": " << round[3].at (2);

        // ... and takes clicks: the Enable pad switches Sequencer Enable on and off.
        EXPECT_DOUBLE_EQ (std::stod (params[(size_t) i].at (1)), i % 2 == 0 ? 1.0 : 0.0) << "round " << i;
    }
}

INSTANTIATE_TEST_SUITE_P (Deliverables, EditorUse, ::testing::ValuesIn (deliverables), deliverableName);

} // namespace
