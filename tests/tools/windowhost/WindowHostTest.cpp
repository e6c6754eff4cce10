// The editor in a real X11 window, through each deliverable's own entry: mivex-window-host
// loads MIVEX.clap or MIVEX.so, embeds the editor in its window on a private Xvfb server, and
// reports sizes, pixels and parameter values as the host sees them.

#include "HostRun.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using namespace mivex::test;

const char* const background = "2C2C2D"; // the look-and-feel's window colour

// Points in flat areas of the design-size window (top bar, panel faces, the effects rack).
const int flatPoints[][2] = { { 200, 20 }, { 5, 430 }, { 20, 600 }, { 1000, 430 }, { 600, 330 } };

std::string pixelsAt (int numerator, int denominator)
{
    std::string script;
    for (const auto& p : flatPoints)
        script += "pixel " + std::to_string (p[0] * numerator / denominator) + " " + std::to_string (p[1] * numerator / denominator) + "\n";
    return script;
}

using EditorWindow = DeliverableWindowTest;

TEST_P (EditorWindow, OpensAtTheDesignSizeAndDrawsTheLookAndFeelsColours)
{
    const auto file = shot ("open");
    const auto r = run ("open\npump 800\nsize\ncolours\ncount FFAC1C\ncount " + std::string (background)
                        + "\nshot " + file + "\nclose\n");

    ASSERT_EQ (r.exitCode, 0) << r.text();
    EXPECT_EQ (r.find ("size"), (std::vector<std::string> { "1030", "610" }));
    EXPECT_EQ (r.find ("size", 1), (std::vector<std::string> { "1030", "610", "window", "1030", "610" }));

    // The whole interface is drawn (skin art, text, widgets), not a blank fill ...
    EXPECT_GT (number (r.find ("colours"), 0), 1000) << r.text();
    // ... with the look-and-feel's own colours: the bank box's text and the window's fill.
    EXPECT_GT (number (r.find ("count", 0), 1), 20) << r.text();
    EXPECT_GT (number (r.find ("count", 1), 1), 0) << r.text();

    EXPECT_TRUE (std::filesystem::exists (file));
    EXPECT_TRUE (r.has ("xerrors 0")) << r.text();
}

TEST_P (EditorWindow, HostResizeToHalfAndDoubleKeepsTheAspectAndScalesTheContent)
{
    const auto r = run ("open\npump 600\n" + pixelsAt (1, 1)
                        + "resize 515 305\npump 400\nsize\n" + pixelsAt (1, 2) + "shot " + shot ("half") + "\n"
                        + "resize 2060 1220\npump 400\nsize\n" + pixelsAt (2, 1) + "shot " + shot ("double") + "\nclose\n");

    ASSERT_EQ (r.exitCode, 0) << r.text();
    EXPECT_EQ (r.find ("resized", 0), (std::vector<std::string> { "515", "305" }));
    EXPECT_EQ (r.find ("resized", 1), (std::vector<std::string> { "2060", "1220" }));
    EXPECT_EQ (r.find ("size", 1), (std::vector<std::string> { "515", "305", "window", "515", "305" }));
    EXPECT_EQ (r.find ("size", 2), (std::vector<std::string> { "2060", "1220", "window", "2060", "1220" }));

    // Each area of the interface is where the scale puts it: the same colour at half and at
    // twice the design coordinates.
    const auto pixels = r.all ("pixel");
    const size_t n = std::size (flatPoints);
    ASSERT_EQ (pixels.size(), 3 * n) << r.text();
    for (size_t i = 0; i < n; ++i)
    {
        EXPECT_TRUE (near (pixels[i].at (2), pixels[n + i].at (2))) << "half " << pixels[n + i][0] << "," << pixels[n + i][1];
        EXPECT_TRUE (near (pixels[i].at (2), pixels[2 * n + i].at (2))) << "double " << pixels[2 * n + i][0] << "," << pixels[2 * n + i][1];
    }
}

