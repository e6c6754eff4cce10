#include "editor/FolderOpener.h"

namespace mivex
{
namespace
{
    bool startDetached (const juce::StringArray& arguments)
    {
       #if JUCE_LINUX || JUCE_BSD
        // A child process started from the argument list directly (execvp); it is left to run on.
        juce::ChildProcess child;
        return child.start (arguments, 0);
       #else
        // Windows and macOS hand the folder to the shell's own open call, which takes it as a path.
        return juce::File (arguments[arguments.size() - 1]).startAsProcess();
       #endif
    }
}

FolderOpener::FolderOpener() : launch (startDetached) {}

FolderOpener::FolderOpener (Launcher launcher) : launch (std::move (launcher)) {}

juce::StringArray FolderOpener::commandFor (const juce::File& folder)
{
   #if JUCE_LINUX || JUCE_BSD
    return { "xdg-open", folder.getFullPathName() };
   #else
    return { folder.getFullPathName() };
   #endif
}

bool FolderOpener::open (const juce::File& folder) const
{
    if (folder == juce::File() || ! folder.isDirectory())
        return false;

    return launch != nullptr && launch (commandFor (folder));
}

} // namespace mivex
