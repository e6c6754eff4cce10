#pragma once

#include "engine/units/DelayBuffer.h"
#include "engine/units/LinearSmoother.h"
#include "engine/units/SineOscillator.h"
#include "engine/units/WavetableLfo.h"

namespace mivex
{

/** The second stage of the character chain: a very short delay (3 samples plus at most 2 ms)
    swept by a slow sine whose rate wanders at random, giving a faint pitch wobble. */
class ModulatedDelay
{
public:
    ModulatedDelay();

    void prepare (double sampleRate);

    /** Clears the delay memory; allocates nothing. */
    void reset() noexcept;

    /** Settings that hold until the first processed sample, which takes over rate and depth. */
    void setRate (float hz) noexcept;
    void setDepth (float depth) noexcept;

    /** 0 passes samples through unchanged (the memory keeps filling); 1 is the normal sweep. */
    void setAmount (float amount) noexcept;

    void processSample (float& left, float& right) noexcept { process (&left, &right, 1); }

    /** processSample on every pair of samples, in order. */
    void process (float* left, float* right, int numSamples) noexcept;

    /** The largest sweep in samples: 2 ms, limited so the longest delay still fits the memory. */
    int getSpan() const noexcept { return span; }

    static constexpr int bufferLength = 400;
    static constexpr int minimumDelay = 3;   // the four samples read are all older than the one written
    static constexpr int maximumSpan = bufferLength - 1 - minimumDelay;

private:
    static int spanFor (double sampleRate) noexcept;
    /** Catmull-Rom between the 2nd and 3rd of the four samples from index i, in double precision;
        the guard copies keep i + 3 in range. */
    static float interpolate (const DelayBuffer& buffer, int i, double f) noexcept
    {
        const double y0 = buffer.read (i), y1 = buffer.read (i + 1);
        const double y2 = buffer.read (i + 2), y3 = buffer.read (i + 3);

        const double c0 = y1;
        const double c1 = (y2 - y0) * 0.5;
        const double c2 = y0 - 2.5 * y1 + 2.0 * y2 - 0.5 * y3;
        const double c3 = (y3 - y0) * 0.5 + 1.5 * (y1 - y2);
        return (float) (((c3 * f + c2) * f + c1) * f + c0);
    }

    SineOscillator sweep;
    DelayBuffer buffers[2] { DelayBuffer (bufferLength), DelayBuffer (bufferLength) };
    LinearSmoother sweepRate, sweepDepth, amount;
    double sampleRate = 44100.0;
    int span = spanFor (44100.0);
    float rateSetting = 2.0f, depthSetting = 0.5f;
    WavetableLfo rateWander;
};

} // namespace mivex
