#pragma once

namespace mivex
{

/** The output stage's soft saturation: odd and smooth, close to tanh at moderate levels, tending to
    plus or minus 1.00808 for very large inputs; infinities give that limit and no number gives 0. */
float saturateSample (float x) noexcept;

/** Soft saturation of every sample, in place. */
void saturateBlock (float* samples, int numSamples) noexcept;

/** The alternative output stage: every sample clipped to plus or minus 2, in place. */
void clipBlock (float* samples, int numSamples) noexcept;

} // namespace mivex
