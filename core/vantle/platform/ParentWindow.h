#pragma once

#include <cstdint>

namespace vantle::platform
{

/** Whether a host's native window handle names a window that an editor can be put inside now.
    A null handle never does.

    On X11 the server is asked on a connection of this call's own, under an error handler
    installed for that one request and removed again at once (errors of other connections still
    reach the handler the host had): a window that does not exist would otherwise end a host that
    has no handler of its own, Xlib's default handler exiting the process at the first error.
    Call on the host's main thread. */
bool parentWindowExists (std::uintptr_t nativeHandle);

} // namespace vantle::platform
