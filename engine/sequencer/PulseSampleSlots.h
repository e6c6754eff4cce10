#pragma once

namespace mivex
{

/** The eight sample slots of the pulse player: the first channel of each bank file, up to one
    second at 48 kHz, zero-filled after the file's end. Filled off the audio thread, then handed
    over complete. */
struct PulseSampleSlots
{
    static constexpr int numSlots = 8;
    static constexpr int slotLength = 48000;

    float samples[numSlots][slotLength] {};
};

} // namespace mivex
