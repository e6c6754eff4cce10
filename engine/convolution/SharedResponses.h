#pragma once

#include "engine/convolution/DoubleConvolver.h"

#include <functional>
#include <memory>

namespace mivex
{

/** A response prepared for one host rate and partitioning: both channels partitioned and
    transformed, with what was read and applied on the way. Never changed once built. */
struct PreparedResponse
{
    double sourceSampleRate = 0.0;
    int sourceChannels = 0;
    int sourceLength = 0;
    int resampledLength = 0;
    double gain = 1.0;
    std::shared_ptr<const DoubleConvolver::PartitionedResponse> channels[2];   // a mono response: both the same
};

/** The process's prepared copies of the built-in response, one per host rate, partitioning and
    gain, shared by every engine that needs the same one: instances of the plug-in at one rate
    hold its spectra once. An entry lives as long as some convolver holds it.

    Used on the preparing threads only (never the audio thread): the lock is held while an entry
    is built, so a second engine asking for the same waits for it instead of building a copy. */
class SharedResponses
{
public:
    struct Key
    {
        double hostSampleRate = 0.0;
        int headBlockSize = 0;
        int tailBlockSize = 0;
        float gain = 0.0f;

        bool operator== (const Key& other) const noexcept
        {
            return hostSampleRate == other.hostSampleRate && headBlockSize == other.headBlockSize
                && tailBlockSize == other.tailBlockSize && gain == other.gain;
        }
    };

    using Builder = std::function<std::shared_ptr<const PreparedResponse>()>;

    /** The entry for key, built by `build` when no engine holds one; a build that returns null
        (it was cancelled, or found nothing to read) is not kept. */
    static std::shared_ptr<const PreparedResponse> findOrBuild (const Key& key, const Builder& build);
};

} // namespace mivex
