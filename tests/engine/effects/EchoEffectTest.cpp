#include "engine/effects/EchoEffect.h"
#include "support/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <cmath>
#include <vector>

namespace mivex
{
namespace
{
    using test::settledAt;

    // Set up the way the processor does it: prepare, the mapping's settings, reset.
    void prepareEcho (EchoEffect& echo, double fs, float rate, bool sync, float feedback)
    {
        echo.prepare (fs);
        echo.setTiming (rate, sync);
        echo.setInputGain (1.0f);
        echo.setFeedback (feedback);
        echo.setEnabled (true);
        echo.reset();
    }

    int peakIndex (const std::vector<float>& x, int from, int to)
    {
        int best = from;
        for (int i = from; i < to; ++i)
            if (std::abs (x[(size_t) i]) > std::abs (x[(size_t) best]))
                best = i;
        return best;
    }

    float maxAbs (const std::vector<float>& x, int from, int to)
    {
        float m = 0.0f;
        for (int i = from; i < to; ++i)
            m = std::max (m, std::abs (x[(size_t) i]));
        return m;
    }

    double rms (const std::vector<float>& x, int from, int to)
    {
        double sum = 0.0;
        for (int i = from; i < to; ++i)
            sum += (double) x[(size_t) i] * x[(size_t) i];
        return std::sqrt (sum / (to - from));
    }

