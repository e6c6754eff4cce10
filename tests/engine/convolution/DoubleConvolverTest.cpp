/*
 * Checks the partitioned convolver against plain convolution and at the edges of its set-up. The
 * parameterised test feeds random input in pieces through runConvolver and measures the worst
 * error against the direct result. The other tests cover the rounding of block sizes, the trimming
 * of a quiet end, and responses that shrink to one sample or to none.
 */
#include "engine/convolution/DoubleConvolver.h"
#include "support/ConvolverCases.h"
#include "support/DirectConvolution.h"

#include <gtest/gtest.h>

using namespace mivex::test;

namespace
{
    class DoubleConvolverAgainstDirect : public ::testing::TestWithParam<ConvolverCase> {};

    std::vector<float> runConvolver (mivex::DoubleConvolver& convolver, const std::vector<float>& input,
                                     int callSize, int largestCall)
    {
        std::vector<float> output (input.size(), 0.0f);
        size_t position = 0;

        for (int size : callSizes (input.size(), callSize, largestCall, 43u))
        {
            // The convolver keeps its history between calls, so the pieces must be fed in order
            // and without gaps.
            convolver.process (input.data() + position, output.data() + position, size);
            position += (size_t) size;
        }

        return output;
    }
}

TEST_P (DoubleConvolverAgainstDirect, MatchesDirectConvolution)
{
    const auto c = GetParam();
    const auto response = decayingResponse ((size_t) c.responseLength, 41u);
    const auto input = randomSignal (convolverInputLength (c), 42u);

    mivex::DoubleConvolver convolver;
    ASSERT_TRUE (convolver.init (c.headBlockSize, c.tailBlockSize, response.data(), c.responseLength));
    ASSERT_TRUE (convolver.isInitialised());
    EXPECT_EQ (convolver.getResponseLength(), c.responseLength);

    // The largest call is one sample more than two tail blocks, so a single call may have to cross
    // several block boundaries.
    const auto output = runConvolver (convolver, input, c.callSize, 2 * c.tailBlockSize + 1);

    EXPECT_LT (worstConvolutionError (input, response, output, (size_t) c.tailBlockSize), 1.0e-5);
    EXPECT_EQ (convolver.getDroppedTailCount(), 0);
}

INSTANTIATE_TEST_SUITE_P (Cases, DoubleConvolverAgainstDirect, ::testing::ValuesIn (convolverCases()),
                          ::testing::PrintToStringParamName());

TEST (DoubleConvolver, BlockSizesBecomePowersOfTwo)
{
    struct Row { int head, tail, expectedHead, expectedTail; };

    // Sizes round up to the next power of two, 300 to 512 and 5000 to 8192; zero becomes 1, and
    // exact powers stay.
    for (const auto& row : { Row { 0, 0, 1, 1 }, Row { 1, 1, 1, 1 }, Row { 300, 5000, 512, 8192 }, Row { 512, 8192, 512, 8192 } })
    {
        const auto response = decayingResponse (100, 51u);
        mivex::DoubleConvolver convolver;
        convolver.init (row.head, row.tail, response.data(), (int) response.size());
        EXPECT_EQ (convolver.getHeadBlockSize(), row.expectedHead);
        EXPECT_EQ (convolver.getTailBlockSize(), row.expectedTail);
    }
}

TEST (DoubleConvolver, TrailingNearSilenceIsTrimmed)
{
    struct Row { std::vector<float> response; int expectedLength; };

    // Samples of 9.0e-7 are dropped and 2.0e-6 is kept. Only the end is cut: the leading zeros of
    // the last row still count, giving length 3.
    const Row rows[] = {
        { { 1.0f, 0.0f, 0.0f, 0.0f }, 1 },
        { { 0.5f, -0.25f, 9.0e-7f, -9.0e-7f, 0.0f }, 2 },
        { { 0.0f, 0.0f, 2.0e-6f, 5.0e-7f }, 3 },
    };

    for (const auto& row : rows)
    {
        mivex::DoubleConvolver convolver;
        convolver.init (4, 8, row.response.data(), (int) row.response.size());
        EXPECT_TRUE (convolver.isInitialised());
        EXPECT_EQ (convolver.getResponseLength(), row.expectedLength);
    }
}

TEST (DoubleConvolver, UnitImpulseReproducesTheInput)
{
    std::vector<float> response (20000, 0.0f);
    response[0] = 1.0f;

    mivex::DoubleConvolver convolver;
    convolver.init (256, 8192, response.data(), (int) response.size());
    // Trimming leaves one sample of 20000, so the output must equal the input with no delay.
    EXPECT_EQ (convolver.getResponseLength(), 1);

    const auto input = randomSignal (3000, 52u);
    const auto output = runConvolver (convolver, input, 300, 0);

    for (size_t i = 0; i < input.size(); ++i)
        ASSERT_NEAR (output[i], input[i], 1.0e-6) << "sample " << i;
}

TEST (DoubleConvolver, SilentResponseLeavesOutputUntouched)
{
    std::vector<float> response (1000, 5.0e-7f);

    mivex::DoubleConvolver convolver;
    // Every sample lies below the trimming threshold. That is no failure: init returns true, yet
    // no response is left to convolve with.
    EXPECT_TRUE (convolver.init (64, 256, response.data(), (int) response.size()));
    EXPECT_FALSE (convolver.isInitialised());

    // The 0.5 differs from both silence and the input, so clearing or copying would be noticed.
    std::vector<float> input (128, 1.0f), output (128, 0.5f);
    convolver.process (input.data(), output.data(), 128);

    for (float v : output)
        EXPECT_EQ (v, 0.5f);
}
