/*
 * Checks a partitioned convolver against direct convolution and against itself under different
 * calling patterns. In the parameterised test a decaying response and random input are run through
 * calls of varying size, and the worst error over the output is bounded. The other tests compare
 * two convolvers with the same response, or look at one that was never given a response. Samples
 * are compared at equal indices, so the output may not lag behind the input.
 */
#include "engine/convolution/SingleConvolver.h"
#include "support/ConvolverCases.h"
#include "support/DirectConvolution.h"

#include <gtest/gtest.h>

using namespace mivex::test;

namespace
{
    class SingleConvolverAgainstDirect : public ::testing::TestWithParam<ConvolverCase> {};
}

TEST_P (SingleConvolverAgainstDirect, MatchesDirectConvolution)
{
    const auto c = GetParam();
    const auto response = decayingResponse ((size_t) c.responseLength, 11u);
    const auto input = randomSignal (convolverInputLength (c), 12u);

    mivex::SingleConvolver convolver;
    ASSERT_TRUE (convolver.init (c.headBlockSize, response.data(), c.responseLength));
    // Rounded up, so a partly filled last partition counts: 323 samples in blocks of 64 make 6.
    EXPECT_EQ (convolver.getPartitionCount(), (c.responseLength + c.headBlockSize - 1) / c.headBlockSize);

    std::vector<float> output (input.size(), 0.0f);
    size_t position = 0;

    // The state carries over from call to call. The sizes have to add up to the input's length, or
    // the output would keep zeros at its end or be overrun.
    for (int size : callSizes (input.size(), c.callSize, 2 * c.headBlockSize + 1, 13u))
    {
        convolver.process (input.data() + position, output.data() + position, size);
        position += (size_t) size;
    }

    EXPECT_LT (worstConvolutionError (input, response, output, (size_t) c.headBlockSize), 1.0e-5);
}

INSTANTIATE_TEST_SUITE_P (Cases, SingleConvolverAgainstDirect, ::testing::ValuesIn (convolverCases()),
                          ::testing::PrintToStringParamName());

TEST (SingleConvolver, OneSampleCallsEqualWholeBlockCalls)
{
    const int B = 64;
    // The 3 extra samples leave the last partition mostly empty.
    const auto response = decayingResponse (5 * B + 3, 21u);
    const auto input = randomSignal (40 * B, 22u);

    mivex::SingleConvolver whole, single;
    whole.init (B, response.data(), (int) response.size());
    single.init (B, response.data(), (int) response.size());

    std::vector<float> a (input.size()), b (input.size());

    for (size_t p = 0; p < input.size(); p += B)
        whole.process (input.data() + p, a.data() + p, B);

    // Each output sample is due before the next input sample is known, even in the middle of a
    // block.
    for (size_t p = 0; p < input.size(); ++p)
        single.process (input.data() + p, b.data() + p, 1);

    for (size_t i = 0; i < input.size(); ++i)
        ASSERT_NEAR (a[i], b[i], 1.0e-5) << "sample " << i;
}

TEST (SingleConvolver, ResetForgetsEverythingHeard)
{
    const int B = 32;
    const auto response = decayingResponse (4 * B, 31u);
    const auto noise = randomSignal (10 * B, 32u);
    const auto input = randomSignal (8 * B, 33u);

    mivex::SingleConvolver used, fresh;
    used.init (B, response.data(), (int) response.size());
    fresh.init (B, response.data(), (int) response.size());

    std::vector<float> scratch (noise.size());
    // 5 * 32 + 7 = 167 samples: longer than the 128-sample response, and 7 into a block, so both
    // past input and a partial block are there to be cleared.
    used.process (noise.data(), scratch.data(), 5 * B + 7);   // stop inside a block
    used.reset();

    std::vector<float> a (input.size()), b (input.size());
    used.process (input.data(), a.data(), (int) input.size());
    fresh.process (input.data(), b.data(), (int) input.size());

    // Both run the same call on the same data, so equality is exact: any remnant of the noise
    // would show.
    for (size_t i = 0; i < input.size(); ++i)
        ASSERT_EQ (a[i], b[i]) << "sample " << i;
}

TEST (SingleConvolver, UninitialisedWritesNothing)
{
    mivex::SingleConvolver convolver;
    // The 0.25 differs from silence and from the input, so clearing the output or copying the
    // input through would both be noticed.
    std::vector<float> input (64, 1.0f), output (64, 0.25f);
    convolver.process (input.data(), output.data(), 64);

    for (float v : output)
        EXPECT_EQ (v, 0.25f);
}
