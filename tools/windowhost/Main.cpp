// mivex-window-host: a small plug-in host with a real X11 window, for the editor tests and for
// trying an editor by hand (under Xvfb or on a desktop).
//
//   mivex-window-host PLUGIN [--script FILE] [--fatal-x-errors]
//
// PLUGIN is a .clap (loaded through clap_entry) or a VST2 .so (through VSTPluginMain). The
// script (standard input without --script) has one command per line; '#' starts a comment:
//
//   open                   open the editor in the host's window (prints "size W H")
//   open-in WINDOW         open the editor in any window id (decimal or 0x hex), as a host
//                          passes it on; prints "size W H", or "refused" (the editor is closed)
//   close                  close the editor
//   pump MS                run the event loops for MS milliseconds
//   size                   print the editor's size and the host window's ("size W H window W H")
//   resize W H             resize from the host's side (prints "resized W H")
//   shot FILE.png          save the host window as a PNG
//   pixel X Y              print "pixel X Y RRGGBB" of the host window
//   bbox X0 Y0 X1 Y1 RGB   print "bbox L T R B" of the pixels in [X0,X1) x [Y0,Y1) that differ
//                          from the colour RGB (hex), or "bbox none"
//   colours                print "colours N", the number of distinct colours in the window
//   count RGB              print "count RGB N", how many pixels have exactly the colour RGB (hex)
//   keep NAME              keep the window's pixels as they are now under NAME
//   differ NAME [T]        print "differ NAME N L T R B": how many pixels differ from those kept as
//                          NAME by more than T (default 0) in a channel, and the bounds of them
//                          (just "differ NAME 0" when none does)
//   children               print "children N", the X windows inside the host's window
//   toplevels              print "toplevels N", the top-level X windows of every client
//   rss                    print "rss KB", the host process's resident memory
//   param INDEX            print "param INDEX VALUE NAME" as the host reads it
//   params                 print every parameter the same way
//   xdotool ARGS...        run xdotool while the event loops keep running; %WINDOW is the
//                          host window's id, e.g. "xdotool mousemove --window %WINDOW 77 298 click 1"
//   cycles N               open and close the editor N times
//   events                 print what the plug-in told the host since the last call
//
// X errors never end the host; "xerrors N" is printed at the end. With --fatal-x-errors the host
// installs no X error handler, as many hosts do: Xlib's default handler then ends it (exit 1)
// at the first error a plug-in causes.

#include "HostWindow.h"
#include "WindowPlugin.h"

#include "hosting/ResidentMemory.h"

#include <sys/wait.h>
#include <spawn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <fstream>
#include <iostream>
#include <sstream>

extern char** environ;

namespace
{
using namespace mivex::windowhost;

bool endsWith (const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare (text.size() - tail.size(), tail.size(), tail) == 0;
}

void printEvents (WindowPlugin& plugin)
{
    for (const auto& line : plugin.takeEvents())
        std::cout << "event " << line << "\n";
}

/** Follows the size the plug-in asked for (VST2 resizes the host window in its callback). */
void followRequestedSize (WindowPlugin& plugin, HostWindow& window)
{
    if (plugin.requestedWidth > 0 && plugin.requestedHeight > 0)
    {
        window.resize (plugin.requestedWidth, plugin.requestedHeight);
        plugin.requestedWidth = plugin.requestedHeight = 0;
    }
}

void pump (WindowPlugin& plugin, HostWindow& window, int milliseconds)
{
    const int slice = 20;
    for (int done = 0; done < milliseconds; done += slice)
    {
        window.processEvents();
        plugin.pump (std::min (slice, milliseconds - done));
        followRequestedSize (plugin, window);
    }
    window.processEvents();
}

int runXdotool (const std::string& arguments, WindowPlugin& plugin, HostWindow& window)
{
    std::vector<std::string> words { "xdotool" };
    std::istringstream in (arguments);
    for (std::string word; in >> word;)
    {
        if (word == "%WINDOW")
            word = std::to_string (window.getWindow());
        words.push_back (word);
    }

    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back (w.data());
    argv.push_back (nullptr);

    pid_t child = 0;
    if (posix_spawnp (&child, "xdotool", nullptr, nullptr, argv.data(), environ) != 0)
        return -1;

    // The plug-in must keep answering while the input arrives.
    for (;;)
    {
        int status = 0;
        const pid_t done = waitpid (child, &status, WNOHANG);
        if (done == child)
        {
            pump (plugin, window, 100);
            return WIFEXITED (status) ? WEXITSTATUS (status) : -1;
        }
        pump (plugin, window, 10);
    }
}

bool openEditor (WindowPlugin& plugin, HostWindow& window)
{
    int width = 0, height = 0;
    if (! plugin.openEditor (window.getWindow(), width, height))
        return false;

    window.resize (width, height);
    std::cout << "size " << width << " " << height << "\n";
    return true;
}

/** The smallest rectangle around the pixels given to include(); right and bottom are exclusive. */
struct PixelBounds
{
    int left = 0, top = 0, right = -1, bottom = -1;

