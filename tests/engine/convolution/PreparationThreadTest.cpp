#include "engine/convolution/ConvolverEngine.h"
#include "engine/convolution/PreparationThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

namespace
{
using mivex::PreparationThread;

/** A job that holds the thread until released, to queue others behind it. */
struct Blocker
{
    std::promise<void> started, release;
    std::shared_future<void> released { release.get_future().share() };

    std::function<void()> job()
    {
        return [this] { started.set_value(); released.wait(); };
    }
};

TEST (PreparationThread, JobsRunOneAfterTheOtherOnOneThreadInTheOrderPosted)
{
    auto thread = PreparationThread::getInstance();
    EXPECT_EQ (PreparationThread::getInstance(), thread);

    std::vector<int> order;
    std::vector<std::thread::id> ids (3);
    std::promise<void> done;

    for (int i = 0; i < 3; ++i)
        thread->post ([&, i]
        {
            order.push_back (i);
            ids[(size_t) i] = std::this_thread::get_id();
            if (i == 2)
                done.set_value();
        });

    done.get_future().wait();
    EXPECT_EQ (order, (std::vector<int> { 0, 1, 2 }));
    EXPECT_EQ (ids[0], ids[1]);
    EXPECT_EQ (ids[1], ids[2]);
    EXPECT_NE (ids[0], std::this_thread::get_id());
}

TEST (PreparationThread, ACancelledJobThatHasNotStartedNeverRuns)
{
    PreparationThread thread;
    Blocker blocker;
    thread.post (blocker.job());
    blocker.started.get_future().wait();

    std::atomic<bool> ran { false };
    const auto queued = thread.post ([&] { ran = true; });

    // The cancel does not wait for the job in front of it.
    EXPECT_TRUE (thread.cancel (queued));
    blocker.release.set_value();

    std::promise<void> after;
    thread.post ([&] { after.set_value(); });
    after.get_future().wait();
    EXPECT_FALSE (ran.load());
}

TEST (PreparationThread, WhatACancelledJobHoldsIsFreedWithTheThreadFreeForOthers)
{
    // A queued load holds the convolvers it was to free; freeing them on cancel joins their
    // threads, which must not keep the queue locked for the other instances meanwhile.
    Blocker blocker;   // outlives the thread, which may still be leaving its job
    PreparationThread thread;
    thread.post (blocker.job());
    blocker.started.get_future().wait();

    std::future<PreparationThread::Ticket> postedMeanwhile;
    bool postWentThrough = false;

    struct PostsWhileFreed
    {
        PreparationThread& thread;
        std::future<PreparationThread::Ticket>& posted;
        bool& wentThrough;

        ~PostsWhileFreed()
        {
            posted = std::async (std::launch::async, [this] { return thread.post ([] {}); });
            wentThrough = posted.wait_for (std::chrono::seconds (2)) == std::future_status::ready;
        }
    };

    std::shared_ptr<PostsWhileFreed> held (new PostsWhileFreed { thread, postedMeanwhile, postWentThrough });
    const auto queued = thread.post ([held] {});
    held.reset();

    EXPECT_TRUE (thread.cancel (queued));
    EXPECT_TRUE (postWentThrough);

    postedMeanwhile.wait();
    blocker.release.set_value();
}

TEST (PreparationThread, CancellingARunningJobWaitsForItsEnd)
{
    PreparationThread thread;
    Blocker blocker;
    std::atomic<bool> finished { false };
    const auto running = thread.post ([&] { blocker.started.set_value(); blocker.released.wait(); finished = true; });
    blocker.started.get_future().wait();

    auto cancelled = std::async (std::launch::async, [&] { return thread.cancel (running); });
    EXPECT_EQ (cancelled.wait_for (std::chrono::milliseconds (50)), std::future_status::timeout);

    blocker.release.set_value();
    EXPECT_FALSE (cancelled.get());
    EXPECT_TRUE (finished.load());
}

TEST (PreparationThread, AnEngineDestroyedWhileItsLoadWaitsInTheQueueLeavesNothingBehind)
{
    // Engines of several instances share the thread: one that goes away before its turn must
    // neither wait for the others' preparations nor have its own run later on freed memory.
    Blocker blocker;
    auto thread = PreparationThread::getInstance();
    thread->post (blocker.job());
    blocker.started.get_future().wait();

    auto engine = std::make_unique<mivex::ConvolverEngine>();
    engine->loadBuiltInImpulseInBackground (48000.0, 256.0, -1.0f);
    EXPECT_TRUE (engine->isRebuilding());
    engine.reset();

    blocker.release.set_value();

    // A later engine's load still runs and finishes.
    mivex::ConvolverEngine later;
    later.loadBuiltInImpulseInBackground (48000.0, 256.0, -1.0f);
    EXPECT_TRUE (later.waitUntilReady (10000));
}

} // namespace
