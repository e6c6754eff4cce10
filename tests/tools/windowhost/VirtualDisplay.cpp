/*
 * Forks an X server and waits for the display number it sends through a pipe; the name stays empty
 * on failure, and destruction ends the process.
 */
#include "VirtualDisplay.h"

#include <csignal>
#include <cstdlib>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <poll.h>

namespace mivex::test
{

VirtualDisplay::VirtualDisplay()
{
    int pipeFds[2];
    if (::pipe (pipeFds) != 0)
        return;

    const std::string fd = std::to_string (pipeFds[1]);
    const char* argv[] = { "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "2560x1600x24", "-nolisten", "tcp", "-noreset", nullptr };

    server = ::fork();
    if (server == 0)
    {
        // The server goes with the test process, even one that a timeout kills.
        ::prctl (PR_SET_PDEATHSIG, SIGTERM);
        ::close (pipeFds[0]);
        ::execvp ("Xvfb", const_cast<char**> (argv));
        ::_exit (127);
    }
    ::close (pipeFds[1]);
    if (server < 0)
    {
        ::close (pipeFds[0]);
        return;
    }

    // The server writes its display number once it accepts connections.
    std::string number;
    // The ten seconds apply to each byte, not to the whole wait. If the exec fails, the child's
    // exit closes the last write end, so read returns 0 and the loop ends.
    pollfd p { pipeFds[0], POLLIN, 0 };
    char c = 0;
    while (::poll (&p, 1, 10000) > 0 && ::read (pipeFds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close (pipeFds[0]);

    if (! number.empty())
    {
        name = ":" + number;
        ::setenv ("DISPLAY", name.c_str(), 1);
    }
}

VirtualDisplay::~VirtualDisplay()
{
    // server is -1 when the pipe or the fork failed, and kill with -1 would signal every process
    // it may.
    if (server > 0)
    {
        ::kill (server, SIGTERM);
        int status = 0;
        ::waitpid (server, &status, 0);
    }
}

} // namespace mivex::test
