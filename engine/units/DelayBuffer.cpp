/*
 * Sizes and zeroes the circular memory together with its guard samples; a new length restarts
 * writing at index 0.
 */
#include "engine/units/DelayBuffer.h"

#include <algorithm>

namespace mivex
{

void DelayBuffer::setLength (int newLength)
{
    length = std::max (0, newLength);
    samples.assign ((std::size_t) (length + guardSamples), 0.0f);
    writeIndex = 0;
}

void DelayBuffer::clear() noexcept
{
    // The write position stays where it is.
    std::fill (samples.begin(), samples.end(), 0.0f);
}

} // namespace mivex
