/*
 * Supplies the steps for replacing a file so that a crash leaves the old content or the new, once
 * for Windows and once for POSIX. A caller writes the new bytes with createFileDurably under
 * another name on the same volume, moves that file into place with renameOver, then calls
 * syncFolder on the folder. The flush has to come before the rename, or the final name could point
 * at data that never reached the disk. No state is kept between calls.
 */
#include "core/vantle/platform/DurableFile.h"

#if JUCE_WINDOWS
 #include <windows.h>
#else
 #include <cerrno>
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace vantle::platform
{

#if JUCE_WINDOWS

PathKind pathKind (const juce::File& path)
{
    const auto attributes = GetFileAttributesW (path.getFullPathName().toWideCharPointer());

    // Any failed query lands here, a refused access as well as an absent path.
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return PathKind::missing;
    // Tested before the directory bit, because a link to a folder carries both attributes and
    // would otherwise pass as a plain directory.
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return PathKind::symbolicLink;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return PathKind::directory;
    return PathKind::regularFile;
}

bool createFileDurably (const juce::File& file, const void* data, size_t size)
{
    // CREATE_NEW: an existing path, a link included, is never opened.
    const auto handle = CreateFileW (file.getFullPathName().toWideCharPointer(), GENERIC_WRITE, 0, nullptr,
                                     CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;

    bool written = true;
    auto* bytes = static_cast<const char*> (data);

    while (written && size > 0)
    {
        DWORD done = 0;
        // WriteFile takes a 32-bit count, so a size_t is fed to it in pieces of at most 1 MiB: 2.5
        // MiB goes out as 1, 1 and 0.5.
        const auto chunk = (DWORD) juce::jmin (size, (size_t) (1 << 20));
        written = WriteFile (handle, bytes, chunk, &done, nullptr) != 0 && done > 0;
        bytes += done;
        size -= done;
    }

    written = written && FlushFileBuffers (handle) != 0;
    // CloseHandle stands on the left of && so that the handle is closed even after a failed write.
    written = CloseHandle (handle) != 0 && written;

    // CREATE_NEW succeeded, so the partial file being deleted is one this call made.
    if (! written)
        DeleteFileW (file.getFullPathName().toWideCharPointer());

    return written;
}

bool renameOver (const juce::File& source, const juce::File& destination)
{
    return MoveFileExW (source.getFullPathName().toWideCharPointer(), destination.getFullPathName().toWideCharPointer(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

void syncFolder (const juce::File&)
{
    // MOVEFILE_WRITE_THROUGH has flushed the rename already.
}

#else

PathKind pathKind (const juce::File& path)
{
    struct stat info {};

    if (path == juce::File() || ::lstat (path.getFullPathName().toRawUTF8(), &info) != 0)
        return PathKind::missing;
    if (S_ISLNK (info.st_mode))
        return PathKind::symbolicLink;
    if (S_ISDIR (info.st_mode))
        return PathKind::directory;
    if (S_ISREG (info.st_mode))
        return PathKind::regularFile;
    return PathKind::other;
}

bool createFileDurably (const juce::File& file, const void* data, size_t size)
{
    const auto path = file.getFullPathName();

    // O_EXCL with O_NOFOLLOW: only a file made by this call is written, never a path that
    // exists (a link, a device, a FIFO). 0644 as juce::FileOutputStream creates files.
    const int fd = ::open (path.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;

    bool written = true;
    auto* bytes = static_cast<const char*> (data);

    while (written && size > 0)
    {
        const auto done = ::write (fd, bytes, size);

        // An interrupted write has taken no bytes, so the same range is tried again.
        if (done < 0 && errno == EINTR)
            continue;

        // A write of zero bytes counts as failure; otherwise the loop could spin without progress.
        written = done > 0;

        if (written)
        {
            bytes += done;
            size -= (size_t) done;
        }
    }

    written = written && ::fsync (fd) == 0;
    written = ::close (fd) == 0 && written;

    if (! written)
        ::unlink (path.toRawUTF8());

    return written;
}

bool renameOver (const juce::File& source, const juce::File& destination)
{
    // rename works only within one file system; across two it fails and both paths stay as they
    // were.
    return ::rename (source.getFullPathName().toRawUTF8(), destination.getFullPathName().toRawUTF8()) == 0;
}

void syncFolder (const juce::File& folder)
{
    const int fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;

    // Some file systems cannot flush a folder; the rename has happened either way.
    ::fsync (fd);
    ::close (fd);
}

#endif

} // namespace vantle::platform
