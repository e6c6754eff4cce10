#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace mivex::hosting
{

/** Points HOME at a fresh temporary folder for its lifetime and puts the old one back; the
    user's data folder (XDG_DATA_HOME, which holds the desktop trash) follows it to the folder's
    .local/share. A plug-in loaded as a host loads it finds its documents folder under HOME on
    Linux, so the host check and the tests that load a built deliverable make one of these before
    the library is loaded: the plug-in never touches the user's documents or trash. */
class TemporaryHome
{
public:
    TemporaryHome()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "mivex-home-XXXXXX").string();
        if (::mkdtemp (pattern.data()) != nullptr)
            folder = pattern;

        if (const char* home = std::getenv ("HOME"))
            previous = home;
        if (const char* data = std::getenv ("XDG_DATA_HOME"))
            previousData = data;
        hadData = std::getenv ("XDG_DATA_HOME") != nullptr;

        if (! folder.empty())
        {
            ::setenv ("HOME", folder.c_str(), 1);
            ::setenv ("XDG_DATA_HOME", (folder / ".local" / "share").c_str(), 1);
        }
    }

    ~TemporaryHome()
    {
        if (previous.empty())
            ::unsetenv ("HOME");
        else
            ::setenv ("HOME", previous.c_str(), 1);

        if (hadData)
            ::setenv ("XDG_DATA_HOME", previousData.c_str(), 1);
        else
            ::unsetenv ("XDG_DATA_HOME");

        std::error_code ignored;
        if (! folder.empty())
            std::filesystem::remove_all (folder, ignored);
    }

    bool isValid() const { return ! folder.empty(); }

    TemporaryHome (const TemporaryHome&) = delete;
    TemporaryHome& operator= (const TemporaryHome&) = delete;

    std::filesystem::path folder;
    std::string previous, previousData;
    bool hadData = false;
};

} // namespace mivex::hosting
