#pragma once

#include "engine/units/Buffer.h"
#include "engine/convolution/SingleConvolver.h"

#include <atomic>
#include <cstdint>

namespace mivex
{

/** Zero-latency convolution of one channel with a long response, in three stages.

    Response samples [0, T) run in a head stage and [T, 2T) in a second stage, both at the
    short head block size on the caller's thread; [2T, end) runs in a tail stage at the long
    tail block size T, one tail block ahead of its use. In this class the tail stage runs
    inline; `Convolver` moves it to a background thread.

    Hand-over of tail work: every completed tail block becomes a job in one of two slots. The
    audio thread never waits longer than the tail wait limit: a tail result that is not ready
    in time is dropped (that tail block plays without the tail stage, and it is counted), and
    a block that finds both slots busy is not handed over; the tail stage then takes it as
    silence, so its timing stays exact once it has caught up.
*/
class DoubleConvolver
{
public:
    DoubleConvolver();
    virtual ~DoubleConvolver();

    /** Builds the stages; a response that is silent throughout leaves the convolver uninitialised.
        Called once on a new object. */
    bool init (int headBlockSize, int tailBlockSize, const float* response, int responseLength);

    /** Writes the convolution of input into output (distinct arrays); allocates nothing. */
    void process (const float* input, float* output, int numSamples) noexcept;

    bool isInitialised() const noexcept { return initialised; }
    int getResponseLength() const noexcept { return irLength; }
    int getHeadBlockSize() const noexcept { return headBlockSize; }
    int getTailBlockSize() const noexcept { return tailBlockSize; }

    /** Longest time the audio thread waits for the tail stage at the end of a tail block. */
    void setTailWaitLimit (double milliseconds) noexcept { tailWaitLimitMs.store (milliseconds); }

    /** Tail-block ends at which the audio thread found the tail stage still busy. */
    int getTailWaitCount() const noexcept { return tailWaits.load (std::memory_order_relaxed); }

    /** Tail blocks that played without their tail-stage output. */
    int getDroppedTailCount() const noexcept { return droppedTails.load (std::memory_order_relaxed); }

protected:
    /** Called once a tail job has been published; this class runs it at once. */
    virtual void startBackgroundProcessing();

    /** Waits until `jobCount` jobs have finished or the deadline (millisecond counter) passes. */
    virtual bool waitForBackgroundProcessing (std::int64_t jobCount, double deadlineMs);

    /** Called on the thread that ran a tail job, right after it finished. */
    virtual void tailJobFinished() {}

    /** Runs every published job that has not finished yet, in order: the tail stage's work. */
    void runTailJobs() noexcept;

    bool tailJobsFinished (std::int64_t jobCount) const noexcept
    {
        return jobsFinished.load (std::memory_order_acquire) >= jobCount;
    }

    bool hasTailJobsWaiting() const noexcept
    {
        return jobsFinished.load (std::memory_order_acquire) < jobsPublished.load (std::memory_order_acquire);
    }

private:
    void endTailBlock() noexcept;
    bool awaitJobs (std::int64_t jobCount, double deadlineMs) noexcept;

    static constexpr int tailSlotCount = 2;

    bool initialised = false;
    int irLength = 0;
    int headBlockSize = 0;
    int tailBlockSize = 0;
    int tailFill = 0;         // samples gathered in the current tail block
    int playPosition = 0;     // read position in the playing outputs

    SingleConvolver headStage;     // response [0, T), audio thread
    SingleConvolver middleStage;   // response [T, 2T), audio thread
    SingleConvolver tailStage;     // response [2T, end), tail thread (between publish and finish of a job)

    vantle::Buffer<float> middleOutput;
    vantle::Buffer<float> middlePlaying;
    vantle::Buffer<float> tailPlaying;
    vantle::Buffer<float> tailGathered;
    vantle::Buffer<float> tailSilence;   // stands in for blocks that were not handed over; never written

    // Job slots: the audio thread writes a slot's input only after the job that last used it
    // has finished, and reads its result only after that job has finished (jobsFinished,
    // acquire); the tail thread touches a slot only between publish and finish.
    vantle::Buffer<float> tailWorkInput[tailSlotCount];
    vantle::Buffer<float> tailPending[tailSlotCount];
    int silentBlocksBefore[tailSlotCount] = {};   // blocks the tail stage takes as silence first

    std::atomic<std::int64_t> jobsPublished { 0 };   // written by the audio thread (release)
    std::atomic<std::int64_t> jobsFinished { 0 };    // written by the tail thread (release)

    // Audio thread only.
    std::int64_t tailBlockIndex = 0;           // tail blocks completed so far
    std::int64_t lastHandedBlock = -1;         // tail block of the newest job
    int blocksNotHandedOver = 0;

    std::atomic<double> tailWaitLimitMs { 2.0 };     // set from any thread, read by the audio thread
    std::atomic<int> tailWaits { 0 };                // written by the audio thread
    std::atomic<int> droppedTails { 0 };             // written by the audio thread
};

} // namespace mivex
