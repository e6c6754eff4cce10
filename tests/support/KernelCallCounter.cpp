#include "support/KernelCallCounter.h"

#include <algorithm>
#include <atomic>
#include <cstddef>

// Sanitizer runtimes define these functions themselves.
#ifndef MIVEX_SANITIZED

#include <dlfcn.h>
#include <fcntl.h>
#include <linux/futex.h>
#include <pthread.h>
#include <semaphore.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>

// glibc's allocator under its own names: the stand-ins below reach it without dlsym, which
// itself allocates.
extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void __libc_free (void*);
    void* __libc_memalign (size_t, size_t);
}

namespace
{
using mivex::test::KernelCall;

// Must equal the number of KernelCall enumerators: counts is indexed by the enumerator's value, so
// an added kind without a larger array would write past its end.
constexpr int kindCount = 6;
constexpr int logLength = 1024;

// Nothing here may allocate, lock or run a guarded static initialiser: these run inside the
// functions they stand in for. Namespace-scope atomics are initialised before any code runs.
thread_local bool countingThisThread = false;
std::atomic<long> counts[kindCount];
std::atomic<int> logged { 0 };
// Holds bare pointers, since copying text could allocate. A name passed to seen() must therefore
// live as long as the program, as the string literals here do.
std::atomic<const char*> logNames[logLength];

// Runs before the real call is made, so a call is counted whether or not it then succeeds.
void seen (KernelCall kind, const char* name) noexcept
{
    if (! countingThisThread)
        return;

    counts[(int) kind].fetch_add (1, std::memory_order_relaxed);

    // The increment hands each call its own slot, even when several marked threads log at once. It
    // goes on rising past logLength: later calls are still counted by kind but leave no name.
    const int slot = logged.fetch_add (1, std::memory_order_relaxed);
    if (slot < logLength)
        logNames[slot].store (name, std::memory_order_relaxed);
}

/** The library's own definition of a function, looked up once (a race looks it up twice). */
template <typename Function>
Function library (std::atomic<void*>& slot, const char* name) noexcept
{
    void* found = slot.load (std::memory_order_acquire);

    if (found == nullptr)
    {
        found = ::dlsym (RTLD_NEXT, name);
        slot.store (found, std::memory_order_release);
    }

    return reinterpret_cast<Function> (found);
}

/** Counts the call as kind and makes it on the library's own function. */
#define MIVEX_COUNT_AND_FORWARD(kind, shownName, name, ...) \
    static std::atomic<void*> next_##name { nullptr }; \
    seen (KernelCall::kind, shownName); \
    return library<decltype (&::name)> (next_##name, #name) (__VA_ARGS__)

} // namespace

//==============================================================================
// The allocator.
extern "C"
{
void* malloc (size_t size) noexcept { seen (KernelCall::allocation, "malloc"); return __libc_malloc (size); }
void* calloc (size_t count, size_t size) noexcept { seen (KernelCall::allocation, "calloc"); return __libc_calloc (count, size); }
void* realloc (void* p, size_t size) noexcept { seen (KernelCall::allocation, "realloc"); return __libc_realloc (p, size); }

void free (void* p) noexcept
{
    // Freeing null does no work in the allocator, so it is not held against the thread.
    if (p != nullptr)
        seen (KernelCall::allocation, "free");

    __libc_free (p);
}

void* memalign (size_t alignment, size_t size) noexcept { seen (KernelCall::allocation, "memalign"); return __libc_memalign (alignment, size); }
void* aligned_alloc (size_t alignment, size_t size) noexcept { seen (KernelCall::allocation, "aligned_alloc"); return __libc_memalign (alignment, size); }

int posix_memalign (void** result, size_t alignment, size_t size) noexcept
{
    seen (KernelCall::allocation, "posix_memalign");

    // The alignment must be a power of two and at least the size of a pointer. For 24, 24 & 23 is
    // 16, so it is refused; for 32, 32 & 31 is 0, so it passes. The error is returned, not put in
    // errno.
    if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;

    *result = __libc_memalign (alignment, size);
    // Null is a failure only when memory was asked for; a request of zero bytes may yield null and
    // still succeed.
    return *result != nullptr || size == 0 ? 0 : ENOMEM;
}

//==============================================================================
// Locks, waits and signals.
int pthread_mutex_lock (pthread_mutex_t* m) noexcept
{
    // The macro's static slot has a constant initialiser, so it needs no guard variable, whose
    // handling could itself take a lock and come back here.
    MIVEX_COUNT_AND_FORWARD (lock, "pthread_mutex_lock", pthread_mutex_lock, m);
}

int pthread_mutex_trylock (pthread_mutex_t* m) noexcept
{
    // Counted as a lock although it never blocks, and also when the mutex turns out to be taken.
    MIVEX_COUNT_AND_FORWARD (lock, "pthread_mutex_trylock", pthread_mutex_trylock, m);
}

int pthread_mutex_timedlock (pthread_mutex_t* m, const struct timespec* until) noexcept
{
    MIVEX_COUNT_AND_FORWARD (lock, "pthread_mutex_timedlock", pthread_mutex_timedlock, m, until);
}

int pthread_rwlock_rdlock (pthread_rwlock_t* l) noexcept
{
    MIVEX_COUNT_AND_FORWARD (lock, "pthread_rwlock_rdlock", pthread_rwlock_rdlock, l);
}

int pthread_rwlock_wrlock (pthread_rwlock_t* l) noexcept
{
    MIVEX_COUNT_AND_FORWARD (lock, "pthread_rwlock_wrlock", pthread_rwlock_wrlock, l);
}

int pthread_cond_signal (pthread_cond_t* c) noexcept
{
    MIVEX_COUNT_AND_FORWARD (signal, "pthread_cond_signal", pthread_cond_signal, c);
}

int pthread_cond_broadcast (pthread_cond_t* c) noexcept
{
    MIVEX_COUNT_AND_FORWARD (signal, "pthread_cond_broadcast", pthread_cond_broadcast, c);
}

int pthread_cond_wait (pthread_cond_t* c, pthread_mutex_t* m)
{
    // Not noexcept, unlike the mutex functions: waiting is a cancellation point, and glibc unwinds
    // the stack to cancel a thread. The same holds for the other waits below.
    MIVEX_COUNT_AND_FORWARD (wait, "pthread_cond_wait", pthread_cond_wait, c, m);
}

int pthread_cond_timedwait (pthread_cond_t* c, pthread_mutex_t* m, const struct timespec* until)
{
    MIVEX_COUNT_AND_FORWARD (wait, "pthread_cond_timedwait", pthread_cond_timedwait, c, m, until);
}

int pthread_cond_clockwait (pthread_cond_t* c, pthread_mutex_t* m, clockid_t clock, const struct timespec* until)
{
    MIVEX_COUNT_AND_FORWARD (wait, "pthread_cond_clockwait", pthread_cond_clockwait, c, m, clock, until);
}

int pthread_join (pthread_t thread, void** result)
{
    MIVEX_COUNT_AND_FORWARD (wait, "pthread_join", pthread_join, thread, result);
}

int sem_post (sem_t* s) noexcept
{
    MIVEX_COUNT_AND_FORWARD (signal, "sem_post", sem_post, s);
}

int sem_wait (sem_t* s)
{
    MIVEX_COUNT_AND_FORWARD (wait, "sem_wait", sem_wait, s);
}

int sem_timedwait (sem_t* s, const struct timespec* until)
{
    MIVEX_COUNT_AND_FORWARD (wait, "sem_timedwait", sem_timedwait, s, until);
}

int sem_clockwait (sem_t* s, clockid_t clock, const struct timespec* until)
{
    MIVEX_COUNT_AND_FORWARD (wait, "sem_clockwait", sem_clockwait, s, clock, until);
}

// libstdc++'s atomic waits and notifications reach the futex through syscall().
long syscall (long number, ...) noexcept
{
    va_list arguments;
    va_start (arguments, number);
    // Linux system calls take at most six arguments. How many this one uses is not known here, so
    // six are read and handed on.
    long a[6];
    for (auto& argument : a)
        argument = va_arg (arguments, long);
    va_end (arguments);

    if (number == SYS_futex)
    {
        // The futex operation is the second argument and carries flag bits. The mask removes them,
        // so FUTEX_WAKE_PRIVATE (129) is recognised as FUTEX_WAKE (1).
        const int operation = (int) a[1] & FUTEX_CMD_MASK;
        const bool wakes = operation == FUTEX_WAKE || operation == FUTEX_WAKE_BITSET || operation == FUTEX_REQUEUE
                           || operation == FUTEX_CMP_REQUEUE || operation == FUTEX_WAKE_OP;
        // A futex operation outside the wake list counts as a wait. System calls other than futex
        // are forwarded uncounted.
        seen (wakes ? KernelCall::signal : KernelCall::wait, "futex");
    }

    // Written out instead of using the macro, because the kind is decided at run time and some
    // calls are not counted.
    static std::atomic<void*> next_syscall { nullptr };
    return library<decltype (&::syscall)> (next_syscall, "syscall") (number, a[0], a[1], a[2], a[3], a[4], a[5]);
}

//==============================================================================
// Sleeps.
int nanosleep (const struct timespec* duration, struct timespec* remaining)
{
    MIVEX_COUNT_AND_FORWARD (sleep, "nanosleep", nanosleep, duration, remaining);
}

int clock_nanosleep (clockid_t clock, int flags, const struct timespec* duration, struct timespec* remaining)
{
    MIVEX_COUNT_AND_FORWARD (sleep, "clock_nanosleep", clock_nanosleep, clock, flags, duration, remaining);
}

int usleep (useconds_t microseconds)
{
    MIVEX_COUNT_AND_FORWARD (sleep, "usleep", usleep, microseconds);
}

unsigned int sleep (unsigned int seconds)
{
    MIVEX_COUNT_AND_FORWARD (sleep, "sleep", sleep, seconds);
}

//==============================================================================
// Files.
namespace
{
    mode_t modeArgument (int flags, va_list arguments)
    {
        // The caller passes a mode only with these flags; reading it otherwise would fetch an
        // argument that was never given. The 0 used in that case is ignored by the library.
        return (flags & O_CREAT) != 0 || (flags & __O_TMPFILE) == __O_TMPFILE ? (mode_t) va_arg (arguments, int) : 0;
    }
}

/** The mode that open and its kin take after their flags when they create a file, as `mode`
    (read in the variadic function itself, where va_start must run). */
#define MIVEX_MODE_AFTER(flags) \
    va_list arguments; \
    va_start (arguments, flags); \
    const auto mode = modeArgument (flags, arguments); \
    va_end (arguments)

int open (const char* path, int flags, ...)
{
    MIVEX_MODE_AFTER (flags);
    MIVEX_COUNT_AND_FORWARD (file, "open", open, path, flags, mode);
}

int open64 (const char* path, int flags, ...)
{
    MIVEX_MODE_AFTER (flags);
    // The first name is the one logged, the second the symbol looked up. The 64-bit variant thus
    // reads as "open" in messages but still reaches the library's open64.
    MIVEX_COUNT_AND_FORWARD (file, "open", open64, path, flags, mode);
}

int openat (int folder, const char* path, int flags, ...)
{
    MIVEX_MODE_AFTER (flags);
    MIVEX_COUNT_AND_FORWARD (file, "openat", openat, folder, path, flags, mode);
}

FILE* fopen (const char* path, const char* mode)
{
    MIVEX_COUNT_AND_FORWARD (file, "fopen", fopen, path, mode);
}

ssize_t read (int fd, void* data, size_t size)
{
    // Any descriptor counts, so reading a pipe or a socket is also recorded as file.
    MIVEX_COUNT_AND_FORWARD (file, "read", read, fd, data, size);
}

ssize_t write (int fd, const void* data, size_t size)
{
    MIVEX_COUNT_AND_FORWARD (file, "write", write, fd, data, size);
}

int close (int fd)
{
    MIVEX_COUNT_AND_FORWARD (file, "close", close, fd);
}

int fsync (int fd)
{
    MIVEX_COUNT_AND_FORWARD (file, "fsync", fsync, fd);
}

int fdatasync (int fd)
{
    MIVEX_COUNT_AND_FORWARD (file, "fdatasync", fdatasync, fd);
}

int rename (const char* from, const char* to) noexcept
{
    MIVEX_COUNT_AND_FORWARD (file, "rename", rename, from, to);
}

int unlink (const char* path) noexcept
{
    MIVEX_COUNT_AND_FORWARD (file, "unlink", unlink, path);
}

int stat (const char* path, struct stat* info) noexcept
{
    MIVEX_COUNT_AND_FORWARD (file, "stat", stat, path, info);
}

int stat64 (const char* path, struct stat64* info) noexcept
{
    MIVEX_COUNT_AND_FORWARD (file, "stat", stat64, path, info);
}

int lstat (const char* path, struct stat* info) noexcept
{
    MIVEX_COUNT_AND_FORWARD (file, "lstat", lstat, path, info);
}

int lstat64 (const char* path, struct stat64* info) noexcept
{
    MIVEX_COUNT_AND_FORWARD (file, "lstat", lstat64, path, info);
}

int access (const char* path, int mode) noexcept
{
    MIVEX_COUNT_AND_FORWARD (file, "access", access, path, mode);
}
} // extern "C"

#endif // MIVEX_SANITIZED

//==============================================================================
namespace mivex::test
{

#ifndef MIVEX_SANITIZED

bool KernelCallCounter::isAvailable() noexcept { return true; }

// Clears the results for the whole process, including those of a Scope still open on another
// thread. The flag is a plain bool, so Scopes must not be nested on one thread: the end of the
// inner one would stop the counting for the outer.
KernelCallCounter::Scope::Scope() noexcept
{
    for (auto& c : counts)
        c.store (0);

    logged.store (0);
    // Raised last, so this thread's calls start from cleared counters.
    countingThisThread = true;
}

KernelCallCounter::Scope::~Scope()
{
    // Only the flag changes; the counts and names remain readable until the next Scope starts.
    countingThisThread = false;
}

long KernelCallCounter::count (KernelCall kind) noexcept
{
    return counts[(int) kind].load();
}

long KernelCallCounter::total() noexcept
{
    long sum = 0;
    for (const auto& c : counts)
        sum += c.load();
    return sum;
}

namespace
{
    /** What the counter itself allocates is not counted. */
    struct NotCounting
    {
        // Restores the earlier value rather than setting true, so pauses can nest: describe()
        // pauses, calls() pauses again inside it, and counting stays off until describe() returns.
        NotCounting() noexcept : was (countingThisThread) { countingThisThread = false; }
        ~NotCounting() { countingThisThread = was; }
        const bool was;
    };
}

// The returned strings belong to the caller; freeing them inside a Scope is counted again.
std::vector<std::string> KernelCallCounter::calls()
{
    const NotCounting paused;

    std::vector<std::string> names;
    // logged may exceed the array: after 1500 calls it is 1500, and the loop stops at 1024. A slot
    // can be claimed before its name is stored, hence the null test.
    for (int i = 0, n = std::min (logged.load(), logLength); i < n; ++i)
        if (const char* name = logNames[i].load())
            names.emplace_back (name);

    return names;
}

std::string KernelCallCounter::describe()
{
    const NotCounting paused;

    std::string text;
    for (const auto& name : calls())
        text += (text.empty() ? "" : " ") + name;
    return text;
}

#else

// Here the counts are zero whatever a thread does, so a test must check isAvailable() before it
// takes a zero as proof.
bool KernelCallCounter::isAvailable() noexcept { return false; }
KernelCallCounter::Scope::Scope() noexcept {}
KernelCallCounter::Scope::~Scope() = default;
long KernelCallCounter::count (KernelCall) noexcept { return 0; }
long KernelCallCounter::total() noexcept { return 0; }
std::vector<std::string> KernelCallCounter::calls() { return {}; }
std::string KernelCallCounter::describe() { return {}; }

#endif

} // namespace mivex::test
