#include "engine/units/SystemBlock.h"

#include <cstdlib>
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
    void* takePages (std::size_t bytes) noexcept
    {
       #if defined (_WIN32)
        return VirtualAlloc (nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
       #else
        void* pages = mmap (nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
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

    // Fresh pages from the system read as zeros; the allocator's memory is cleared by calloc.
    memory = fromSystem ? takePages (size) : std::calloc (size, 1);

    if (memory == nullptr)
        throw std::bad_alloc();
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

void SystemBlock::release() noexcept
{
    if (memory == nullptr)
        return;

    if (fromSystem)
        givePagesBack (memory, bytes);
    else
        std::free (memory);

    memory = nullptr;
    bytes = 0;
}

} // namespace vantle
