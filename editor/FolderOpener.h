#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace mivex
{

/** Shows a folder in the system's file browser. Only an existing directory is opened, and its path
    reaches the browser as one argument of its own, never through a shell, so no character of a
    folder name can change what runs. */
class FolderOpener
{
public:
    /** Starts a program with its arguments (argument 0 is the program); true when it started. */
    using Launcher = std::function<bool (const juce::StringArray& arguments)>;

    FolderOpener();
    explicit FolderOpener (Launcher launcher);

    /** False, and nothing started, unless folder is an existing directory. */
    bool open (const juce::File& folder) const;

    /** The program and arguments that open a folder on this system. */
    static juce::StringArray commandFor (const juce::File& folder);

private:
    Launcher launch;
};

} // namespace mivex
