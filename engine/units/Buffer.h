/*
 * Owns a heap array through a unique_ptr, which makes it movable but not copyable. Both resize and
 * the sizing constructor end in clear, so contents never survive a resize.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>

namespace vantle
{

/** An owned array with its size. Every resize leaves all elements at zero. */
template <typename Element>
class Buffer
{
public:
    Buffer() = default;
    explicit Buffer (size_t initialSize) { resize (initialSize); }
    virtual ~Buffer() = default;

    Buffer (Buffer&&) noexcept = default;
    Buffer& operator= (Buffer&&) noexcept = default;

    /** Reallocates only when the size changes; zero-fills in every case. */
    void resize (size_t newSize)
    {
        if (newSize != count)
        {
            // The new array is allocated before the old one is freed, so a throwing allocation
            // leaves storage and count as they were. Built-in element types arrive uninitialised,
            // hence the clear below.
            storage.reset (newSize > 0 ? new Element[newSize] : nullptr);
            count = newSize;
        }

        clear();
    }

    void clear() noexcept { std::fill (storage.get(), storage.get() + count, Element()); }

    void swapWith (Buffer& other) noexcept
    {
        // Exchanges ownership without copying elements; pointers taken from data() follow their
        // array into the other buffer.
        std::swap (storage, other.storage);
        std::swap (count, other.count);
    }

    Element* data() noexcept                        { return storage.get(); }
    const Element* data() const noexcept            { return storage.get(); }
    size_t size() const noexcept                    { return count; }
    bool isEmpty() const noexcept                   { return count == 0; }
    Element& operator[] (size_t i) noexcept         { return storage[i]; }
    const Element& operator[] (size_t i) const noexcept { return storage[i]; }

private:
    std::unique_ptr<Element[]> storage;
    size_t count = 0;
};

} // namespace vantle
