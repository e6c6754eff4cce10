#pragma once

namespace mivex::hosting
{

/** The host process's resident memory in kilobytes (/proc/self/statm), 0 when unreadable. */
long residentKilobytes();

} // namespace mivex::hosting
