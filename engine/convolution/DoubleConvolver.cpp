#include "engine/convolution/DoubleConvolver.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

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

    void addInto (float* out, const float* in, int n) noexcept
    {
        for (int i = 0; i < n; ++i)
            out[i] += in[i];
    }
}

DoubleConvolver::DoubleConvolver() = default;
DoubleConvolver::~DoubleConvolver() = default;

bool DoubleConvolver::init (int newHeadBlockSize, int newTailBlockSize, const float* response, int responseLength)
{
    initialised = false;

    int length = responseLength;

    while (length > 0 && std::abs (response[length - 1]) < trimThreshold)
        --length;

    if (length == 0)
        return true;

    irLength = length;
    headBlockSize = nextPowerOfTwo (newHeadBlockSize);
    tailBlockSize = nextPowerOfTwo (newTailBlockSize);

    const int H = headBlockSize;
    const int T = tailBlockSize;

    headStage.init (H, response, std::min (length, T));

    if (length > T)
    {
        middleStage.init (H, response + T, std::min (length - T, T));
        middleOutput.resize ((size_t) T);
        middlePlaying.resize ((size_t) T);
    }

    if (length > 2 * T)
    {
        tailStage.init (T, response + 2 * T, length - 2 * T);
        tailPlaying.resize ((size_t) T);
        tailSilence.resize ((size_t) T);

        for (int slot = 0; slot < tailSlotCount; ++slot)
        {
            tailWorkInput[slot].resize ((size_t) T);
            tailPending[slot].resize ((size_t) T);
        }
    }

    if (! middlePlaying.isEmpty() || ! tailPlaying.isEmpty())
        tailGathered.resize ((size_t) T);

    initialised = true;
    tailFill = playPosition = 0;
    return true;
}

void DoubleConvolver::process (const float* input, float* output, int numSamples) noexcept
{
    if (! initialised)
        return;

    headStage.process (input, output, numSamples);

    if (tailGathered.isEmpty())
        return;

    const bool hasMiddle = ! middlePlaying.isEmpty();
    const bool hasTail = ! tailPlaying.isEmpty();
    const int H = headBlockSize;
    const int T = tailBlockSize;

    for (int p = 0; p < numSamples;)
    {
        // Pieces never cross a head-block boundary of the gathered tail input.
        const int length = std::min (numSamples - p, H - (tailFill % H));

        if (hasMiddle)
            addInto (output + p, middlePlaying.data() + playPosition, length);

        if (hasTail)
            addInto (output + p, tailPlaying.data() + playPosition, length);

        playPosition += length;
        std::copy (input + p, input + p + length, tailGathered.data() + tailFill);
        tailFill += length;
        p += length;

        if (hasMiddle && tailFill % H == 0)
        {
            middleStage.process (tailGathered.data() + tailFill - H, middleOutput.data() + tailFill - H, H);

            if (tailFill == T)
                middleOutput.swapWith (middlePlaying);
        }

        if (tailFill == T)
        {
            if (hasTail)
                endTailBlock();

            tailFill = playPosition = 0;
        }
    }
}

void DoubleConvolver::endTailBlock() noexcept
{
    const std::int64_t block = tailBlockIndex++;
    const double deadline = juce::Time::getMillisecondCounterHiRes() + tailWaitLimitMs.load (std::memory_order_relaxed);
    const std::int64_t published = jobsPublished.load (std::memory_order_relaxed);
    bool waited = false;

    // The tail stage's result for the previous block plays during the next one.
    bool resultReady = false;

    if (block > 0 && lastHandedBlock == block - 1)
    {
        waited = ! tailJobsFinished (published);

        if (awaitJobs (published, deadline))
        {
            const auto& result = tailPending[(published - 1) % tailSlotCount];
            std::copy (result.data(), result.data() + tailBlockSize, tailPlaying.data());
            resultReady = true;
        }
    }

    if (! resultReady)
    {
        tailPlaying.clear();

        if (block > 0)
            droppedTails.fetch_add (1, std::memory_order_relaxed);
    }

    // The new job's slot was last used two jobs ago.
    const bool slotFree = tailJobsFinished (published - 1);
    waited = waited || ! slotFree;

    if (slotFree || awaitJobs (published - 1, deadline))
    {
        const auto slot = (size_t) (published % tailSlotCount);
        std::copy (tailGathered.data(), tailGathered.data() + tailBlockSize, tailWorkInput[slot].data());
        silentBlocksBefore[slot] = blocksNotHandedOver;
        blocksNotHandedOver = 0;
        lastHandedBlock = block;
        jobsPublished.store (published + 1, std::memory_order_release);
        startBackgroundProcessing();
    }
    else
    {
        blocksNotHandedOver = std::min (blocksNotHandedOver + 1, 1 << 30);
    }

    if (waited)
        tailWaits.fetch_add (1, std::memory_order_relaxed);
}

bool DoubleConvolver::awaitJobs (std::int64_t jobCount, double deadlineMs) noexcept
{
    return tailJobsFinished (jobCount) || waitForBackgroundProcessing (jobCount, deadlineMs);
}

void DoubleConvolver::startBackgroundProcessing()
{
    runTailJobs();
}

bool DoubleConvolver::waitForBackgroundProcessing (std::int64_t jobCount, double)
{
    return tailJobsFinished (jobCount);
}

void DoubleConvolver::runTailJobs() noexcept
{
    std::int64_t finished = jobsFinished.load (std::memory_order_relaxed);

    while (finished < jobsPublished.load (std::memory_order_acquire))
    {
        const auto slot = (size_t) (finished % tailSlotCount);
        float* const result = tailPending[slot].data();
        const int silentBlocks = silentBlocksBefore[slot];

        // Blocks that were never handed over count as silence, which keeps the tail in time.
        if (silentBlocks >= tailStage.getPartitionCount())
            tailStage.reset();
        else
            for (int i = 0; i < silentBlocks; ++i)
                tailStage.process (tailSilence.data(), result, tailBlockSize);

        tailStage.process (tailWorkInput[slot].data(), result, tailBlockSize);

        ++finished;
        jobsFinished.store (finished, std::memory_order_release);
        tailJobFinished();
    }
}

} // namespace mivex