    // The delay time users set: 1 s down to 1 ms free, note lengths at 120.01 bpm synced.
    double expectedSeconds (float r, bool sync)
    {
        const double beats[21] = { 8, 4, 3, 2.6666, 2, 1.5, 1.3332, 1, 0.75, 0.6668, 0.5, 0.375, 0.3332,
                                   0.25, 0.1875, 0.1666, 0.125, 0.09375, 0.0833, 0.0625, 0.0416 };
        return sync ? 60.0 / 120.01 * beats[(int) (r * 20.0f)] : 1.0 - 0.999 * r;
    }
}

TEST (EchoEffect, DelayTimeFollowsTheRateLaw)
{
    constexpr double beat = 60.0 / 120.01;
    struct Row { float rate; bool sync; double seconds; };
    const Row rows[] = {
        { 0.0f, false, 1.0 },
        { 1.0f, false, 0.001 },
        { 0.5f, false, 0.5005 },
        { 0.0f, true, 8.0 * beat },       // 3.9997 s
        { 0.5f, true, 0.5 * beat },
        { 0.04f, true, 8.0 * beat },      // still the first length
        { 0.05f, true, 4.0 * beat },
        { 1.0f, true, 0.0416 * beat },    // the shortest, 0.0208 s
    };

    for (const auto& row : rows)
        EXPECT_NEAR (EchoEffect::delayTimeSeconds (row.rate, row.sync), row.seconds, 1.0e-7 + 1.0e-6 * row.seconds)
            << row.rate << (row.sync ? " synced" : " free");
}

TEST (EchoEffect, ReadPointStaysInsideTheMemory)
{
    constexpr int L = EchoEffect::memoryLength;
    struct Row { int writeIndex; double delay; int index, next; double fraction; };
    const Row rows[] = {
        // Just below the end: in single precision this lands on index L itself.
        { 0, 0.001, L - 1, 0, 0.999 },
        { 5, 5.00001, L - 1, 0, 0.99999 },
        // A position a hair below 0 rounds to the end even in double: it wraps to 0.
        { 0, 1.0e-12, 0, 1, 0.0 },
        { 100, 50.25, 49, 50, 0.75 },
        { 10, 1.0e-12, 9, 10, 1.0 },
        // Delays beyond the memory are read modulo its length.
        { 10, L + 5.5, 4, 5, 0.5 },
        { 1, 2.0 * L + 3.0, L - 2, L - 1, 0.0 },
        { 0, 1000000.25, 151999, 152000, 0.75 },
        { L - 1, 0.5, L - 2, L - 1, 0.5 },
    };

    for (const auto& row : rows)
    {
        const auto point = EchoEffect::readPointFor (row.writeIndex, row.delay);
        EXPECT_GE (point.index, 0);
        EXPECT_LT (point.index, L);
        EXPECT_GE (point.next, 0);
        EXPECT_LT (point.next, L);
        EXPECT_EQ (point.index, row.index) << row.writeIndex << " - " << row.delay;
        EXPECT_EQ (point.next, row.next) << row.writeIndex << " - " << row.delay;
        EXPECT_NEAR (point.fraction, row.fraction, 1.0e-6) << row.writeIndex << " - " << row.delay;
    }
}

TEST (EchoEffect, ImpulseReturnsAfterTheSetDelayWithinTheWobble)
{
    struct Row { double fs; float rate; bool sync; };
    const Row rows[] = {
        { 44100.0, 0.0f, false }, { 48000.0, 0.5f, false }, { 48000.0, 1.0f, false },
        { 96000.0, 0.9f, false }, { 48000.0, 0.5f, true },  { 44100.0, 1.0f, true },
        { 48000.0, 0.0f, true },
    };

    for (const auto& row : rows)
    {
        EchoEffect echo;
        prepareEcho (echo, row.fs, row.rate, row.sync, 0.0f);
        auto mix = settledAt (1.0f), enable = settledAt (1.0f);

        const double T = expectedSeconds (row.rate, row.sync);
        const double wobble = EchoEffect::timeWobbleSeconds;
        const int earliest = (int) std::floor ((T - wobble) * row.fs) - 1;
        const int latest = (int) std::ceil ((T + wobble) * row.fs) + 3;   // linear read, write filters
        const int n0 = 2000;

        // The whole run is one block, far longer than any host block.
        std::vector<float> l ((size_t) (n0 + latest + 2000)), r (l.size());
        l[n0] = 0.5f;
        r[n0] = -0.5f;
        echo.process (l.data(), r.data(), (int) l.size(), mix, enable);

        const int peakL = peakIndex (l, n0 + 1, (int) l.size()) - n0;
        const int peakR = peakIndex (r, n0 + 1, (int) r.size()) - n0;
        const auto where = testing::Message() << row.fs << " Hz, " << T << " s: peaks at " << peakL << ", " << peakR
                                              << " samples, window " << earliest << " .. " << latest;

        EXPECT_GE (peakL, earliest) << where;
        EXPECT_LE (peakL, latest) << where;
        EXPECT_GE (peakR, earliest) << where;
        EXPECT_LE (peakR, latest) << where;
        // Smeared by the write low-pass, but far above the dither.
        EXPECT_GT (l[(size_t) (n0 + peakL)], 0.05f) << where;
        EXPECT_LT (r[(size_t) (n0 + peakR)], -0.05f) << where;

        // Before the echo only the dither is heard.
        EXPECT_LT (maxAbs (l, 0, n0 + earliest - 2), 5.0e-3f) << where;
    }
}

TEST (EchoEffect, FullFeedbackStaysBoundedAndSustains)
{
    // erf keeps the loop within -1..1 before the write filters; the absolute sum of their
    // cascaded impulse response (200 Hz high-pass into 6600 Hz low-pass) is below 1.91.
    constexpr float bound = 1.91f;
    constexpr double fs = 48000.0;

    struct Row { float feedback; bool sustains; };
    for (const auto& row : { Row { 1.0f, true }, Row { 0.5f, false } })
    {
        EchoEffect echo;
        prepareEcho (echo, fs, 0.9f, false, row.feedback);
        auto mix = settledAt (1.0f), enable = settledAt (1.0f);

        juce::Random random (1234);
        const int noise = (int) (10 * fs), total = (int) (30 * fs);
        std::vector<float> l ((size_t) total), r ((size_t) total);
        for (int i = 0; i < noise; ++i)
        {
            l[(size_t) i] = random.nextFloat() * 2.0f - 1.0f;
            r[(size_t) i] = random.nextBool() ? 1.0f : -1.0f;
        }

        for (int start = 0; start < total; start += 4096)
            echo.process (l.data() + start, r.data() + start, std::min (4096, total - start), mix, enable);

        for (int i = 0; i < total; ++i)
        {
            ASSERT_TRUE (std::isfinite (l[(size_t) i]) && std::isfinite (r[(size_t) i])) << i;
            ASSERT_LT (std::abs (l[(size_t) i]), bound) << i;
            ASSERT_LT (std::abs (r[(size_t) i]), bound) << i;
        }

        const double tail = rms (l, total - (int) fs, total);
        if (row.sustains)
            EXPECT_GT (tail, 0.05) << "feedback 1.15 should keep the loop ringing";
        else
            EXPECT_LT (tail, 2.0e-3) << "feedback 0.29 should die away";
    }
}

TEST (EchoEffect, MixLawAddsTheEchoToTheDrySignal)
{
    constexpr double fs = 48000.0;

    struct Row { float mix, dry, wet; };
    const Row rows[] = {
        { 0.0f, 1.0f, 0.0f },
        { 0.25f, 1.0f, 0.25f * 1.8f },
        { 0.5f, 1.0f, 1.0f },
        { 0.6f, (1.0f - 0.6f) * 1.8f, 1.0f },
        { 0.75f, (1.0f - 0.75f) * 1.8f, 1.0f },
        { 1.0f, 0.0f, 1.0f },
    };

    juce::Random random (21);
    std::vector<float> inL (20000), inR (20000);
    for (size_t i = 0; i < inL.size(); ++i)
    {
        inL[i] = random.nextFloat() - 0.5f;
        inR[i] = random.nextFloat() - 0.5f;
    }

    for (const auto& row : rows)
    {
        EchoEffect echo;
        prepareEcho (echo, fs, 0.95f, false, 0.6f);
        EchoEffect wetOnly = echo;   // the same memory, glides and random generators
        auto mix = settledAt (row.mix), enable = settledAt (1.0f);

        auto l = inL, r = inR;
        echo.process (l.data(), r.data(), (int) l.size(), mix, enable);

        for (size_t i = 0; i < l.size(); ++i)
        {
            float wl = inL[i], wr = inR[i];
            wetOnly.processSample (wl, wr);
            ASSERT_NEAR (l[i], row.wet * wl + row.dry * inL[i], 1.0e-6f) << "mix " << row.mix << " at " << i;
            ASSERT_NEAR (r[i], row.wet * wr + row.dry * inR[i], 1.0e-6f) << "mix " << row.mix << " at " << i;
        }
    }
}

TEST (EchoEffect, EnableRampCrossfadesWithTheInput)
{
    constexpr double fs = 48000.0;
    EchoEffect echo;
    prepareEcho (echo, fs, 0.95f, false, 0.6f);
    EchoEffect wetOnly = echo;

    auto mix = settledAt (0.5f);
    LinearSmoother enable;
    enable.setSampleRate (fs);
    enable.reset (0.01);
    enable.setCurrentAndTarget (0.0f);
    enable.setTarget (1.0f);
    const int steps = enable.steps;

    std::vector<float> l (2000, 0.25f), r (2000, -0.25f);
    echo.process (l.data(), r.data(), 2000, mix, enable);

    for (int i = 0; i < 2000; ++i)
    {
        float wl = 0.25f, wr = -0.25f;
        wetOnly.processSample (wl, wr);
        const float e = i < steps ? (float) (i + 1) / (float) steps : 1.0f;
        ASSERT_NEAR (l[(size_t) i], (1.0f - e) * 0.25f + e * (wl + 0.25f), 1.0e-5f) << i;
        ASSERT_NEAR (r[(size_t) i], (1.0f - e) * -0.25f + e * (wr - 0.25f), 1.0e-5f) << i;
    }
}

TEST (EchoEffect, AnyBlockLengthGivesTheSameSound)
{
    // The echo has no block-sized memory: a host block of any length runs whole.
    EchoEffect whole;
    prepareEcho (whole, 48000.0, 0.97f, false, 0.8f);
    EchoEffect chunked = whole;

    test::expectAnyBlockLengthGivesTheSameSound (whole, chunked, 0.4f, 4, 40000);
}

TEST (EchoEffect, SwitchedOffItStandsStillAndTheOldTailReturns)
{
    constexpr double fs = 48000.0;
    EchoEffect echo;
    prepareEcho (echo, fs, 0.9f, false, 0.0f);
    auto mix = settledAt (1.0f), enable = settledAt (1.0f);

    std::vector<float> l (3000), r (3000);
    l[1000] = r[1000] = 0.5f;
    echo.process (l.data(), r.data(), 3000, mix, enable);

    enable.setCurrentAndTarget (0.0f);
    std::vector<float> off (50000, 0.0f), offR (50000, 0.0f);
    off[123] = 0.7f;   // passes unchanged and never reaches the memory
    echo.process (off.data(), offR.data(), 50000, mix, enable);
    EXPECT_EQ (off[123], 0.7f);
    EXPECT_EQ (maxAbs (off, 124, 50000), 0.0f);

    enable.setCurrentAndTarget (1.0f);
    std::vector<float> on (6000), onR (6000);
    echo.process (on.data(), onR.data(), 6000, mix, enable);

    const double T = expectedSeconds (0.9f, false);
    const int due = 1000 + (int) std::lround (T * fs) - 3000;   // the echo's time left when it stopped
    const int slack = (int) std::ceil (EchoEffect::timeWobbleSeconds * fs) + 3;
    const int peak = peakIndex (on, 0, 6000);
    EXPECT_NEAR (peak, due, slack);
    EXPECT_GT (on[(size_t) peak], 0.05f);
}

TEST (EchoEffect, TimeChangesGlideAndResetJumps)
{
    constexpr double fs = 48000.0;
    EchoEffect echo;
    prepareEcho (echo, fs, 0.5f, false, 0.0f);
    auto mix = settledAt (1.0f), enable = settledAt (1.0f);

    std::vector<float> warm ((size_t) fs), warmR ((size_t) fs);
    echo.process (warm.data(), warmR.data(), (int) warm.size(), mix, enable);

    const int shortDelay = (int) std::lround (expectedSeconds (0.9f, false) * fs);
    const int slack = (int) std::ceil (EchoEffect::timeWobbleSeconds * fs) + 3;

    // Like tape changing speed: half a second away from 0.1 s, nothing comes back at 0.1 s yet.
    echo.setTiming (0.9f, false);
    std::vector<float> l (30000), r (30000);
    l[0] = 0.5f;
    echo.process (l.data(), r.data(), 30000, mix, enable);
    EXPECT_GT (peakIndex (l, 1, 30000), shortDelay + slack);

    // After a reset the first sample takes the new time at once.
    echo.reset();
    std::vector<float> l2 (30000), r2 (30000);
    l2[0] = 0.5f;
    echo.process (l2.data(), r2.data(), 30000, mix, enable);
    EXPECT_NEAR (peakIndex (l2, 1, 30000), shortDelay, slack);
}

} // namespace mivex

