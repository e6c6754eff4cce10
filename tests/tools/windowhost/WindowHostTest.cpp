// The editor in a real X11 window, through each deliverable's own entry: mivex-window-host
// loads MIVEX.clap or MIVEX.so, embeds the editor in its window on a private Xvfb server, and
// reports sizes, pixels and parameter values as the host sees them.

#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
const char* const background = "2C2C2D"; // the look-and-feel's window colour

struct HostRun
{
    int exitCode = -1;
    std::vector<std::string> lines;

    /** The words after the first line that starts with key, from the n-th such line on. */
    std::vector<std::string> find (const std::string& key, int n = 0) const
    {
        for (const auto& line : lines)
        {
            std::istringstream in (line);
            std::string first;
            in >> first;
            if (first == key && n-- == 0)
            {
                std::vector<std::string> words;
                for (std::string w; in >> w;)
                    words.push_back (w);
                return words;
            }
        }
        return {};
    }

    std::vector<std::vector<std::string>> all (const std::string& key) const
    {
        std::vector<std::vector<std::string>> found;
        for (int n = 0;; ++n)
        {
            auto words = find (key, n);
            if (words.empty())
                return found;
            found.push_back (words);
        }
    }

    bool has (const std::string& line) const
    {
        for (const auto& l : lines)
            if (l == line)
                return true;
        return false;
    }

    std::string text() const
    {
        std::string all;
        for (const auto& l : lines)
            all += l + "\n";
        return all;
    }
};

HostRun runHost (const std::string& plugin, const std::string& script, const std::filesystem::path& folder)
{
    const auto scriptFile = folder / "script.txt";
    std::ofstream (scriptFile) << script;

    // The timeout turns a hang into a failure instead of a stuck test run.
    const std::string command = "timeout 120 '" MIVEX_WINDOW_HOST "' '" + plugin + "' --script '" + scriptFile.string() + "' 2>&1";

    HostRun run;
    if (FILE* pipe = ::popen (command.c_str(), "r"))
    {
        char buffer[4096];
        while (std::fgets (buffer, sizeof (buffer), pipe) != nullptr)
        {
            std::string line (buffer);
            while (! line.empty() && (line.back() == '\n' || line.back() == '\r'))
                line.pop_back();
            run.lines.push_back (line);
        }
        const int status = ::pclose (pipe);
        run.exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
    }
    return run;
}

int number (const std::vector<std::string>& words, size_t index)
{
    return index < words.size() ? std::stoi (words[index]) : -1;
}

struct Format
{
    const char* name;
    const char* path;
};

class EditorWindow : public ::testing::TestWithParam<Format>
{
protected:
    mivex::test::TemporaryHome home;

    HostRun run (const std::string& script) { return runHost (GetParam().path, script, home.folder); }
    std::string shot (const std::string& name) const { return (home.folder / (std::string (GetParam().name) + "-" + name + ".png")).string(); }
};

TEST_P (EditorWindow, OpensAtTheDesignSizeAndDrawsTheLookAndFeelsColours)
{
    const auto file = shot ("open");
    const auto r = run ("open\npump 600\nsize\npixel 10 10\npixel 515 40\npixel 1000 300\nbbox 0 0 515 610 " + std::string (background)
                        + "\nshot " + file + "\nclose\n");

    ASSERT_EQ (r.exitCode, 0) << r.text();
    EXPECT_EQ (r.find ("size"), (std::vector<std::string> { "1030", "610" }));
    EXPECT_EQ (r.find ("size", 1), (std::vector<std::string> { "1030", "610", "window", "1030", "610" }));
    for (const auto& pixel : r.all ("pixel"))
        EXPECT_EQ (pixel.at (2), background) << pixel[0] << "," << pixel[1];

    // Something besides the background is drawn: the sequencer's Enable pad at (54, 276), 47 x 44.
    const auto box = r.find ("bbox");
    ASSERT_EQ (box.size(), 4u) << r.text();
    EXPECT_GE (number (box, 0), 54);
    EXPECT_GE (number (box, 1), 276);
    EXPECT_LE (number (box, 2), 54 + 47);
    EXPECT_LE (number (box, 3), 276 + 44);

    EXPECT_TRUE (std::filesystem::exists (file));
    EXPECT_TRUE (r.has ("xerrors 0")) << r.text();
}

