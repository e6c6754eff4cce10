#pragma once

// Running mivex-window-host on a script and reading what it printed; shared by the real-window
// tests of this folder.

#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace mivex::test
{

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

inline HostRun runHost (const std::string& plugin, const std::string& script, const std::filesystem::path& folder,
                        const std::string& options = {})
{
    const auto scriptFile = folder / "script.txt";
    std::ofstream (scriptFile) << script;

    // The timeout turns a hang into a failure instead of a stuck test run.
    const std::string command = "timeout 120 '" MIVEX_WINDOW_HOST "' '" + plugin + "' --script '" + scriptFile.string() + "' "
                                + options + " 2>&1";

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

inline int number (const std::vector<std::string>& words, size_t index)
{
    return index < words.size() ? std::stoi (words[index]) : -1;
}

/** Whether two "RRGGBB" colours differ by at most tolerance in every channel. */
inline bool near (const std::string& a, const std::string& b, int tolerance = 8)
{
    const auto x = std::stoul (a, nullptr, 16), y = std::stoul (b, nullptr, 16);
    for (int shift : { 16, 8, 0 })
        if (std::abs ((int) ((x >> shift) & 0xff) - (int) ((y >> shift) & 0xff)) > tolerance)
            return false;
    return true;
}

struct Format
{
    const char* name;
    const char* path;
};

inline void PrintTo (const Format& format, std::ostream* os) { *os << format.name; }

inline const Format deliverables[] = { { "CLAP", MIVEX_CLAP_PATH }, { "VST2", MIVEX_VST2_PATH } };

inline std::string deliverableName (const ::testing::TestParamInfo<Format>& info) { return info.param.name; }

/** A test run once through each deliverable, each with a fresh HOME (the plug-in's documents). */
class DeliverableWindowTest : public ::testing::TestWithParam<Format>
{
protected:
    TemporaryHome home;

    HostRun run (const std::string& script, const std::string& options = {}) { return runHost (GetParam().path, script, home.folder, options); }
    std::string shot (const std::string& name) const { return (home.folder / (std::string (GetParam().name) + "-" + name + ".png")).string(); }
};

} // namespace mivex::test
