#pragma once

#include "engine/units/Buffer.h"
#include "engine/convolution/SingleConvolver.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace mivex
{

/** Zero-latency convolution of one channel with a long response, partitioned non-uniformly.

    A head stage at the short head block size H covers response samples [0, 2T) on the
    caller's thread and answers within every call. Behind it, up to three tail levels with
    blocks T, 4T and 16T cover [2T, 8T), [8T, 32T) and [32T, end): each level's block of
    input is handed over when it is complete and its result plays one block later, which is
    exactly the level's offset of two blocks in the response. The sizes are fixed when the
    convolver is built and do not follow the sizes of the calls.

    In this class the tail levels run inline at the hand-over; `Convolver` runs them on a
    background thread that polls for work, so that the caller never makes a wake-up call. A job
    that the background thread has not yet taken when its result is due (a host that calls
    several blocks back to back) is run by the caller itself.

    Hand-over of tail work, per level: every completed block becomes a job in one of two
    slots, the gathered input and the result exchanged with the slot by pointer swaps. In
    real time the caller never waits longer than the tail wait limit: a result that is not
    ready in time is dropped (that block plays without the level, and it is counted), and a
    block that finds both slots busy is not handed over; the level then takes it as silence,
    so its timing stays exact once it has caught up. Not in real time (offline rendering)
    the caller waits for every result and the output is the exact convolution.
*/
class DoubleConvolver
{
public:
    static constexpr int maxTailLevels = 3;
    static constexpr int levelGrowth = 4;   // block sizes grow by this factor from level to level

    /** A response cut into the head stage's and the tail levels' partitions and transformed:
        what every convolver of the same response and block sizes needs, built once and shared
        (it is never changed once built). */
    struct PartitionedResponse
    {
        int length = 0;           // after trimming the silent end; 0 for a silent response
        int headBlockSize = 0;
        int tailBlockSize = 0;
        int levelCount = 0;
        SingleConvolver::PartitionSpectra head;
        SingleConvolver::PartitionSpectra levels[maxTailLevels];
    };

    /** Trims, partitions and transforms a response for the given block sizes (rounded up to
        powers of two). */
    static std::shared_ptr<const PartitionedResponse> partition (int headBlockSize, int tailBlockSize,
                                                                 const float* response, int responseLength);

    DoubleConvolver();
    virtual ~DoubleConvolver();

    /** Builds the stages; a response that is silent throughout leaves the convolver uninitialised.
        Called once on a new object. */
    bool init (int headBlockSize, int tailBlockSize, const float* response, int responseLength);

    /** The same from a response partitioned before, which the convolver keeps alive and only reads. */
    bool init (std::shared_ptr<const PartitionedResponse> response);

    /** The partitioned response in use (null before init), shared by every convolver built from it. */
    const std::shared_ptr<const PartitionedResponse>& getPartitionedResponse() const noexcept { return partitioned; }

    /** Writes the convolution of input into output (distinct arrays); allocates nothing. */
    void process (const float* input, float* output, int numSamples) noexcept;

    bool isInitialised() const noexcept { return initialised; }
    int getResponseLength() const noexcept { return irLength; }
    int getHeadBlockSize() const noexcept { return headBlockSize; }
    int getTailBlockSize() const noexcept { return tailBlockSize; }

    /** Tail levels in use, and the block size of each. */
    int getTailLevelCount() const noexcept { return levelCount.load(); }
    int getTailLevelBlockSize (int level) const noexcept { return levels[level].blockSize; }

    /** Longest time the caller waits for a tail result in real time. */
    void setTailWaitLimit (double milliseconds) noexcept { tailWaitLimitMs.store (milliseconds); }

    /** Offline rendering: wait for every tail result, however long it takes. */
    void setNonRealtime (bool shouldWaitForEveryResult) noexcept { nonRealtime.store (shouldWaitForEveryResult); }
    bool isNonRealtime() const noexcept { return nonRealtime.load (std::memory_order_relaxed); }

    /** Hand-overs at which the caller found a tail level still busy. */
    int getTailWaitCount() const noexcept { return tailWaits.load (std::memory_order_relaxed); }

    /** Tail blocks that played without their level's result. */
    int getDroppedTailCount() const noexcept { return droppedTails.load (std::memory_order_relaxed); }

    /** Tail jobs the caller ran itself because no tail thread had taken them when they were due. */
    int getCallerRunJobCount() const noexcept { return callerRunJobs.load (std::memory_order_relaxed); }

protected:
    /** Called once a tail job has been published; this class runs it at once. */
    virtual void startBackgroundProcessing();

    /** Waits until `jobCount` jobs of a level have finished, or no job of the level is in
        progress (the caller then runs the next one itself), or the deadline (millisecond
        counter; infinite for no limit) passes; false at the deadline. */
    virtual bool waitForBackgroundProcessing (int level, std::int64_t jobCount, double deadlineMs);

    /** Called on the tail thread when it has taken a job, before running it. */
    virtual void beforeTailJob() {}

    /** Called on the tail thread right after it finished a job (never for a job the caller
        ran itself). */
    virtual void tailJobFinished() {}

    /** Runs published jobs that have not finished yet, the smallest level's first; returns
        false when there was nothing to do. */
    bool runTailJobs() noexcept;

    bool tailJobsFinished (int level, std::int64_t jobCount) const noexcept
    {
        return levels[level].jobsFinished.load (std::memory_order_acquire) >= jobCount;
    }

    bool hasTailJobsWaiting() const noexcept;

    bool isTailJobRunning (int level) const noexcept
    {
        return levels[level].jobsClaimed.load (std::memory_order_acquire) > levels[level].jobsFinished.load (std::memory_order_acquire);
    }

private:
    static constexpr int slotCount = 2;

    struct Slot
    {
        vantle::Buffer<float> input;    // a complete block: written before publish, read by the job
        vantle::Buffer<float> output;   // the job's result: read after the job has finished
        int silentBlocksBefore = 0;     // blocks the level takes as silence first
    };

    struct TailLevel
    {
        int blockSize = 0;
        SingleConvolver stage;          // background thread, between publish and finish of a job
        Slot slots[slotCount];
        vantle::Buffer<float> gathering;   // caller's thread: the block being gathered
        vantle::Buffer<float> playing;     // caller's thread: the result playing now

        // A job is taken (claimed) by whichever thread comes first, the tail thread when it
        // finds it or the caller when the result is due; jobs of a level run one at a time, in
        // order, so the stage moves from thread to thread only between jobs.
        std::atomic<std::int64_t> jobsPublished { 0 };   // written by the caller (release)
        std::atomic<std::int64_t> jobsClaimed { 0 };     // advanced by the thread that takes a job
        std::atomic<std::int64_t> jobsFinished { 0 };    // written by the thread that ran the job (release)

        // Caller's thread only.
        std::int64_t blockIndex = 0;          // blocks completed so far
        std::int64_t lastHandedBlock = -1;    // block of the newest job
        int blocksNotHandedOver = 0;
    };

    void endLevelBlock (TailLevel& level, int levelIndex) noexcept;
    bool awaitJobs (int level, std::int64_t jobCount, double deadlineMs) noexcept;
    bool claimNextJob (TailLevel& level, std::int64_t& job) noexcept;
    void runJob (TailLevel& level, std::int64_t job) noexcept;

    bool initialised = false;
    int irLength = 0;
    int headBlockSize = 0;
    int tailBlockSize = 0;
    std::atomic<int> levelCount { 0 };   // set once by init (release), read by the tail thread
    int position = 0;        // caller's thread: samples since the start, modulo the largest block

    std::shared_ptr<const PartitionedResponse> partitioned;
    SingleConvolver headStage;   // response [0, 2T), caller's thread
    TailLevel levels[maxTailLevels];

    std::atomic<double> tailWaitLimitMs { 2.0 };   // set from any thread, read by the caller
    std::atomic<bool> nonRealtime { false };       // set from any thread, read by the caller
    std::atomic<int> tailWaits { 0 };              // written by the caller
    std::atomic<int> droppedTails { 0 };           // written by the caller
    std::atomic<int> callerRunJobs { 0 };          // written by the caller
};

} // namespace mivex
