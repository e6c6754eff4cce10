/*
 * Wraps the dynamic loader for the format modules: one function maps a library, the other looks up
 * its symbols.
 */
#include "hosting/SharedLibrary.h"

#include <dlfcn.h>
#include <sys/stat.h>

namespace mivex::hosting
{

void* openSharedLibrary (const std::string& path, const char* what, std::string& error)
{
    // A missing path or a folder gets its own message here, apart from the loader's errors.
    struct stat info {};
    if (::stat (path.c_str(), &info) != 0 || ! S_ISREG (info.st_mode))
    {
        error = std::string ("no ") + what + " at " + path;
        return nullptr;
    }

    // RTLD_NOW makes an unresolved function fail the load instead of a later call; RTLD_LOCAL
    // keeps the library's symbols from resolving those of libraries loaded later.
    void* library = ::dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
    {
        const char* reason = ::dlerror();
        error = "could not load " + path + (reason != nullptr ? std::string (": ") + reason : std::string());
    }
    return library;
}

void* findSymbol (void* library, const char* name)
{
    return library != nullptr ? ::dlsym (library, name) : nullptr;
}

} // namespace mivex::hosting
