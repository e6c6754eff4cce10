#pragma once

#include <cstddef>

namespace vantle
{

/** Zeroed memory for a large array built off the audio thread, taken straight from the system
    and handed back to it when the block goes. Every page is resident from the start, so that the
    threads that use the array (a tail thread, the audio thread) never take a page fault on it.

    Memory from the allocator goes back, when freed, into the arena of the thread that took it,
    and stays resident there until something of a fitting size is allocated in that arena again,
    which for what a preparation built on a thread of its own may be never. Pages from the
    system leave nothing behind. Blocks smaller than systemThreshold come from the allocator,
    where they cost no rounding to whole pages. */
class SystemBlock
{
public:
    static constexpr std::size_t systemThreshold = 64 * 1024;

    SystemBlock() = default;

    /** Throws std::bad_alloc when the memory cannot be had, as new does. */
    explicit SystemBlock (std::size_t bytes);
    ~SystemBlock();

    SystemBlock (SystemBlock&& other) noexcept;
    SystemBlock& operator= (SystemBlock&& other) noexcept;

    void* data() const noexcept        { return memory; }
    std::size_t size() const noexcept  { return bytes; }

    /** True when the block's pages come straight from the system. */
    bool isFromSystem() const noexcept { return fromSystem; }

    /** Bytes of every block of the process that comes straight from the system: memory the
        allocator's own figures (mallinfo) do not count. */
    static std::size_t systemBytesInUse() noexcept;

private:
    void release() noexcept;

    void* memory = nullptr;
    std::size_t bytes = 0;
    bool fromSystem = false;

    SystemBlock (const SystemBlock&) = delete;
    SystemBlock& operator= (const SystemBlock&) = delete;
};

} // namespace vantle
