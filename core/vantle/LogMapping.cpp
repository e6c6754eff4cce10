/*
 * Maps between a value range and 0..1 on a logarithmic scale, optionally bent so that 0.5 meets a
 * chosen centre. Both centred functions take their exponent from centreExponent, which keeps them
 * inverse to each other.
 */
#include "core/vantle/LogMapping.h"

#include <algorithm>
#include <cmath>

namespace vantle
{
namespace
{
    // Exponent that bends the log curve so that 0.5 maps onto the centre.
    float centreExponent (float min, float max, float centre, float& logRange)
    {
        // Needs 0 < min < max and a centre strictly between them. For 20, 20000 and 200, the
        // centre lies at 1/3 of the log range, so the exponent is about 1.585, and 0.5 raised to
        // it gives 1/3 again.
        logRange = std::log (max / min);
        const float c = std::clamp (centre, min, max);
        return std::log (std::log (c / min) / logRange) / std::log (0.5f);
    }
}

float normaliseLog (float x, float min, float max)
{
    if (x <= 0.0f)
        return 0.0f;

    return (std::log (x) - std::log (min)) / (std::log (max) - std::log (min));
}

float denormaliseLogWithCentre (float v, float min, float max, float centre)
{
    float logRange = 0.0f;
    const float e = centreExponent (min, max, centre, logRange);
    return min * std::exp (std::pow (std::clamp (v, 0.0f, 1.0f), e) * logRange);
}

float normaliseLogWithCentre (float x, float min, float max, float centre)
{
    float logRange = 0.0f;
    const float e = centreExponent (min, max, centre, logRange);
    const float t = std::log (std::clamp (x, min, max) / min) / logRange;
    return std::pow (std::clamp (t, 0.0f, 1.0f), 1.0f / e);
}

} // namespace vantle
