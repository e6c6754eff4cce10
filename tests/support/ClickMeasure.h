#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace mivex::test
{

/** A stretch of a render [from, to) in which an event (a switch, a crossing, an end) falls. */
struct EventSpan
{
    long long from = 0, to = 0;

    bool contains (long long i) const noexcept { return i >= from && i < to; }
};

namespace detail
{
    inline double secondDifference (const std::vector<float>& x, long long i)
    {
        return std::abs ((double) x[(size_t) i - 1] - 2.0 * (double) x[(size_t) i] + (double) x[(size_t) i + 1]);
    }

    inline double median (std::vector<double>& values)
    {
        if (values.empty())
            return 0.0;

        const auto middle = values.begin() + (std::ptrdiff_t) (values.size() / 2);
        std::nth_element (values.begin(), middle, values.end());
        return *middle;
    }

    inline double ratio (double largest, double level) { return level > 0.0 ? largest / level : HUGE_VAL; }
}

/** How loudly an event clicks: the largest sample-to-sample second difference
    |x[i-1] - 2 x[i] + x[i+1]| inside the events' spans over the median of the same outside them.
    A steady sine reads sqrt 2 (its peak curvature over its median one) and a clean parameter
    sweep about 1.4 to 2.6; a step in level or slope stands far above that. With several spans
    the loudest one counts. */
inline double clickRatio (const std::vector<float>& x, const std::vector<EventSpan>& events)
{
    const auto n = (long long) x.size();
    double largestInside = 0.0;
    std::vector<double> outside;
    outside.reserve ((size_t) std::max (0LL, n));

    for (long long i = 1; i + 1 < n; ++i)
    {
        const double d = detail::secondDifference (x, i);

        if (std::any_of (events.begin(), events.end(), [i] (const EventSpan& e) { return e.contains (i); }))
            largestInside = std::max (largestInside, d);
        else
            outside.push_back (d);
    }

    return outside.empty() ? 0.0 : detail::ratio (largestInside, detail::median (outside));
}

inline double clickRatio (const std::vector<float>& x, EventSpan event)
{
    return clickRatio (x, std::vector<EventSpan> { event });
}

/** The same for an event that may move the level (a new effect order), held against the sound
    around it: against the median over the `context` samples before it or the one over the
    `context` samples after it, whichever is the larger. A change of level reads as the sine does
    on the louder side; a step in level or slope still stands far above it. */
inline double clickRatio (const std::vector<float>& x, EventSpan event, long long context)
{
    const auto n = (long long) x.size();
    double largestInside = 0.0;
    std::vector<double> before, after;

    for (long long i = std::max (1LL, event.from - context); i < std::min (n - 1, event.to + context); ++i)
    {
        const double d = detail::secondDifference (x, i);

        if (event.contains (i))
            largestInside = std::max (largestInside, d);
        else
            (i < event.from ? before : after).push_back (d);
    }

    return detail::ratio (largestInside, std::max (detail::median (before), detail::median (after)));
}

/** The loudest of several events, each held against the sound around it as above. */
inline double clickRatio (const std::vector<float>& x, const std::vector<EventSpan>& events, long long context)
{
    double loudest = 0.0;
    for (const auto& event : events)
        loudest = std::max (loudest, clickRatio (x, event, context));
    return loudest;
}

/** One second of a sine at the pulse slots' 48 kHz, the shape of every sample of the test banks:
    a full slot that never ends early, so a pulse plays it until the slot's end fade. */
inline std::vector<float> slotSine (double hz, float level = 0.5f)
{
    std::vector<float> samples (48000);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = level * (float) std::sin (2.0 * 3.14159265358979323846 * hz * (double) i / 48000.0);
    return samples;
}

} // namespace mivex::test
