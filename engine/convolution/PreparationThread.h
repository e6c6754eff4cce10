#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace mivex
{

/** The process's one thread for preparing convolutions ("ConvolutionPrepare"): every engine's
    background preparation runs on it, one after the other, in the order they were posted.

    A preparation allocates and frees a lot (the response read and resampled, every partition
    transformed, the convolvers built, the ones they replace freed). Done on one thread, all of
    it lives in one allocator arena, where the next preparation reuses what an earlier one gave
    back; a thread of its own for every preparation would leave that memory resident in an arena
    of its own, once per instance. The thread lives as long as some engine holds it.

    Threads: post and cancel from any thread but this one; the jobs run on this one. */
class PreparationThread
{
public:
    /** The live thread of the process, or a new one. */
    static std::shared_ptr<PreparationThread> getInstance();

    PreparationThread();
    ~PreparationThread();

    using Ticket = std::uint64_t;

    /** Queues a job behind the ones already posted. */
    Ticket post (std::function<void()> job);

    /** Takes the job off the queue when it has not started and returns true; otherwise waits
        until it has run and returns false. */
    bool cancel (Ticket ticket);

private:
    void run();

    struct Job
    {
        Ticket ticket;
        std::function<void()> work;
    };

    std::mutex lock;
    std::condition_variable changed;
    std::deque<Job> queue;          // guarded by lock
    Ticket lastTicket = 0;          // guarded by lock
    Ticket runningTicket = 0;       // guarded by lock: the job this thread runs, 0 for none
    bool stopping = false;          // guarded by lock
    std::thread thread;             // started last, joined by the destructor

    PreparationThread (const PreparationThread&) = delete;
    PreparationThread& operator= (const PreparationThread&) = delete;
};

} // namespace mivex
