/*
 * Reads a regular file into a memory block whose size is fixed before the first byte is read, so a
 * file that grows meanwhile cannot enlarge it. Both versions check the file's kind and size,
 * allocate, read in chunks of at most 1 MiB with shouldStop asked before each, then trim the block
 * to what arrived. The content is meaningful only when the call returns true.
 */
#include "core/vantle/platform/RegularFile.h"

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

bool isRegularFile (const juce::File& file)
{
    return file.existsAsFile();
}

bool readRegularFile (const juce::File& file, size_t maximumBytes, BoundedRead mode, juce::MemoryBlock& content,
                      const std::function<bool()>& shouldStop)
{
    content.reset();

    if (! file.existsAsFile())
        return false;

    const auto size = file.getSize();
    if (size < 0 || (mode == BoundedRead::whole && (juce::uint64) size > maximumBytes))
        return false;

    juce::FileInputStream in (file);
    if (in.failedToOpen())
        return false;

    // With a bound of 100 bytes, a 250-byte file in prefix mode gives 100 and a 40-byte file gives
    // 40.
    const auto wanted = (size_t) juce::jmin ((juce::uint64) size, (juce::uint64) maximumBytes);
    content.setSize (wanted);
    size_t done = 0;

    while (done < wanted)
    {
        if (shouldStop != nullptr && shouldStop())
            return false;

        // The 1 MiB cap also keeps the count within the int that read takes.
        const auto got = in.read (static_cast<char*> (content.getData()) + done, (int) juce::jmin ((size_t) (1 << 20), wanted - done));
        if (got <= 0)
            break;
        done += (size_t) got;
    }

    content.setSize (done);
    return true;
}

#else

bool isRegularFile (const juce::File& file)
{
    struct stat info {};
    // stat follows links, so a link to a regular file passes and a dangling one does not.
    return file != juce::File() && ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}

bool readRegularFile (const juce::File& file, size_t maximumBytes, BoundedRead mode, juce::MemoryBlock& content,
                      const std::function<bool()>& shouldStop)
{
    content.reset();

    if (file == juce::File())
        return false;

    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;

    // Closes the descriptor on every return below, the early ones included.
    const struct Closer { int fd; ~Closer() { ::close (fd); } } closer { fd };

    struct stat info {};
    // Asks about the open descriptor, not the path, so the answer holds for the very file that is
    // read even if the path is replaced meanwhile.
    if (::fstat (fd, &info) != 0 || ! S_ISREG (info.st_mode) || info.st_size < 0)
        return false;

    const auto size = (juce::uint64) info.st_size;
    if (mode == BoundedRead::whole && size > maximumBytes)
        return false;

    const auto wanted = (size_t) juce::jmin (size, (juce::uint64) maximumBytes);
    content.setSize (wanted);
    size_t done = 0;

    // The file may shrink while it is read; it can never grow past what was allocated.
    while (done < wanted)
    {
        if (shouldStop != nullptr && shouldStop())
            return false;

        const auto chunk = juce::jmin ((size_t) (1 << 20), wanted - done);
        const auto got = ::read (fd, static_cast<char*> (content.getData()) + done, chunk);

        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        // End of file before the expected size: the file shrank, and the shorter content still
        // counts as success.
        if (got == 0)
            break;

        done += (size_t) got;
    }

    content.setSize (done);
    return true;
}

#endif

} // namespace vantle::platform
