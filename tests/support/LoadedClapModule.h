#pragma once

#include "hosting/TemporaryHome.h"
#include "hosting/clap/ClapModule.h"

#include <memory>
#include <string>

namespace mivex::test
{

/** The built MIVEX.clap, opened once for a whole test program in a temporary HOME, as a host
    keeps a plug-in module loaded between instances. */
struct LoadedClapModule
{
    static LoadedClapModule& instance()
    {
        static LoadedClapModule loaded;
        return loaded;
    }

    /** Opens the module unless it is open already; false with the loader's error. */
    bool open (const char* path, std::string& error)
    {
        if (clap != nullptr)
            return true;
        home = std::make_unique<hosting::TemporaryHome>();
        clap = hosting::ClapModule::open (path, error);
        return clap != nullptr;
    }

    /** Deinitialises the entry; the library stays mapped and its runtime ends with the process. */
    void close()
    {
        clap.reset();
        home.reset();
    }

    std::unique_ptr<hosting::TemporaryHome> home;
    std::unique_ptr<hosting::ClapModule> clap;
};

} // namespace mivex::test
