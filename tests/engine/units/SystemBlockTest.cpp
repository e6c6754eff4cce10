/*
 * Tests a zero-filled memory block that takes large sizes from the system, counts those bytes, and
 * hands its memory over when moved.
 */
#include "engine/units/SystemBlock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace
{
using vantle::SystemBlock;

TEST (SystemBlock, BlocksOfEverySizeAreZeroedAndLargeOnesComeFromTheSystem)
{
    // Spectra and input histories start from these blocks as silence.
    struct Row { std::size_t bytes; bool fromSystem; };
    // The middle rows straddle the limit: one byte less stays with the allocator, the threshold
    // itself goes to the system.
    const Row rows[] = { { 16, false }, { SystemBlock::systemThreshold - 1, false },
                         { SystemBlock::systemThreshold, true }, { 3 << 20, true } };

    for (const auto& row : rows)
    {
        // What the allocator's figures miss is counted here, while the block lives.
        const auto countedBefore = SystemBlock::systemBytesInUse();
        SystemBlock block (row.bytes);
        // The difference is checked because other live blocks may already be counted.
        EXPECT_EQ (SystemBlock::systemBytesInUse() - countedBefore, row.fromSystem ? row.bytes : 0) << row.bytes;
        ASSERT_NE (block.data(), nullptr) << row.bytes;
        EXPECT_EQ (block.size(), row.bytes);
        EXPECT_EQ (block.isFromSystem(), row.fromSystem) << row.bytes;

        auto* bytes = static_cast<unsigned char*> (block.data());
        EXPECT_TRUE (std::all_of (bytes, bytes + row.bytes, [] (unsigned char b) { return b == 0; })) << row.bytes;
        // Dirties the memory, so a later block that reuses it would fail the zero check unless it
        // is cleared.
        std::fill (bytes, bytes + row.bytes, (unsigned char) 0xa5);
    }

    EXPECT_EQ (SystemBlock (0).data(), nullptr);
}

TEST (SystemBlock, MovingHandsTheMemoryOverOnce)
{
    SystemBlock a (1 << 20);
    void* const memory = a.data();
    SystemBlock b (std::move (a));
    EXPECT_EQ (b.data(), memory);
    // The source must let go, or both blocks would release the same memory.
    EXPECT_EQ (a.data(), nullptr);

    std::vector<SystemBlock> blocks;
    blocks.push_back (std::move (b));
    blocks.emplace_back (100);
    blocks.emplace_back (1 << 18);
    // Growing the vector may move its blocks, yet the address must survive.
    EXPECT_EQ (blocks.front().data(), memory);
    EXPECT_TRUE (blocks.front().isFromSystem());
}

} // namespace
