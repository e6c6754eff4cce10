#include "engine/effects/ModulatedDelay.h"
#include "engine/effects/RandomGainModulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace mivex
{

// The block is processed a stretch at a time with its states in locals: the same samples as the
// one-sample calls, bit for bit, for the random gain and for the modulated delay.
TEST (CharacterChainBlocks, BlocksEqualSampleBySampleCalls)
{
    constexpr int total = 48000;
    std::vector<float> inputLeft (total), inputRight (total);
    for (int i = 0; i < total; ++i)
    {
        inputLeft[(size_t) i] = 0.5f * std::sin (0.01f * (float) i);
        inputRight[(size_t) i] = 0.4f * std::cos (0.013f * (float) i);
    }

    RandomGainModulator gainByBlock, gainBySample;
    ModulatedDelay delayByBlock, delayBySample;

    for (auto* delay : { &delayByBlock, &delayBySample })
    {
        delay->setDepth (0.05f);
        delay->setRate (1.0f);
        delay->setAmount (1.0f);
        delay->prepare (48000.0);
    }

    for (auto* gain : { &gainByBlock, &gainBySample })
        gain->prepare (48000.0);

    // The same random streams in both: the gains' and the LFOs' generators are seeded from the
    // clock, so the sample-by-sample twins are copies taken before anything ran.
    gainBySample = gainByBlock;
    delayBySample = delayByBlock;

    auto blockLeft = inputLeft, blockRight = inputRight;
    auto sampleLeft = inputLeft, sampleRight = inputRight;

    const int lengths[] { 256, 1, 100, 63, 64, 65, 512, 7 };
    for (int start = 0, k = 0; start < total; ++k)
    {
        const int length = std::min (lengths[k % 8], total - start);

        // The amount switched off and on again on the way, through its ramp.
        if (start == 20000) { delayByBlock.setAmount (0.0f); delayBySample.setAmount (0.0f); }
        if (start == 30000) { delayByBlock.setAmount (1.0f); delayBySample.setAmount (1.0f); }

        gainByBlock.process (blockLeft.data() + start, blockRight.data() + start, length);
        delayByBlock.process (blockLeft.data() + start, blockRight.data() + start, length);

        for (int i = start; i < start + length; ++i)
        {
            gainBySample.processSample (sampleLeft[(size_t) i], sampleRight[(size_t) i]);
            delayBySample.processSample (sampleLeft[(size_t) i], sampleRight[(size_t) i]);
        }

        start += length;
    }

    for (int i = 0; i < total; ++i)
    {
        ASSERT_EQ (blockLeft[(size_t) i], sampleLeft[(size_t) i]) << i;
        ASSERT_EQ (blockRight[(size_t) i], sampleRight[(size_t) i]) << i;
    }
}

} // namespace mivex
