#pragma once

#include <string>
#include <vector>

namespace mivex::test
{

/** What a real-time thread must never call: the allocator, locks, waits and signals on kernel
    objects, sleeps and files. */
enum class KernelCall
{
    allocation,   // malloc, calloc, realloc, free, the aligned allocations
    lock,         // pthread mutex and read-write locks
    wait,         // condition waits, semaphore waits, joins, futex waits
    signal,       // condition signals and broadcasts, semaphore posts, futex wakes
    sleep,        // nanosleep, clock_nanosleep, usleep, sleep
    file          // open, read, write, close, fsync, rename, stat and their kin
};

/** Counts what marked threads call of the C library's allocator, thread, time and file
    functions. The test program defines those functions itself, in front of the library's
    (symbol interposition, as an LD_PRELOAD library would), and every call goes on to the
    library's own; only calls made by a thread inside a Scope are counted, also from
    libraries the program loads (a deliverable).

    Sanitizer builds bring their own allocation and thread functions: there the counter is not
    built and isAvailable() is false. */
class KernelCallCounter
{
public:
    static bool isAvailable() noexcept;

    /** Counts the calling thread's calls for its lifetime; the counts start from zero. */
    class Scope
    {
    public:
        Scope() noexcept;
        ~Scope();

        Scope (const Scope&) = delete;
        Scope& operator= (const Scope&) = delete;
    };

    static long count (KernelCall kind) noexcept;
    static long total() noexcept;

    /** The names of the first calls counted since the counts started, in order (for messages). */
    static std::vector<std::string> calls();

    /** calls(), joined by spaces. */
    static std::string describe();
};

} // namespace mivex::test