namespace mivex
{

// At 192 kHz the longest times still echo after their own time: 1 s free, 8 beats (at the echo's
// fixed 120.01 bpm) synced, within the time wobble and a little spread from the write filters.
TEST (EchoEffect, TheLongestTimesEchoInTimeAt192kHz)
{
    constexpr double fs = 192000.0;
    struct Row { bool sync; double seconds; };
    const Row rows[] { { false, 1.0 }, { true, 8.0 * 60.0 / 120.01 } };

    for (const auto& row : rows)
    {
        EchoEffect echo;
        echo.prepare (fs);
        echo.setTiming (0.0f, row.sync);
        echo.setInputGain (1.0f);
        echo.setFeedback (0.0f);
        echo.setEnabled (true);
        echo.reset();

        // The burst comes once the enable ramp has run.
        constexpr int burst = 4000;
        const auto length = (int) ((row.seconds + 0.2) * fs) + burst;
        int peak = 0;
        float peakLevel = 0.0f;

        for (int n = 0; n < length; ++n)
        {
            float l = n >= burst && n < burst + 48 ? 0.5f : 0.0f, r = l;
            echo.processSample (l, r);

            if (std::abs (l) > peakLevel)
            {
                peakLevel = std::abs (l);
                peak = n;
            }
        }

        EXPECT_GT (peakLevel, 0.01f) << row.seconds;
        EXPECT_NEAR ((double) (peak - burst) / fs, row.seconds, 0.002) << (row.sync ? "synced" : "free");
    }
}

TEST (EchoEffect, BlocksGiveTheSamplesOfProcessSample)
{
    // The block reads its wobbles and glides ahead and runs both channels side by side; each
    // sample is still processSample's. Wet only (Mix 1), with feedback, through a time change.
    EchoEffect blocks;
    prepareEcho (blocks, 48000.0, 0.97f, false, 0.8f);
    blocks.settleSmoothers();
    EchoEffect samples = blocks;   // the same memory, glides and random generators

    juce::Random random (5);
    std::vector<float> l (20000), r (20000);
    for (size_t i = 0; i < l.size(); ++i)
    {
        l[i] = random.nextFloat() - 0.5f;
        r[i] = random.nextFloat() * 2.0f - 1.0f;
    }
    auto expectedL = l, expectedR = r;

    // The time changes at the first block from sample 8000 on, between blocks as a host does.
    auto mix = settledAt (1.0f), enable = settledAt (1.0f);
    bool changedBlocks = false;
    for (int start = 0, size = 1; start < (int) l.size(); start += size, size = size * 3 % 701 + 1)
    {
        if (! changedBlocks && start >= 8000)
        {
            blocks.setTiming (0.99f, false);
            changedBlocks = true;
        }
        blocks.process (l.data() + start, r.data() + start, std::min (size, (int) l.size() - start), mix, enable);
    }

    bool changed = false;
    for (int start = 0, size = 1; start < (int) l.size(); start += size, size = size * 3 % 701 + 1)
        for (int i = start; i < std::min (start + size, (int) l.size()); ++i)
        {
            if (! changed && start >= 8000)
            {
                samples.setTiming (0.99f, false);
                changed = true;
            }
            samples.processSample (expectedL[(size_t) i], expectedR[(size_t) i]);
        }

    for (size_t i = 0; i < l.size(); ++i)
    {
        ASSERT_EQ (l[i], expectedL[i]) << i;
        ASSERT_EQ (r[i], expectedR[i]) << i;
    }
}

} // namespace mivex