    bool empty() const { return right < 0; }

    void include (int x, int y)
    {
        left = empty() ? x : std::min (left, x);
        top = empty() ? y : std::min (top, y);
        right = std::max (right, x + 1);
        bottom = std::max (bottom, y + 1);
    }
};

std::ostream& operator<< (std::ostream& out, const PixelBounds& b)
{
    return out << b.left << " " << b.top << " " << b.right << " " << b.bottom;
}

int run (WindowPlugin& plugin, HostWindow& window, std::istream& script)
{
    int failures = 0;
    std::map<std::string, HostWindow::Capture> kept;
    for (std::string line; std::getline (script, line);)
    {
        if (auto hash = line.find ('#'); hash != std::string::npos && line.rfind ("xdotool", 0) != 0)
            line.erase (hash);

        std::istringstream words (line);
        std::string command;
        if (! (words >> command))
            continue;

        if (command == "open")
        {
            if (! openEditor (plugin, window)) { std::cout << "error open\n"; ++failures; }
        }
        else if (command == "open-in")
        {
            std::string id;
            words >> id;
            int width = 0, height = 0;
            if (plugin.openEditor ((Window) std::stoul (id.empty() ? "0" : id, nullptr, 0), width, height))
            {
                std::cout << "size " << width << " " << height << "\n";
            }
            else
            {
                plugin.closeEditor();
                std::cout << "refused\n";
            }
        }
        else if (command == "close")
        {
            plugin.closeEditor();
            pump (plugin, window, 20);
            std::cout << "closed\n";
        }
        else if (command == "pump")
        {
            int ms = 0;
            words >> ms;
            pump (plugin, window, ms);
        }
        else if (command == "size")
        {
            int w = 0, h = 0, ww = 0, wh = 0;
            plugin.editorSize (w, h);
            window.size (ww, wh);
            std::cout << "size " << w << " " << h << " window " << ww << " " << wh << "\n";
        }
        else if (command == "resize")
        {
            int w = 0, h = 0, tw = 0, th = 0;
            words >> w >> h;
            if (plugin.resizeEditor (w, h, tw, th))
            {
                window.resize (tw, th);
                pump (plugin, window, 100);
                std::cout << "resized " << tw << " " << th << "\n";
            }
            else
            {
                std::cout << "error resize\n";
                ++failures;
            }
        }
        else if (command == "shot")
        {
            std::string file;
            words >> file;
            if (! window.savePng (file)) { std::cout << "error shot\n"; ++failures; }
            else std::cout << "shot " << file << "\n";
        }
        else if (command == "pixel")
        {
            int x = 0, y = 0;
            words >> x >> y;
            std::uint32_t rgb = 0;
            if (window.pixel (x, y, rgb))
            {
                char hex[8];
                std::snprintf (hex, sizeof (hex), "%06X", (unsigned) rgb);
                std::cout << "pixel " << x << " " << y << " " << hex << "\n";
            }
            else
            {
                std::cout << "error pixel\n";
                ++failures;
            }
        }
        else if (command == "bbox")
        {
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            std::string hex;
            words >> x0 >> y0 >> x1 >> y1 >> hex;
            const auto background = (std::uint32_t) std::stoul (hex.empty() ? "0" : hex, nullptr, 16);
            PixelBounds bounds;
            if (const auto captured = window.capture())
                for (int y = std::max (0, y0); y < std::min (captured->height, y1); ++y)
                    for (int x = std::max (0, x0); x < std::min (captured->width, x1); ++x)
                        if (captured->at (x, y) != background)
                            bounds.include (x, y);
            if (bounds.empty()) std::cout << "bbox none\n";
            else std::cout << "bbox " << bounds << "\n";
        }
        else if (command == "colours" || command == "count")
        {
            std::string hex;
            words >> hex;
            const auto wanted = (std::uint32_t) std::stoul (hex.empty() ? "0" : hex, nullptr, 16);
            std::set<std::uint32_t> distinct;
            long matching = 0;
            if (const auto captured = window.capture())
                for (const auto p : captured->pixels)
                {
                    distinct.insert (p);
                    matching += p == wanted ? 1 : 0;
                }
            if (command == "colours") std::cout << "colours " << distinct.size() << "\n";
            else std::cout << "count " << hex << " " << matching << "\n";
        }
        else if (command == "keep" || command == "differ")
        {
            std::string name;
            int tolerance = 0;
            words >> name >> tolerance;
            auto now = window.capture();
            if (! now.has_value())
            {
                std::cout << "error " << command << "\n";
                ++failures;
                continue;
            }

            if (command == "keep")
            {
                kept[name] = std::move (*now);
                continue;
            }

            const auto found = kept.find (name);
            if (found == kept.end() || found->second.width != now->width || found->second.height != now->height)
            {
                std::cout << "error differ\n";
                ++failures;
                continue;
            }
            auto differs = [tolerance] (std::uint32_t a, std::uint32_t b)
            {
                for (int shift : { 16, 8, 0 })
                    if (std::abs ((int) ((a >> shift) & 0xff) - (int) ((b >> shift) & 0xff)) > tolerance)
                        return true;
                return false;
            };
            long differing = 0;
            PixelBounds bounds;
            for (int y = 0; y < now->height; ++y)
                for (int x = 0; x < now->width; ++x)
                    if (differs (now->at (x, y), found->second.at (x, y)))
                    {
                        ++differing;
                        bounds.include (x, y);
                    }
            std::cout << "differ " << name << " " << differing;
            if (differing > 0)
                std::cout << " " << bounds;
            std::cout << "\n";
        }
        else if (command == "children")
        {
            std::cout << "children " << window.childCount() << "\n";
        }
        else if (command == "toplevels")
        {
            std::cout << "toplevels " << window.topLevelCount() << "\n";
        }
        else if (command == "rss")
        {
            std::cout << "rss " << mivex::hosting::residentKilobytes() << "\n";
        }
        else if (command == "param" || command == "params")
        {
            int first = 0, last = plugin.parameterCount() - 1;
            if (command == "param") { words >> first; last = first; }
            for (int i = first; i <= last; ++i)
                std::cout << "param " << i << " " << plugin.parameterValue (i) << " " << plugin.parameterName (i) << "\n";
        }
        else if (command == "xdotool")
        {
            std::string rest;
            std::getline (words, rest);
            const int status = runXdotool (rest, plugin, window);
            if (status != 0) { std::cout << "error xdotool " << status << "\n"; ++failures; }
        }
        else if (command == "cycles")
        {
            int n = 0;
            words >> n;
            int opened = 0;
            for (int i = 0; i < n; ++i)
            {
                int w = 0, h = 0;
                if (plugin.openEditor (window.getWindow(), w, h))
                    ++opened;
                pump (plugin, window, 60);
                plugin.closeEditor();
                pump (plugin, window, 20);
            }
            std::cout << "cycles " << opened << "\n";
        }
        else if (command == "events")
        {
            printEvents (plugin);
        }
        else
        {
            std::cout << "error unknown " << command << "\n";
            ++failures;
        }

        std::cout.flush();
    }

    return failures;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: mivex-window-host PLUGIN [--script FILE] [--fatal-x-errors]\n";
        return 2;
    }

