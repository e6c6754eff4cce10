#pragma once

#include <cstddef>
#include <vector>

namespace mivex
{

/** One channel of circular memory with three guard samples after its end, which repeat the
    first three, so a 4-point interpolation starting anywhere in the buffer reads in one run. */
class DelayBuffer
{
public:
    static constexpr int guardSamples = 3;

    explicit DelayBuffer (int initialLength = 0) { setLength (initialLength); }

    /** Allocates and clears; not for the audio thread. */
    void setLength (int newLength);

    void clear() noexcept;

    void write (float x) noexcept
    {
        samples[(std::size_t) writeIndex] = x;

        if (writeIndex < guardSamples)
            samples[(std::size_t) (length + writeIndex)] = x;

        if (++writeIndex >= length)
            writeIndex = 0;
    }

    /** Any index from 0 to length + 2. */
    float read (int index) const noexcept { return samples[(std::size_t) index]; }

    int getLength() const noexcept     { return length; }
    int getWriteIndex() const noexcept { return writeIndex; }

private:
    std::vector<float> samples;
    int writeIndex = 0;
    int length = 0;
};

} // namespace mivex
