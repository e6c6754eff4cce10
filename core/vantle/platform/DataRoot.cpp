/*
 * Answers where the data root lies: a process-wide override when one is set, else the system's
 * documents folder, asked for afresh on each call. Both public functions reach the override under
 * one spin lock, so they may run on different threads.
 */
#include "core/vantle/platform/DataRoot.h"

#include <utility>

#if JUCE_WINDOWS
 #include <windows.h>
 #include <shlobj.h>
 #pragma comment (lib, "shell32.lib")
#endif

namespace vantle::platform
{
namespace
{
    juce::SpinLock overrideLock;

    // The reference is to shared state: hold overrideLock for as long as it is used.
    juce::File& overriddenFolder()
    {
        static juce::File folder;
        return folder;
    }

    juce::File systemFolder()
    {
       #if JUCE_WINDOWS
        // CSIDL 46, the public documents folder; not created when it is missing.
        wchar_t path[MAX_PATH + 1] = {};
        if (SHGetSpecialFolderPathW (nullptr, path, CSIDL_COMMON_DOCUMENTS, FALSE) && path[0] != 0)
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
        const juce::SpinLock::ScopedLockType lock (overrideLock);
        if (overriddenFolder() != juce::File())
            return overriddenFolder();
    }

    // Reached with the lock released, so no other thread spins while the system is asked.
    return systemFolder();
}

juce::File overrideCommonDocumentsFolder (const juce::File& folder)
{
    const juce::SpinLock::ScopedLockType lock (overrideLock);
    return std::exchange (overriddenFolder(), folder);
}

} // namespace vantle::platform
