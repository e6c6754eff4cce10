// Run under ThreadSanitizer by tools/test.sh (suite name ...ThreadSafety).
#include "core/MivexProcessor.h"
#include "support/TemporaryDataRoot.h"
#include "toolkit/SharedData.h"
#include "toolkit/VantleLookAndFeel.h"
#include "ToolkitTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
using vantle::SharedData;
using vantle::test::runMessagesUntil;

// Eight threads race to create the shared store, the typeface and the pictures. All must end up
// with the same store, and each adds one to fontsOk when its font and knob strip are good.
TEST (SkinStoreThreadSafety, SharedPartsAreBuiltOnceWhenInstancesStartOnSeveralThreads)
{
    // Sized up front, so each thread writes only its own element and no lock is needed. The
    // elements also keep the store alive; otherwise a late thread could be given a new one.
    std::vector<std::shared_ptr<SharedData>> stores (8);
    std::vector<std::thread> threads;
    std::atomic<int> fontsOk { 0 };
    for (size_t i = 0; i < stores.size(); ++i)
        threads.emplace_back ([&, i]
        {
            stores[i] = SharedData::getInstance();
            vantle::VantleLookAndFeel lookAndFeel;
            const auto font = lookAndFeel.getPopupMenuFont();
            if (font.getTypefacePtr() == vantle::VantleLookAndFeel::getRegularTypeface() && stores[i]->getImages()->blackKnobStrip.isValid())
                ++fontsOk;
        });
    // Joining makes the writes to stores visible here, so the comparison below is free of races.
    for (auto& t : threads)
        t.join();

    for (auto& s : stores)
        EXPECT_EQ (s, stores.front());
    EXPECT_EQ (fontsOk.load(), 8);
}

TEST (SkinStoreThreadSafety, OverlappingRequestsFromSeveralInstancesNotifyEveryWaiter)
{
    auto store = std::make_shared<SharedData>();
    std::atomic<bool> stop { false };
    std::atomic<int> completions { 0 };
    constexpr int requestsPerThread = 3;

    // Readers keep drawing from whatever set is current.
    std::thread reader ([&]
    {
        while (! stop)
        {
            // Holding the set for the whole turn keeps its pictures valid even if a pass replaces
            // it meanwhile.
            auto set = store->getImages();
            // Volatile keeps the compiler from dropping a read whose result is not used.
            volatile auto alpha = set->greenLedOnImage.getPixelAt (10, 10).getAlpha();
            juce::ignoreUnused (alpha);
        }
    });

    // Editors of three instances ask for threaded passes; a bank rescan reloads the settings.
    std::vector<std::thread> requesters;
    for (int t = 0; t < 3; ++t)
        requesters.emplace_back ([&, t]
        {
            for (int k = 0; k < requestsPerThread; ++k)
                store->setBrightnessContrast (0.1f * (float) t, -0.1f * (float) k, [&] { ++completions; });
        });
    // Passes no completion, so it does not count towards the expected total of 3 * 3 = 9.
    std::thread settingsReload ([&] { store->setBrightnessContrast (0.25f, 0.25f); });

    // This thread runs no messages while it joins, so a request has to return without waiting for
    // its completion.
    for (auto& t : requesters)
        t.join();
    settingsReload.join();

    EXPECT_TRUE (runMessagesUntil ([&] { return completions == 3 * requestsPerThread && ! store->isRendering(); }, 60000));
    stop = true;
    reader.join();
}

TEST (SkinStoreThreadSafety, DestroyingTheLastProcessorDuringAPassFinishesWithinABound)
{
    // Declared before the processor so that it is destroyed after it.
    mivex::test::TemporaryDataRoot root;
    bool called = false;
    std::weak_ptr<SharedData> weak;
    auto processor = std::make_unique<mivex::MivexProcessor>();
    {
        auto store = SharedData::getInstance();
        weak = store;
        store->setBrightnessContrast (0.3f, 0.3f, [&] { called = true; });
        // The pass must still be running here, or the test would not cover destruction during one.
        // The block then drops the test's own reference.
        ASSERT_TRUE (store->isRendering());
    }

    const auto start = juce::Time::getMillisecondCounterHiRes();
    processor.reset();
    const double elapsed = juce::Time::getMillisecondCounterHiRes() - start;

    EXPECT_TRUE (weak.expired());
    // The store's own waiting limit plus two seconds of slack for the rest of the processor.
    EXPECT_LT (elapsed, SharedData::destructorWaitMs + 2000.0);
    // Lets messages that are still queued run while called, which the completion refers to, is in
    // scope.
    vantle::test::runMessages (50);
}

TEST (SkinStoreThreadSafety, ClosingTheWindowDuringAPassDropsItsCompletion)
{
    auto store = std::make_shared<SharedData>();
    std::atomic<bool> called { false };
    bool otherCalled = false;
    auto window = std::make_unique<juce::Component>();
    store->setBrightnessContrast (-0.2f, 0.3f, [&] { called = true; }, window.get());
    window.reset();   // the editor closes while the pass runs
    juce::Component second;
    // Its completion marks the end of the work, after which the closed window's one can be judged
    // missing.
    store->setBrightnessContrast (0.2f, 0.3f, [&] { otherCalled = true; }, &second);

    EXPECT_TRUE (runMessagesUntil ([&] { return otherCalled && ! store->isRendering(); }, 60000));
    vantle::test::runMessages (20);
    EXPECT_FALSE (called.load());
}

} // namespace