TEST_P (EditorWindow, AHostResizeOutsideTheLimitsEndsAtTheNearestAllowedSize)
{
    // Too small, the wrong aspect, too large: each brought back to the limits at 1030 : 610,
    // and the host's window follows (VST2 through audioMasterSizeWindow, CLAP through adjust_size).
    const struct
    {
        int width, height, expectedWidth, expectedHeight;
    }
    cases[] = {
        { 400, 237, 515, 305 },
        { 1030, 300, 1030, 610 },
        { 3000, 1777, 2060, 1220 },
    };

    std::string script = "open\npump 500\nevents\n";
    for (const auto& c : cases)
        script += "resize " + std::to_string (c.width) + " " + std::to_string (c.height)
                  + "\npump 400\nsize\nbbox 0 0 4000 4000 000000\nevents\n";
    const auto r = run (script + "close\n");

    ASSERT_EQ (r.exitCode, 0) << r.text();

    // The lines of each resize: from its "resized" line to the next.
    std::vector<HostRun> perResize;
    for (const auto& line : r.lines)
    {
        if (line.rfind ("resized ", 0) == 0)
            perResize.emplace_back();
        if (! perResize.empty())
            perResize.back().lines.push_back (line);
    }
    ASSERT_EQ (perResize.size(), std::size (cases)) << r.text();

    for (size_t i = 0; i < std::size (cases); ++i)
    {
        const auto& c = cases[i];
        const auto& lines = perResize[i];
        SCOPED_TRACE (std::to_string (c.width) + " x " + std::to_string (c.height));
        const auto expected = std::to_string (c.expectedWidth) + " " + std::to_string (c.expectedHeight);

        EXPECT_EQ (lines.find ("size"), (std::vector<std::string> { std::to_string (c.expectedWidth), std::to_string (c.expectedHeight),
                                                                    "window", std::to_string (c.expectedWidth), std::to_string (c.expectedHeight) }))
            << r.text();

        // The whole window is the editor's: nothing of the host's black shows, nothing is cut.
        EXPECT_EQ (lines.find ("bbox"), (std::vector<std::string> { "0", "0", std::to_string (c.expectedWidth), std::to_string (c.expectedHeight) }))
            << r.text();

        // VST2 has the host follow by asking it, as a corner drag does, and asks for nothing else.
        if (std::string (GetParam().name) == "VST2")
        {
            const auto requests = lines.all ("event");
            EXPECT_FALSE (requests.empty()) << r.text();
            for (const auto& e : requests)
                EXPECT_EQ (e.at (0) + " " + e.at (1) + " " + e.at (2), "request_resize " + expected) << r.text();
        }
    }
    EXPECT_TRUE (r.has ("xerrors 0")) << r.text();
}

TEST_P (EditorWindow, TheChosenSizeIsUsedByTheNextEditor)
{
    // Closed right after the resize, inside the save delay.
    const auto first = run ("open\npump 300\nresize 1545 915\npump 100\nclose\n");
    ASSERT_EQ (first.exitCode, 0) << first.text();

    const auto second = run ("open\npump 300\nsize\nclose\n");
    ASSERT_EQ (second.exitCode, 0) << second.text();
    EXPECT_EQ (second.find ("size"), (std::vector<std::string> { "1545", "915" }));
}

TEST_P (EditorWindow, TwentyOpenCloseCyclesLeaveNoWindowMemoryOrError)
{
    const auto r = run ("open\npump 600\n" + pixelsAt (1, 1) + "close\n"
                        "cycles 3\nrss\ncycles 20\nrss\nchildren\nopen\npump 600\n" + pixelsAt (1, 1) + "close\nchildren\n");

    ASSERT_EQ (r.exitCode, 0) << r.text();
    EXPECT_EQ (r.find ("cycles", 1), (std::vector<std::string> { "20" }));
    EXPECT_EQ (r.find ("children", 0), (std::vector<std::string> { "0" }));
    EXPECT_EQ (r.find ("children", 1), (std::vector<std::string> { "0" }));
    // The editor after the cycles draws as the first one did.
    const auto pixels = r.all ("pixel");
    ASSERT_EQ (pixels.size(), 2 * std::size (flatPoints)) << r.text();
    for (size_t i = 0; i < std::size (flatPoints); ++i)
        EXPECT_EQ (pixels[i].at (2), pixels[std::size (flatPoints) + i].at (2));

    // A leaked editor keeps at least its window's 1030 x 610 backing image (2.5 MB).
    const int before = number (r.find ("rss", 0), 0), after = number (r.find ("rss", 1), 0);
    EXPECT_LT (after - before, 10 * 1024) << before << " -> " << after << " KB";
    EXPECT_TRUE (r.has ("xerrors 0")) << r.text();
}

TEST_P (EditorWindow, ClickOnTheEnablePadChangesItsParameterAsTheHostReadsIt)
{
    // Sequencer Enable is the first parameter in both formats; its pad is centred at (77, 298).
    const auto r = run ("open\npump 500\nparam 0\nevents\n"
                        "xdotool mousemove --window %WINDOW 77 298 click 1\npump 200\nparam 0\nevents\n"
                        "resize 2060 1220\npump 300\n"
                        "xdotool mousemove --window %WINDOW 154 596 click 1\npump 200\nparam 0\nclose\n");

    ASSERT_EQ (r.exitCode, 0) << r.text();
    const auto params = r.all ("param");
    ASSERT_EQ (params.size(), 3u) << r.text();
    EXPECT_EQ (params[0].at (2) + " " + params[0].at (3), "Sequencer Enable");
    EXPECT_DOUBLE_EQ (std::stod (params[0].at (1)), 0.0);
    EXPECT_DOUBLE_EQ (std::stod (params[1].at (1)), 1.0);
    EXPECT_DOUBLE_EQ (std::stod (params[2].at (1)), 0.0); // the same pad, twice as large

    // The edit reached the host as one gesture.
    const auto events = r.all ("event");
    std::vector<std::string> kinds;
    for (const auto& e : events)
        if (e.at (0).rfind ("gesture", 0) == 0 || e.at (0) == "param_value")
            kinds.push_back (e.at (0));
    ASSERT_GE (kinds.size(), 3u) << r.text();
    EXPECT_EQ (kinds[0], "gesture_begin");
    EXPECT_EQ (kinds[1], "param_value");
    EXPECT_EQ (kinds[2], "gesture_end");
}

