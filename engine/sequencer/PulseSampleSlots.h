#pragma once

#include <algorithm>
#include <vector>

namespace mivex
{

/** One slot of the pulse player: up to one second of samples at 48 kHz. Only the samples up to
    the last one that is not silent are stored; every index past them reads as silence, so a
    short hit costs its own length and not a whole second. */
class PulseSlot
{
public:
    static constexpr int fullLength = 48000;

    PulseSlot() = default;

    /** `storedLength` silent samples, at most a full slot. */
    explicit PulseSlot (int storedLength) : stored ((size_t) std::clamp (storedLength, 0, fullLength), 0.0f) {}

    /** The sample at index (0 or more); silence past the stored ones. */
    float operator[] (int index) const noexcept
    {
        return (size_t) index < stored.size() ? stored[(size_t) index] : 0.0f;
    }

    /** The stored samples, for whoever fills the slot before it is handed over. */
    float* data() noexcept             { return stored.data(); }
    const float* data() const noexcept { return stored.data(); }
    int size() const noexcept          { return (int) stored.size(); }
    float* begin() noexcept            { return stored.data(); }
    float* end() noexcept              { return stored.data() + stored.size(); }

    /** Takes the samples over, at most a full slot's worth and without their silent end:
        nothing is copied unless a silent end is cut off. */
    void adoptTrimmed (std::vector<float> samples)
    {
        if (samples.size() > (size_t) fullLength)
            samples.resize ((size_t) fullLength);

        while (! samples.empty() && samples.back() == 0.0f)
            samples.pop_back();

        samples.shrink_to_fit();
        stored = std::move (samples);
    }

private:
    std::vector<float> stored;
};

/** The eight sample slots of the pulse player: the first channel of each bank file, up to one
    second at 48 kHz, silent after the file's end. A file recorded at another rate is converted
    to 48 kHz when it is loaded; the player steps through the slots at 48 kHz over the host's rate.
    Filled off the audio thread, then handed over complete. */
struct PulseSampleSlots
{
    static constexpr int numSlots = 8;
    static constexpr int slotLength = PulseSlot::fullLength;
    static constexpr double slotSampleRate = 48000.0;

    /** Eight full-length silent slots, to be filled by hand. */
    PulseSampleSlots()
    {
        for (auto& slot : samples)
            slot = PulseSlot (slotLength);
    }

    /** Eight slots that store nothing: silence throughout. */
    struct Silent {};
    explicit PulseSampleSlots (Silent) noexcept {}

    PulseSlot samples[numSlots];
};

} // namespace mivex
