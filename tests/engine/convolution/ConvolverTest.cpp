#include "engine/convolution/Convolver.h"
#include "support/ConvolverCases.h"
#include "support/DirectConvolution.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

using namespace mivex::test;

namespace
{
    std::vector<float> run (mivex::DoubleConvolver& convolver, const std::vector<float>& input, int callSize,
                            size_t from = 0, size_t to = SIZE_MAX, std::vector<float>* into = nullptr)
    {
        std::vector<float> local;
        std::vector<float>& output = into != nullptr ? *into : local;
        output.resize (input.size(), 0.0f);
        to = std::min (to, input.size());

        size_t position = from;
        for (int size : callSizes (to - from, callSize, 700, 61u))
        {
            convolver.process (input.data() + position, output.data() + position, size);
            position += (size_t) size;
        }

        return output;
    }

    struct ThreadedCase { int head, tail, length, callSize, backgroundDelayMs; };

    void PrintTo (const ThreadedCase& c, std::ostream* os)
    {
        *os << convolverCaseName ({ c.head, c.tail, c.length, c.callSize }) << "_backgroundDelay" << c.backgroundDelayMs << "ms";
    }

    class ThreadedConvolver : public ::testing::TestWithParam<ThreadedCase> {};
}

TEST_P (ThreadedConvolver, EqualsTheInlineConvolverBitForBit)
{
    const auto c = GetParam();
    const auto response = decayingResponse ((size_t) c.length, 62u);
    const auto input = randomSignal ((size_t) (24 * c.tail + 11), 63u);

    mivex::DoubleConvolver inline_;
    mivex::Convolver threaded;
    inline_.init (c.head, c.tail, response.data(), c.length);
    threaded.init (c.head, c.tail, response.data(), c.length);

    // A generous limit: this test is about the hand-over, not about dropping late tails.
    threaded.setTailWaitLimit (20000.0);
    threaded.setBackgroundDelayForTesting (c.backgroundDelayMs);

    const auto expected = run (inline_, input, c.callSize);
    const auto actual = run (threaded, input, c.callSize);

    for (size_t i = 0; i < input.size(); ++i)
        ASSERT_EQ (actual[i], expected[i]) << "sample " << i;

    EXPECT_EQ (threaded.getDroppedTailCount(), 0);
}

INSTANTIATE_TEST_SUITE_P (Cases, ThreadedConvolver, ::testing::Values (
    ThreadedCase { 16, 64, 2000, 16, 0 },
    ThreadedCase { 16, 64, 2000, 0, 2 },
    ThreadedCase { 64, 512, 5000, 300, 1 },
    ThreadedCase { 256, 8192, 288000, 256, 0 },
    ThreadedCase { 256, 8192, 40000, 0, 3 }),
    ::testing::PrintToStringParamName());

TEST (Convolver, HeldTailThreadNeverHangsTheAudioAndCountsEveryDroppedTail)
{
    const int H = 16, T = 64;
    const auto response = decayingResponse (1000, 64u);
    const auto input = randomSignal ((size_t) (30 * T), 65u);

    mivex::Convolver convolver;
    convolver.init (H, T, response.data(), (int) response.size());
    ASSERT_EQ (convolver.getTailLevelCount(), 2);
    convolver.setTailWaitLimit (1.0);
    convolver.holdBackgroundForTesting (true);

    // The first level's first block is handed over and the tail thread takes it, then stalls.
    std::vector<float> output;
    run (convolver, input, H, 0, (size_t) T, &output);
    ASSERT_TRUE (convolver.waitUntilTailThreadRunsAJobForTesting (0, 5000));

    const double start = juce::Time::getMillisecondCounterHiRes();
    run (convolver, input, H, (size_t) T, SIZE_MAX, &output);
    const double elapsed = juce::Time::getMillisecondCounterHiRes() - start;

    // Every first-level block from the second on had nothing to play (30 blocks of 64), none of
    // them waited long; the second level's jobs, which the stalled thread never took, the audio
    // side ran itself when they were due.
    EXPECT_EQ (convolver.getDroppedTailCount(), 29);
    EXPECT_LT (elapsed, 2000.0);

    // What is heard is the response without the first level's stretch [2T, 8T).
    std::vector<float> heard (response);
    std::fill (heard.begin() + 2 * T, heard.begin() + 8 * T, 0.0f);
    EXPECT_LT (worstConvolutionError (input, heard, output, (size_t) T), 1.0e-5);

    convolver.holdBackgroundForTesting (false);
}