TEST_P (EditorWindow, DoubleClickOnTheCornerAsksTheHostForTheDesignSize)
{
    // The plug-in side of a resize: audioMasterSizeWindow in VST2, request_resize in CLAP.
    const auto r = run ("open\npump 400\nresize 1545 915\npump 300\nevents\n"
                        "xdotool mousemove --window %WINDOW 1540 910 click --repeat 2 --delay 60 1\npump 500\nsize\nevents\n"
                        "close\n");

    ASSERT_EQ (r.exitCode, 0) << r.text();
    EXPECT_EQ (r.find ("size", 1), (std::vector<std::string> { "1030", "610", "window", "1030", "610" })) << r.text();

    bool asked = false;
    for (const auto& e : r.all ("event"))
        asked = asked || (e.size() == 3 && e[0] == "request_resize" && e[1] == "1030" && e[2] == "610");
    EXPECT_TRUE (asked) << r.text();
}

TEST_P (EditorWindow, DraggingTheCornerKeepsTheAspectAndTheHostFollows)
{
    const auto r = run ("open\npump 400\n"
                        "xdotool mousemove --window %WINDOW 1024 604 mousedown 1 mousemove --window %WINDOW 1200 640 "
                        "mousemove --window %WINDOW 1400 700 mouseup 1\npump 600\nsize\nclose\n");

    ASSERT_EQ (r.exitCode, 0) << r.text();
    const auto size = r.find ("size", 1);
    ASSERT_EQ (size.size(), 5u) << r.text();
    const int width = number (size, 0), height = number (size, 1);
    EXPECT_GT (width, 1030) << r.text();
    EXPECT_LE (width, 2060);
    EXPECT_NEAR ((double) width / height, 1030.0 / 610.0, 0.01) << width << " x " << height;
    EXPECT_EQ (number (size, 3), width);  // the host's window follows the request
    EXPECT_EQ (number (size, 4), height);
}

TEST_P (EditorWindow, WithGpuDrawingOnTheEditorDrawsAndTakesClicks)
{
    const auto settings = home.folder / "Documents" / "Zentavo" / "Settings";
    std::filesystem::create_directories (settings);
    std::ofstream (settings / "Zentavo.zvs") << "<ZENTAVO_GLOBAL_SETTINGS ZV-AccelerateGUI=\"1\"/>";

    const auto r = run ("open\npump 800\ncolours\n"
                        "xdotool mousemove --window %WINDOW 77 298 click 1\npump 300\nparam 0\nclose\ncycles 5\n");

    ASSERT_EQ (r.exitCode, 0) << r.text();
    EXPECT_GT (number (r.find ("colours"), 0), 1000) << r.text();
    EXPECT_DOUBLE_EQ (std::stod (r.find ("param").at (1)), 1.0);
    EXPECT_EQ (r.find ("cycles"), (std::vector<std::string> { "5" }));
    EXPECT_TRUE (r.has ("xerrors 0")) << r.text();
}

// A parent window id that names no window, or none at all: set_parent and effEditOpen took it,
// and the next X call on it failed; in a host with no X error handler of its own Xlib's default
// handler then ended the whole host (exit 1). The editor now refuses such a window, creates no
// window of its own, and the host goes on to open it in a real one.
TEST_P (EditorWindow, ABogusParentWindowIsRefusedAndTheHostSurvives)
{
    const char* const bogus[] = { "0xdeadbeef", "1", "0xffffffff", "0" };

    // A first editor opens and closes, so that the plug-in's own X connection (and the hidden
    // window that comes with it) exists before the windows are counted.
    std::string script = "open\npump 300\nclose\npump 100\ntoplevels\n";
    for (const auto* id : bogus)
        script += std::string ("open-in ") + id + "\npump 200\n";
    script += "toplevels\nopen\npump 300\nsize\nclose\n";

    const auto r = run (script, "--fatal-x-errors");

    ASSERT_EQ (r.exitCode, 0) << "the host ended\n" << r.text();
    int refused = 0;
    for (const auto& line : r.lines)
        refused += line == "refused" ? 1 : 0;
    EXPECT_EQ (refused, (int) std::size (bogus)) << r.text();
    EXPECT_EQ (r.find ("toplevels", 0), r.find ("toplevels", 1)) << "no window was made\n" << r.text();
    EXPECT_EQ (r.find ("size", 2), (std::vector<std::string> { "1030", "610", "window", "1030", "610" })) << r.text();
}

INSTANTIATE_TEST_SUITE_P (Deliverables, EditorWindow, ::testing::ValuesIn (deliverables), deliverableName);

} // namespace
