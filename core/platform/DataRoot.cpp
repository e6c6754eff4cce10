/*
 * Resolves the common documents folder: an override set at run time wins, and without one the
 * system is asked again on each call. The override is a single process-wide value, read and
 * swapped under one spin lock.
 */
#include "core/platform/DataRoot.h"

#include <utility>

#if JUCE_WINDOWS
 #include <shlobj.h>
#endif

namespace vantle::platform
{
namespace
{
    juce::SpinLock overrideLock;

    juce::File& overriddenFolder()
    {
        static juce::File folder;
        return folder;
    }

    juce::File systemFolder()
    {
       #if JUCE_WINDOWS
        wchar_t path[MAX_PATH] = {};
        if (SHGetSpecialFolderPathW (nullptr, path, CSIDL_COMMON_DOCUMENTS, FALSE))
            return juce::File (juce::String (path));
        return {};
       #else
        return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
       #endif
    }
}

juce::File commonDocumentsFolder()
{
    {
        // The inner scope releases the lock before systemFolder runs, so no thread spins while the
        // system is being asked.
        const juce::SpinLock::ScopedLockType lock (overrideLock);
        if (overriddenFolder() != juce::File())
            return overriddenFolder();
    }

    return systemFolder();
}

juce::File overrideCommonDocumentsFolder (const juce::File& folder)
{
    const juce::SpinLock::ScopedLockType lock (overrideLock);
    // Handing back the previous folder lets a caller restore it later; passing an empty File
    // removes the override.
    return std::exchange (overriddenFolder(), folder);
}

} // namespace vantle::platform