TEST (Convolver, TailComesBackInTimeAfterAStall)
{
    // Head and one tail level: the response ends where the second level would begin.
    const int H = 16, T = 64;
    const auto response = decayingResponse ((size_t) (8 * T), 66u);

    std::vector<float> input ((size_t) (14 * T), 0.0f);
    const size_t second = (size_t) (2 * T + 3);   // in the tail block that is never handed over
    const size_t third = (size_t) (3 * T + 5);    // in the first tail block after the stall
    input[0] = 1.0f;
    input[second] = 0.5f;
    input[third] = -0.75f;

    mivex::Convolver convolver;
    convolver.init (H, T, response.data(), (int) response.size());
    ASSERT_EQ (convolver.getTailLevelCount(), 1);
    convolver.setTailWaitLimit (1.0);
    convolver.holdBackgroundForTesting (true);

    std::vector<float> output;
    run (convolver, input, H, 0, (size_t) T, &output);
    ASSERT_TRUE (convolver.waitUntilTailThreadRunsAJobForTesting (0, 5000));
    run (convolver, input, H, (size_t) T, (size_t) (3 * T), &output);

    convolver.holdBackgroundForTesting (false);
    convolver.setTailWaitLimit (20000.0);
    run (convolver, input, H, (size_t) (3 * T), SIZE_MAX, &output);

    // The tails of tail blocks 2, 3 and 4 were dropped; block 2's input never reached the tail
    // stage; everything else is the exact convolution, the tail stage back in time.
    EXPECT_EQ (convolver.getDroppedTailCount(), 3);
    EXPECT_GE (convolver.getTailWaitCount(), 2);   // the two ends of tail blocks while it was held

    for (size_t t = 0; t < input.size(); ++t)
    {
        double expected = 0.0;

        if (t < response.size() && (t < (size_t) (2 * T) || t >= (size_t) (5 * T)))
            expected += response[t];

        if (t >= second && t - second < (size_t) (2 * T))
            expected += 0.5 * response[t - second];

        if (t >= third && t - third < response.size())
            expected += -0.75 * response[t - third];

        ASSERT_NEAR (output[t], expected, 1.0e-5) << "sample " << t;
    }
}

TEST (Convolver, SlowTailThreadWithShortLimitStaysBounded)
{
    const int H = 16, T = 64;
    const auto response = decayingResponse (3000, 67u);
    const auto input = randomSignal ((size_t) (60 * T), 68u);

    mivex::Convolver convolver;
    convolver.init (H, T, response.data(), (int) response.size());
    convolver.setTailWaitLimit (0.5);
    convolver.setBackgroundDelayForTesting (3);

    const auto output = run (convolver, input, 0);

    // Jobs the slow thread has taken are dropped when late; the others the audio side runs.
    EXPECT_LE (convolver.getDroppedTailCount(), convolver.getTailWaitCount());

    double responseEnergy = 0.0, inputEnergy = 0.0;
    for (float v : response) responseEnergy += (double) v * v;
    for (float v : input) inputEnergy += (double) v * v;
    const double bound = std::sqrt (responseEnergy * inputEnergy);

    for (float v : output)
        ASSERT_TRUE (std::isfinite (v) && std::abs (v) <= bound);
}

TEST (Convolver, DestroysPromptlyWithWorkPending)
{
    const auto response = decayingResponse (5000, 69u);
    const auto input = randomSignal (2000, 70u);

    const double start = juce::Time::getMillisecondCounterHiRes();
    {
        mivex::Convolver convolver;
        convolver.init (16, 64, response.data(), (int) response.size());
        convolver.setTailWaitLimit (0.0);
        convolver.holdBackgroundForTesting (true);
        run (convolver, input, 16);
    }

    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - start, 1500.0);
}

TEST (Convolver, OfflineUnderFullLoadIsTheExactConvolution)
{
    // The spring's partitioning (head 64, tail levels of 512, 2048 and 8192) over a response
    // that reaches the last level, fed in the 32-sample pieces that host block splitting makes.
    const int H = 64, T = 512;
    const auto response = decayingResponse (80000, 71u);
    const auto input = randomSignal (140000, 72u);

    mivex::Convolver convolver;
    convolver.init (H, T, response.data(), (int) response.size());
    ASSERT_EQ (convolver.getTailLevelCount(), 3);
    convolver.setNonRealtime (true);
    convolver.setTailWaitLimit (0.0);           // in real time every tail result would be dropped
    convolver.setBackgroundDelayForTesting (2);  // a tail thread that is always late

    // Every core busy for as long as the render runs (and never longer than ten seconds).
    std::atomic<bool> stop { false };
    std::vector<std::thread> busy;
    const auto busyUntil = std::chrono::steady_clock::now() + std::chrono::seconds (10);

    for (unsigned i = 0; i < std::max (2u, std::thread::hardware_concurrency()); ++i)
        busy.emplace_back ([&stop, busyUntil]
        {
            volatile double sink = 1.0;
            while (! stop.load (std::memory_order_relaxed) && std::chrono::steady_clock::now() < busyUntil)
                for (int k = 0; k < 10000; ++k)
                    sink = sink * 1.0000001 + 1.0e-9;
        });

    const auto output = run (convolver, input, 32);
    stop = true;

    for (auto& thread : busy)
        thread.join();

    EXPECT_EQ (convolver.getDroppedTailCount(), 0);
    EXPECT_LT (worstConvolutionError (input, response, output, (size_t) T), 1.0e-5);
}

TEST (Convolver, RealTimeWithALateTailThreadDropsAndCountsIt)
{
    // The same late tail thread in real time: the audio side stays bounded and reports the drops.
    const auto response = decayingResponse (20000, 73u);
    const auto input = randomSignal (30000, 74u);

    mivex::Convolver convolver;
    convolver.init (64, 512, response.data(), (int) response.size());
    convolver.setTailWaitLimit (0.0);

    // The thread takes a job and then makes no progress (held, as if it had lost the processor for
    // as long as the rest runs; a mere delay is no late thread when the caller itself is held up on
    // a loaded machine): every result it owes is dropped, not waited for.
    convolver.holdBackgroundForTesting (true);
    std::vector<float> output;
    run (convolver, input, 32, 0, 512, &output);
    ASSERT_TRUE (convolver.waitUntilTailThreadRunsAJobForTesting (0, 5000));
    run (convolver, input, 32, 512, SIZE_MAX, &output);
    convolver.holdBackgroundForTesting (false);

    EXPECT_GT (convolver.getDroppedTailCount(), 0);
}