    const std::string path = argv[1];
    std::ifstream scriptFile;
    bool fatalXErrors = false;
    for (int i = 2; i < argc; ++i)
    {
        const std::string option = argv[i];
        if (option == "--fatal-x-errors")
        {
            fatalXErrors = true;
        }
        else if (option == "--script" && i + 1 < argc)
        {
            scriptFile.open (argv[++i]);
            if (! scriptFile)
            {
                std::cerr << "cannot read " << argv[i] << "\n";
                return 2;
            }
        }
        else
        {
            std::cerr << "unknown option " << option << "\n";
            return 2;
        }
    }

    HostWindow window (fatalXErrors);
    if (! window.isValid())
    {
        std::cerr << "no X display (run under xvfb-run)\n";
        return 2;
    }

    auto plugin = endsWith (path, ".clap") ? makeClapPlugin (window.getDisplay()) : makeVst2Plugin (window.getDisplay());
    std::string error;
    if (! plugin->load (path, error))
    {
        std::cerr << "cannot load " << path << ": " << error << "\n";
        return 2;
    }
    std::cout << "loaded " << path << "\n";

    const int failures = run (*plugin, window, scriptFile.is_open() ? static_cast<std::istream&> (scriptFile) : std::cin);

    plugin->closeEditor();
    plugin.reset();
    std::cout << "xerrors " << HostWindow::errorCount() << "\n";
    return failures == 0 ? 0 : 1;
}
