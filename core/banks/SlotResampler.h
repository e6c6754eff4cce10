#pragma once

namespace mivex
{

/** Converts a sample file's channel to the pulse slots' own rate when it is loaded, so that every
    sample plays at its recorded pitch. A Kaiser-windowed sinc, band-limited to the lower of the two
    Nyquist frequencies; runs on the loader's thread (it is far too slow for the audio thread). */
namespace SlotResampler
{
    /** Source samples needed to fill destinationLength samples, including the filter's reach. */
    int sourceLengthFor (int destinationLength, double sourceRate, double destinationRate) noexcept;

    /** Fills destination[0 .. destinationLength) with the source resampled from sourceRate to
        destinationRate; the source counts as silent outside [0, sourceLength). */
    void resample (const float* source, int sourceLength, double sourceRate,
                   float* destination, int destinationLength, double destinationRate);
}

} // namespace mivex
