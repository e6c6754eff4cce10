#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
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

        previousHome = variable ("HOME");
        previousData = variable ("XDG_DATA_HOME");

        if (! folder.empty())
        {
            ::setenv ("HOME", folder.c_str(), 1);
            ::setenv ("XDG_DATA_HOME", (folder / ".local" / "share").c_str(), 1);
        }
    }

    ~TemporaryHome()
    {
        restore ("HOME", previousHome);
        restore ("XDG_DATA_HOME", previousData);

        std::error_code ignored;
        if (! folder.empty())
            std::filesystem::remove_all (folder, ignored);
    }

    bool isValid() const { return ! folder.empty(); }

    TemporaryHome (const TemporaryHome&) = delete;
    TemporaryHome& operator= (const TemporaryHome&) = delete;

    std::filesystem::path folder;

private:
    static std::optional<std::string> variable (const char* name)
    {
        if (const char* value = std::getenv (name))
            return value;
        return std::nullopt;
    }

    static void restore (const char* name, const std::optional<std::string>& value)
    {
        if (value.has_value())
            ::setenv (name, value->c_str(), 1);
        else
            ::unsetenv (name);
    }

    std::optional<std::string> previousHome, previousData;   // empty when the variable was unset
};

} // namespace mivex::hosting
