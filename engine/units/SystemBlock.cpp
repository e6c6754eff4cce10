#include "engine/units/SystemBlock.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#if defined (_WIN32)
 #include <windows.h>
#else
 #include <sys/mman.h>
#endif

namespace vantle
{
namespace
{
    std::atomic<std::size_t> systemBytes { 0 };

    void* takePages (std::size_t bytes) noexcept
    {
       #if defined (_WIN32)
        return VirtualAlloc (nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
       #else
        // Made resident at once, in one call: the first to write the block (a tail thread, the
        // audio thread) then takes no page faults.
        #if defined (MAP_POPULATE)
         constexpr int populate = MAP_POPULATE;
        #else
         constexpr int populate = 0;
        #endif
        void* pages = mmap (nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | populate, -1, 0);
        return pages == MAP_FAILED ? nullptr : pages;
       #endif
    }

    void givePagesBack (void* pages, std::size_t bytes) noexcept
    {
       #if defined (_WIN32)
        (void) bytes;
        VirtualFree (pages, 0, MEM_RELEASE);
       #else
        munmap (pages, bytes);
       #endif
    }
}

SystemBlock::SystemBlock (std::size_t size)
    : bytes (size), fromSystem (size >= systemThreshold)
{
    if (size == 0)
        return;

    // Fresh pages from the system read as zeros; the allocator's memory is cleared here, which
    // also makes every page of it resident before the block is used.
    memory = fromSystem ? takePages (size) : std::malloc (size);

    if (memory == nullptr)
        throw std::bad_alloc();

    if (! fromSystem)
        std::memset (memory, 0, size);

    if (fromSystem)
        systemBytes += size;
}

SystemBlock::~SystemBlock()
{
    release();
}

SystemBlock::SystemBlock (SystemBlock&& other) noexcept
    : memory (std::exchange (other.memory, nullptr)),
      bytes (std::exchange (other.bytes, 0)),
      fromSystem (std::exchange (other.fromSystem, false))
{
}

SystemBlock& SystemBlock::operator= (SystemBlock&& other) noexcept
{
    if (this != &other)
    {
        release();
        memory = std::exchange (other.memory, nullptr);
        bytes = std::exchange (other.bytes, 0);
        fromSystem = std::exchange (other.fromSystem, false);
    }
    return *this;
}

std::size_t SystemBlock::systemBytesInUse() noexcept
{
    return systemBytes.load();
}

void SystemBlock::release() noexcept
{
    if (memory == nullptr)
        return;

    if (fromSystem)
    {
        givePagesBack (memory, bytes);
        systemBytes -= bytes;
    }
    else
        std::free (memory);

    memory = nullptr;
    bytes = 0;
}

} // namespace vantle