TEST_P (EditorWindow, HostResizeToHalfAndDoubleKeepsTheAspectAndScalesTheContent)
{
    // The drawn content of the left half, away from the resize corner.
    const auto bbox = [] (int width, int height) { return "bbox 0 0 " + std::to_string (width / 2) + " " + std::to_string (height) + " " + background + "\n"; };
    const auto r = run ("open\npump 500\n" + bbox (1030, 610)
                        + "resize 515 305\npump 400\nsize\n" + bbox (515, 305) + "shot " + shot ("half") + "\n"
                        + "resize 2060 1220\npump 400\nsize\n" + bbox (2060, 1220) + "shot " + shot ("double") + "\nclose\n");

    ASSERT_EQ (r.exitCode, 0) << r.text();
    EXPECT_EQ (r.find ("resized", 0), (std::vector<std::string> { "515", "305" }));
    EXPECT_EQ (r.find ("resized", 1), (std::vector<std::string> { "2060", "1220" }));
    EXPECT_EQ (r.find ("size", 1), (std::vector<std::string> { "515", "305", "window", "515", "305" }));
    EXPECT_EQ (r.find ("size", 2), (std::vector<std::string> { "2060", "1220", "window", "2060", "1220" }));

    // The drawn content moves and grows with the scale (a pixel or two of rounding).
    const auto design = r.find ("bbox", 0), half = r.find ("bbox", 1), twice = r.find ("bbox", 2);
    ASSERT_EQ (design.size(), 4u);
    ASSERT_EQ (half.size(), 4u);
    ASSERT_EQ (twice.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_NEAR (number (half, i), number (design, i) / 2.0, 2.0) << i;
        EXPECT_NEAR (number (twice, i), number (design, i) * 2.0, 3.0) << i;
    }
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
    const auto r = run ("cycles 3\nrss\ncycles 20\nrss\nchildren\nopen\npump 400\npixel 10 10\nclose\nchildren\n");

    ASSERT_EQ (r.exitCode, 0) << r.text();
    EXPECT_EQ (r.find ("cycles", 1), (std::vector<std::string> { "20" }));
    EXPECT_EQ (r.find ("children", 0), (std::vector<std::string> { "0" }));
    EXPECT_EQ (r.find ("children", 1), (std::vector<std::string> { "0" }));
    EXPECT_EQ (r.find ("pixel"), (std::vector<std::string> { "10", "10", background }));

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
                        "pixel 10 10\nclose\n");

    ASSERT_EQ (r.exitCode, 0) << r.text();
    EXPECT_EQ (r.find ("size", 1), (std::vector<std::string> { "1030", "610", "window", "1030", "610" })) << r.text();

    bool asked = false;
    for (const auto& e : r.all ("event"))
        asked = asked || (e.size() == 3 && e[0] == "request_resize" && e[1] == "1030" && e[2] == "610");
    EXPECT_TRUE (asked) << r.text();
    EXPECT_EQ (r.find ("pixel"), (std::vector<std::string> { "10", "10", background }));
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

    const auto r = run ("open\npump 800\npixel 10 10\npixel 515 40\n"
                        "xdotool mousemove --window %WINDOW 77 298 click 1\npump 300\nparam 0\nclose\ncycles 5\n");

    ASSERT_EQ (r.exitCode, 0) << r.text();
    for (const auto& pixel : r.all ("pixel"))
        EXPECT_EQ (pixel.at (2), background);
    EXPECT_DOUBLE_EQ (std::stod (r.find ("param").at (1)), 1.0);
    EXPECT_EQ (r.find ("cycles"), (std::vector<std::string> { "5" }));
    EXPECT_TRUE (r.has ("xerrors 0")) << r.text();
}

INSTANTIATE_TEST_SUITE_P (Deliverables, EditorWindow,
                          ::testing::Values (Format { "CLAP", MIVEX_CLAP_PATH }, Format { "VST2", MIVEX_VST2_PATH }),
                          [] (const auto& info) { return std::string (info.param.name); });

} // namespace
