#include "engine/convolution/DoubleConvolver.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace mivex
{
namespace
{
    // Magnitude below which trailing response samples are dropped.
    constexpr float trimThreshold = 1.0e-6f;

    int nextPowerOfTwo (int value) noexcept
    {
        int power = 1;

        while (power < value)
            power *= 2;

        return power;
    }

    void addInto (float* __restrict out, const float* __restrict in, int n) noexcept
    {
        for (int i = 0; i < n; ++i)
            out[i] += in[i];
    }
}

DoubleConvolver::DoubleConvolver() = default;
DoubleConvolver::~DoubleConvolver() = default;

std::shared_ptr<const DoubleConvolver::PartitionedResponse> DoubleConvolver::partition (int newHeadBlockSize, int newTailBlockSize,
                                                                                         const float* response, int responseLength)
{
    auto result = std::make_shared<PartitionedResponse>();
    int length = responseLength;

    while (length > 0 && std::abs (response[length - 1]) < trimThreshold)
        --length;

    result->length = length;
    result->headBlockSize = nextPowerOfTwo (newHeadBlockSize);
    result->tailBlockSize = nextPowerOfTwo (newTailBlockSize);

    if (length == 0)
        return result;

    const int T = result->tailBlockSize;
    result->head = SingleConvolver::transformPartitions (result->headBlockSize, response, std::min (length, 2 * T));

    // Level k has blocks of B = T x 4^k and starts at 2B in the response; the last level
    // takes everything from its start on.
    for (int k = 0; k < maxTailLevels; ++k)
    {
        const long long B = (long long) T << (2 * k);
        const long long start = 2 * B;

        if (length <= start)
            break;

        const bool last = k == maxTailLevels - 1;
        const long long end = last ? length : std::min<long long> (length, start * levelGrowth);
        result->levels[k] = SingleConvolver::transformPartitions ((int) B, response + start, (int) (end - start));
        result->levelCount = k + 1;
    }

    return result;
}

bool DoubleConvolver::init (int newHeadBlockSize, int newTailBlockSize, const float* response, int responseLength)
{
    return init (partition (newHeadBlockSize, newTailBlockSize, response, responseLength));
}

bool DoubleConvolver::init (std::shared_ptr<const PartitionedResponse> response)
{
    initialised = false;

    if (response == nullptr || response->length == 0)
        return true;

    partitioned = std::move (response);
    irLength = partitioned->length;
    headBlockSize = partitioned->headBlockSize;
    tailBlockSize = partitioned->tailBlockSize;

    // The stages read their partitions through the shared response, which keeps them alive.
    headStage.init (headBlockSize, std::shared_ptr<const SingleConvolver::PartitionSpectra> (partitioned, &partitioned->head));

    for (int k = 0; k < partitioned->levelCount; ++k)
    {
        const int B = tailBlockSize << (2 * k);
        auto& level = levels[k];
        level.blockSize = B;
        level.stage.init (B, std::shared_ptr<const SingleConvolver::PartitionSpectra> (partitioned, &partitioned->levels[k]));
        level.gathering.resize ((size_t) B);
        level.playing.resize ((size_t) B);

        for (auto& slot : level.slots)
        {
            slot.input.resize ((size_t) B);
            slot.output.resize ((size_t) B);
        }
    }

    // Published last: the tail thread looks at no level before it sees the count.
    levelCount.store (partitioned->levelCount, std::memory_order_release);
    initialised = true;
    position = 0;
    return true;
}

void DoubleConvolver::process (const float* input, float* output, int numSamples) noexcept
{
    if (! initialised)
        return;

    headStage.process (input, output, numSamples);

    const int levelsInUse = levelCount.load (std::memory_order_relaxed);

    if (levelsInUse == 0)
        return;

    const int T = tailBlockSize;
    const int largest = levels[levelsInUse - 1].blockSize;

    for (int p = 0; p < numSamples;)
    {
        // Pieces never cross a block boundary of the smallest level (nor, so, of any other).
        const int length = std::min (numSamples - p, T - (position & (T - 1)));

        for (int k = 0; k < levelsInUse; ++k)
        {
            auto& level = levels[k];
            const int offset = position & (level.blockSize - 1);
            addInto (output + p, level.playing.data() + offset, length);
            std::copy (input + p, input + p + length, level.gathering.data() + offset);
        }

        position += length;
        p += length;

        for (int k = 0; k < levelsInUse; ++k)
            if ((position & (levels[k].blockSize - 1)) == 0)
                endLevelBlock (levels[k], k);

        if (position == largest)
            position = 0;
    }
}

void DoubleConvolver::endLevelBlock (TailLevel& level, int levelIndex) noexcept
{
    const std::int64_t block = level.blockIndex++;
    const bool offline = nonRealtime.load (std::memory_order_relaxed);
    const double deadline = offline ? std::numeric_limits<double>::infinity()
                                    : juce::Time::getMillisecondCounterHiRes() + tailWaitLimitMs.load (std::memory_order_relaxed);
    const std::int64_t published = level.jobsPublished.load (std::memory_order_relaxed);
    bool waited = false;

    // The result for the previous block plays during the next one.
    bool resultReady = false;

    if (block > 0 && level.lastHandedBlock == block - 1)
    {
        waited = ! tailJobsFinished (levelIndex, published);

        if (awaitJobs (levelIndex, published, deadline))
        {
            level.playing.swapWith (level.slots[(published - 1) % slotCount].output);
            resultReady = true;
        }
    }

    if (! resultReady)
    {
        level.playing.clear();

        if (block > 0)
            droppedTails.fetch_add (1, std::memory_order_relaxed);
    }

    // The new job's slot was last used two jobs ago.
    const bool slotFree = tailJobsFinished (levelIndex, published - 1);
    waited = waited || ! slotFree;

    if (slotFree || awaitJobs (levelIndex, published - 1, deadline))
    {
        auto& slot = level.slots[published % slotCount];
        slot.input.swapWith (level.gathering);
        slot.silentBlocksBefore = level.blocksNotHandedOver;
        level.blocksNotHandedOver = 0;
        level.lastHandedBlock = block;
        level.jobsPublished.store (published + 1, std::memory_order_release);
        startBackgroundProcessing();
    }
    else
    {
        level.blocksNotHandedOver = std::min (level.blocksNotHandedOver + 1, 1 << 30);
    }

    if (waited)
        tailWaits.fetch_add (1, std::memory_order_relaxed);
}

bool DoubleConvolver::awaitJobs (int level, std::int64_t jobCount, double deadlineMs) noexcept
{
    while (! tailJobsFinished (level, jobCount))
    {
        // A job nobody has taken yet is run here at once; one in progress is waited for.
        std::int64_t job = 0;

        if (claimNextJob (levels[level], job))
        {
            runJob (levels[level], job);
            callerRunJobs.fetch_add (1, std::memory_order_relaxed);
        }
        else if (! waitForBackgroundProcessing (level, jobCount, deadlineMs))
            return false;
    }

    return true;
}

bool DoubleConvolver::claimNextJob (TailLevel& level, std::int64_t& job) noexcept
{
    std::int64_t finished = level.jobsFinished.load (std::memory_order_acquire);

    if (finished >= level.jobsPublished.load (std::memory_order_acquire))
        return false;

    // Taken only when no job of the level is in progress: claimed equals finished.
    if (! level.jobsClaimed.compare_exchange_strong (finished, finished + 1, std::memory_order_acq_rel))
        return false;

    job = finished;
    return true;
}

void DoubleConvolver::startBackgroundProcessing()
{
    runTailJobs();
}

bool DoubleConvolver::waitForBackgroundProcessing (int, std::int64_t, double)
{
    return true;   // inline: nothing is ever in progress elsewhere
}

bool DoubleConvolver::hasTailJobsWaiting() const noexcept
{
    for (int k = 0, n = levelCount.load (std::memory_order_acquire); k < n; ++k)
        if (levels[k].jobsFinished.load (std::memory_order_acquire) < levels[k].jobsPublished.load (std::memory_order_acquire))
            return true;

    return false;
}

bool DoubleConvolver::runTailJobs() noexcept
{
    bool didWork = false;

    // One job at a time, always the smallest level's first: its deadline is the nearest.
    for (int k = 0, n = levelCount.load (std::memory_order_acquire); k < n;)
    {
        auto& level = levels[k];

        if (std::int64_t job = 0; claimNextJob (level, job))
        {
            beforeTailJob();
            runJob (level, job);
            tailJobFinished();
            didWork = true;
            k = 0;
        }
        else
        {
            ++k;
        }
    }

    return didWork;
}

void DoubleConvolver::runJob (TailLevel& level, std::int64_t job) noexcept
{
    auto& slot = level.slots[job % slotCount];
    float* const result = slot.output.data();

    // Blocks that were never handed over count as silence, which keeps the level in time.
    if (slot.silentBlocksBefore >= level.stage.getPartitionCount())
        level.stage.reset();
    else
        for (int i = 0; i < slot.silentBlocksBefore; ++i)
            level.stage.process (nullptr, result, level.blockSize);

    level.stage.process (slot.input.data(), result, level.blockSize);

    // The result is handed over by this store alone: a job the caller runs itself (in
    // awaitJobs) never signals anything, so the audio thread makes no call into the kernel.
    level.jobsFinished.store (job + 1, std::memory_order_release);
}

} // namespace mivex
