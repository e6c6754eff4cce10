/*
 * Reads the embedded spring response by hand, so that a test can hold it against what another
 * reader makes of it. The constructor takes the resource's address and size without copying, and
 * the other methods work out offsets into those bytes. Callers keep each offset, channel and frame
 * inside the data.
 */
#pragma once

#include "engine/convolution/SpringImpulse.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace mivex::test
{

/** The built-in response read straight from its bytes, independently of any audio reader. */
struct SpringImpulseFile
{
    const uint8_t* bytes = nullptr;
    size_t size = 0;

    SpringImpulseFile()
    {
        const auto resource = builtInSpringImpulse();
        bytes = static_cast<const uint8_t*> (resource.data);
        size = resource.size;
    }

    std::string text (size_t at) const { return std::string (reinterpret_cast<const char*> (bytes + at), 4); }
    uint32_t u32 (size_t at) const { return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | ((uint32_t) bytes[at + 3] << 24); }
    uint16_t u16 (size_t at) const { return (uint16_t) (bytes[at] | (bytes[at + 1] << 8)); }

    // A 44-byte header, then 6 bytes a frame (two channels of 3 bytes): 56 bytes hold 2 frames.
    size_t frames() const { return (size - 44) / 6; }

    /** Sample of one channel as a signed 24-bit integer. */
    int32_t sample (int channel, size_t frame) const
    {
        const size_t at = 44 + 6 * frame + 3 * (size_t) channel;
        const int32_t v = bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16);
        // Moves bit 23 up to the sign bit and back down, so 0xFFFFFF becomes -1.
        return (int32_t) ((uint32_t) v << 8) >> 8;
    }

    float value (int channel, size_t frame) const { return (float) sample (channel, frame) / 8388608.0f; }

    std::vector<float> channel (int c) const
    {
        std::vector<float> samples (frames());

        for (size_t n = 0; n < samples.size(); ++n)
            samples[n] = value (c, n);

        return samples;
    }
};

} // namespace mivex::test
