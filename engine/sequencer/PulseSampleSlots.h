#pragma once

namespace mivex
{

/** The eight sample slots of the pulse player: the first channel of each bank file, up to one
    second at 48 kHz, zero-filled after the file's end. A file recorded at another rate is converted
    to 48 kHz when it is loaded; the player steps through the slots at 48 kHz over the host's rate.
    Filled off the audio thread, then handed over complete. */
struct PulseSampleSlots
{
    static constexpr int numSlots = 8;
    static constexpr int slotLength = 48000;
    static constexpr double slotSampleRate = 48000.0;

    float samples[numSlots][slotLength] {};
};

} // namespace mivex
