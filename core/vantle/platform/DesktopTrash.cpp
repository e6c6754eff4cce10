#include "core/vantle/platform/DesktopTrash.h"

#if JUCE_LINUX || JUCE_BSD
 #include <cerrno>
 #include <cstdio>
 #include <cstdlib>
 #include <cstring>
 #include <ctime>
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace vantle::platform
{

#if JUCE_LINUX || JUCE_BSD
namespace
{
    // Names tried for one file before the trash counts as full of its namesakes.
    constexpr int maximumNameTries = 1000;

    juce::String systemError (const juce::String& what)
    {
        return what + " (" + juce::String (std::strerror (errno)) + ")";
    }

    /** $XDG_DATA_HOME/Trash when that is an absolute path, else ~/.local/share/Trash. */
    juce::File trashFolder()
    {
        if (const char* data = std::getenv ("XDG_DATA_HOME"); data != nullptr && data[0] == '/')
            return juce::File (juce::CharPointer_UTF8 (data)).getChildFile ("Trash");

        if (const char* home = std::getenv ("HOME"); home != nullptr && home[0] == '/')
            return juce::File (juce::CharPointer_UTF8 (home)).getChildFile (".local/share/Trash");

        return {};
    }

    /** A folder of the trash, made private to the user when it is missing. */
    bool makeFolder (const juce::File& folder)
    {
        if (::mkdir (folder.getFullPathName().toRawUTF8(), 0700) == 0 || errno == EEXIST)
            return folder.isDirectory();

        return false;
    }

    /** The path as the info file's Path key holds it: UTF-8 with every byte outside the
        unreserved characters and "/" escaped as %XX. */
    juce::String escapedPath (const juce::String& path)
    {
        juce::String escaped;

        for (auto* p = path.toRawUTF8(); *p != 0; ++p)
        {
            const auto c = (unsigned char) *p;
            if (juce::CharacterFunctions::isLetterOrDigit ((char) c) && c < 0x80)
                escaped += (char) c;
            else if (juce::String ("/-_.!~*'()").containsChar ((juce::juce_wchar) c))
                escaped += (char) c;
            else
                escaped += "%" + juce::String::toHexString ((int) c).paddedLeft ('0', 2).toUpperCase();
        }

        return escaped;
    }

    /** The local time in the YYYY-MM-DDThh:mm:ss form the DeletionDate key takes. */
    juce::String deletionDate()
    {
        const std::time_t now = std::time (nullptr);
        std::tm local {};
        ::localtime_r (&now, &local);

        char text[32] = {};
        std::strftime (text, sizeof (text), "%Y-%m-%dT%H:%M:%S", &local);
        return text;
    }

    /** The n-th name for a file in the trash: its own, then "Name.2.ext", "Name.3.ext", ... */
    juce::String trashName (const juce::File& file, int n)
    {
        if (n == 1)
            return file.getFileName();

        return file.getFileNameWithoutExtension() + "." + juce::String (n) + file.getFileExtension();
    }

    bool nameExists (const juce::File& f)
    {
        struct stat info {};
        return ::lstat (f.getFullPathName().toRawUTF8(), &info) == 0;   // a dangling link counts
    }

    /** Writes the info entry, created exclusively: false with errno EEXIST when another trashing
        took the name first. */
    bool writeInfo (const juce::File& infoFile, const juce::String& content)
    {
        const int fd = ::open (infoFile.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0)
            return false;

        const auto* bytes = content.toRawUTF8();
        const auto size = std::strlen (bytes);
        const bool written = ::write (fd, bytes, size) == (ssize_t) size;
        const bool closed = ::close (fd) == 0;

        if (written && closed)
            return true;

        ::unlink (infoFile.getFullPathName().toRawUTF8());
        errno = EIO;
        return false;
    }

    /** rename, or for a trash on another file system a copy that is then deleted. */
    bool moveInto (const juce::File& file, const juce::File& target)
    {
        if (::rename (file.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0)
            return true;

        if (errno != EXDEV || ! file.existsAsFile())
            return false;

        if (file.copyFileTo (target) && file.deleteFile())
            return true;

        target.deleteFile();
        errno = EIO;
        return false;
    }
}

juce::String moveToTrash (const juce::File& file)
{
    if (! file.existsAsFile())
        return "There is no file " + file.getFullPathName() + ".";

    const auto trash = trashFolder();
    if (trash == juce::File())
        return "There is no home folder to keep a trash in.";

    const auto files = trash.getChildFile ("files"), info = trash.getChildFile ("info");
    trash.getParentDirectory().createDirectory();

    if (! makeFolder (trash) || ! makeFolder (files) || ! makeFolder (info))
        return systemError ("The trash folder " + trash.getFullPathName() + " could not be made");

    const auto content = "[Trash Info]\nPath=" + escapedPath (file.getFullPathName()) + "\nDeletionDate=" + deletionDate() + "\n";

    for (int n = 1; n <= maximumNameTries; ++n)
    {
        const auto name = trashName (file, n);
        const auto target = files.getChildFile (name);
        const auto infoFile = info.getChildFile (name + ".trashinfo");

        if (nameExists (target))
            continue;

        // The info entry comes first and claims the name; the file follows it.
        if (! writeInfo (infoFile, content))
        {
            if (errno == EEXIST)
                continue;

            return systemError ("The trash entry " + infoFile.getFullPathName() + " could not be written");
        }

        if (moveInto (file, target))
            return {};

        const auto error = systemError ("The file could not be moved to " + target.getFullPathName());
        infoFile.deleteFile();
        return error;
    }

    return "The trash holds too many files named " + file.getFileName() + ".";
}

#else

juce::String moveToTrash (const juce::File& file)
{
    if (file.moveToTrash())
        return {};

    return "The system did not move " + file.getFullPathName() + " to the trash.";
}

#endif

} // namespace vantle::platform
