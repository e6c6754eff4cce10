#include "engine/convolution/PreparationThread.h"

#include <juce_core/juce_core.h>

#include <algorithm>

namespace mivex
{

std::shared_ptr<PreparationThread> PreparationThread::getInstance()
{
    static std::mutex instanceLock;
    static std::weak_ptr<PreparationThread> instance;

    const std::lock_guard<std::mutex> guard (instanceLock);
    if (auto live = instance.lock())
        return live;

    auto created = std::make_shared<PreparationThread>();
    instance = created;
    return created;
}

PreparationThread::PreparationThread()
    : thread ([this] { run(); })
{
}

PreparationThread::~PreparationThread()
{
    {
        const std::lock_guard<std::mutex> guard (lock);
        stopping = true;
        queue.clear();
    }
    changed.notify_all();
    thread.join();
}

PreparationThread::Ticket PreparationThread::post (std::function<void()> job)
{
    Ticket ticket;
    {
        const std::lock_guard<std::mutex> guard (lock);
        ticket = ++lastTicket;
        queue.push_back ({ ticket, std::move (job) });
    }
    changed.notify_all();
    return ticket;
}

bool PreparationThread::cancel (Ticket ticket)
{
    // What a dropped job holds (convolvers it was to free, with their threads) goes after the
    // lock is let go, so that neither the preparation thread nor a post waits for it.
    std::function<void()> dropped;

    std::unique_lock<std::mutex> guard (lock);
    const auto queued = std::find_if (queue.begin(), queue.end(), [ticket] (const Job& j) { return j.ticket == ticket; });

    if (queued != queue.end())
    {
        dropped = std::move (queued->work);
        queue.erase (queued);
        return true;
    }

    changed.wait (guard, [&] { return runningTicket != ticket; });
    return false;
}

void PreparationThread::run()
{
    juce::Thread::setCurrentThreadName ("ConvolutionPrepare");
    std::unique_lock<std::mutex> guard (lock);

    for (;;)
    {
        changed.wait (guard, [this] { return stopping || ! queue.empty(); });
        if (stopping)
            return;

        auto job = std::move (queue.front());
        queue.pop_front();
        runningTicket = job.ticket;

        guard.unlock();
        job.work();
        job.work = nullptr;   // what the job holds goes here, on this thread
        guard.lock();

        runningTicket = 0;
        changed.notify_all();
    }
}

} // namespace mivex
