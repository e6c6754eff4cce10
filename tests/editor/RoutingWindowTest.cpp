#include "editor/RoutingWindow.h"

#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <thread>

namespace mivex::test
{
namespace
{
    enum { echo, octave, phaser, spring };

    /** Drives a module with mouse events as a user's drag would: press in its middle, move by dx
        in steps, release. */
    class Drag
    {
    public:
        explicit Drag (Module& m) : module (m)
        {
            press = { 100.0f, 70.0f };
            module.mouseDown (eventAt (press, false));
        }

        void moveBy (int dx)
        {
            // Each step is relative to where the module has got to, like a real pointer.
            const int steps = juce::jmax (1, std::abs (dx) / 20);
            for (int i = 1; i <= steps; ++i)
            {
                const auto target = startX + dx * i / steps;
                const auto local = juce::Point<float> ((float) (target - module.getX()) + press.x, press.y);
                module.mouseDrag (eventAt (local, true));
                module.slot = Module::slotForX (module.getX());   // what the 30-ms timer does
            }
        }

        void release()
        {
            module.mouseUp (eventAt (press, true));
        }

    private:
        juce::MouseEvent eventAt (juce::Point<float> position, bool dragged)
        {
            auto source = juce::Desktop::getInstance().getMainMouseSource();
            return juce::MouseEvent (source, position, juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                     &module, &module, juce::Time::getCurrentTime(), press, juce::Time::getCurrentTime(), 1, dragged);
        }

        Module& module;
        juce::Point<float> press;
        int startX = module.getX();
    };

    class RoutingWindowTest : public ::testing::Test
    {
    protected:
        RoutingWindowTest()
        {
            strip.setBounds (0, 0, 919, 175);
            strip.layoutFromOrder();
        }

        std::array<uint32_t, 4> requested() const
        {
            std::array<uint32_t, 4> result { 9, 9, 9, 9 };
            EffectOrder order;
            if (unpackEffectOrder (p.requestedEffectOrder.load(), order))
                for (size_t s = 0; s < order.size(); ++s)
                    result[s] = (uint32_t) order[s];
            return result;
        }

        std::array<uint32_t, 4> active() const
        {
            const auto& a = p.activeEffectOrder;
            return { (uint32_t) a[0], (uint32_t) a[1], (uint32_t) a[2], (uint32_t) a[3] };
        }

        void setProcessorOrder (std::array<uint32_t, 4> o)
        {
            EffectOrder order;
            for (size_t s = 0; s < order.size(); ++s)
                order[s] = (EffectSlot) o[s];
            p.requestedEffectOrder.store (packEffectOrder (order));
        }

        void dragModule (int effect, int dx)
        {
            Drag drag (strip.moduleFor (effect));
            drag.moveBy (dx);
            drag.release();
            settle();
        }

        // The glides run on the message loop, which a test does not spin: finish them at once.
        void settle()
        {
            for (int effect = 0; effect < 4; ++effect)
                strip.moduleFor (effect).animator.cancelAllAnimations (true);
        }

        ProcessorHarness harness;
        MivexProcessor& p = *harness.processor;
        RoutingWindow strip { p };
    };
}

TEST_F (RoutingWindowTest, ModulesRestInTheProcessorsOrder)
{
    setProcessorOrder ({ 3, 1, 0, 2 });
    strip.layoutFromOrder();

    EXPECT_EQ (strip.moduleFor (spring).getBounds(), juce::Rectangle<int> (-6, 5, 230, 152));
    EXPECT_EQ (strip.moduleFor (octave).getBounds(), juce::Rectangle<int> (224, 5, 230, 152));
    EXPECT_EQ (strip.moduleFor (echo).getBounds(), juce::Rectangle<int> (454, 5, 230, 152));
    EXPECT_EQ (strip.moduleFor (phaser).getBounds(), juce::Rectangle<int> (684, 5, 230, 152));
    EXPECT_EQ (strip.shownOrder(), (std::array<int, 4> { 3, 1, 0, 2 }));
}

TEST_F (RoutingWindowTest, SlotsFromPositions)
{
    struct Case { int x, slot; };
    const Case cases[] = { { -200, 0 }, { -116, 0 }, { 113, 0 }, { 114, 1 }, { 224, 1 }, { 344, 2 },
                           { 684, 3 }, { 804, 4 }, { 2000, 4 } };

    for (const auto& c : cases)
        EXPECT_EQ (Module::slotForX (c.x), c.slot) << c.x;
}

TEST_F (RoutingWindowTest, DragReordersAndTheNextBlockPlaysTheNewOrder)
{
    // Echo (slot 0) dropped past the right end becomes last; the others move one slot left.
    dragModule (echo, 820);

    EXPECT_EQ (requested(), (std::array<uint32_t, 4> { 1, 2, 3, 0 }));
    EXPECT_EQ (strip.shownOrder(), (std::array<int, 4> { 1, 2, 3, 0 }));

    harness.renderBlock (64);
    EXPECT_EQ (active(), (std::array<uint32_t, 4> { 1, 2, 3, 0 }));

    // The spring, now in slot 2, dragged to slot 0.
    dragModule (spring, -460);
    EXPECT_EQ (requested(), (std::array<uint32_t, 4> { 3, 1, 2, 0 }));
    harness.renderBlock (64);
    EXPECT_EQ (active(), (std::array<uint32_t, 4> { 3, 1, 2, 0 }));
}

TEST_F (RoutingWindowTest, DropOntoItsOwnPlaceChangesNothing)
{
    setProcessorOrder ({ 2, 0, 3, 1 });
    strip.layoutFromOrder();

    for (int dx : { 0, 40, -40, 120 })   // 120 from slot 1 computes slot 2: just right of itself
    {
        dragModule (echo, dx);
        EXPECT_EQ (requested(), (std::array<uint32_t, 4> { 2, 0, 3, 1 })) << dx;
        EXPECT_EQ (strip.moduleFor (echo).homeSlot, 1) << dx;
    }
}

TEST_F (RoutingWindowTest, TheProcessorIsWrittenOnlyAtTheDrop)
{
    const auto before = p.requestedEffectOrder.load();

    Drag drag (strip.moduleFor (octave));
    drag.moveBy (500);
    EXPECT_EQ (p.requestedEffectOrder.load(), before);
    EXPECT_NE (strip.shownOrder(), (std::array<int, 4> { 0, 1, 2, 3 }));   // the others made room

    // An order the processor takes on meanwhile is ignored during the drag...
    setProcessorOrder ({ 3, 2, 1, 0 });
    strip.syncOrderFromProcessor (RoutingWindow::presetLoadMs);
    EXPECT_EQ (strip.moduleFor (echo).slot, 0);

    // ... and overwritten at the drop.
    drag.release();
    EXPECT_EQ (requested(), (std::array<uint32_t, 4> { 0, 2, 1, 3 }));
}

TEST_F (RoutingWindowTest, AModuleStaysOnItsRow)
{
    Drag drag (strip.moduleFor (phaser));
    drag.moveBy (3000);
    EXPECT_EQ (strip.moduleFor (phaser).getY(), 5);
    EXPECT_EQ (strip.moduleFor (phaser).getX(), 919 - 115);

    drag.moveBy (-3000);
    EXPECT_EQ (strip.moduleFor (phaser).getX(), -115);
    drag.release();
    EXPECT_EQ (requested(), (std::array<uint32_t, 4> { 2, 0, 1, 3 }));
}

TEST_F (RoutingWindowTest, AnOrderChangedByTheProcessorIsFollowed)
{
    setProcessorOrder ({ 1, 3, 0, 2 });
    strip.syncOrderFromProcessor (RoutingWindow::presetLoadMs);

    EXPECT_EQ (strip.shownOrder(), (std::array<int, 4> { 1, 3, 0, 2 }));
    EXPECT_EQ (strip.moduleFor (spring).slot, 1);
    EXPECT_EQ (requested(), (std::array<uint32_t, 4> { 1, 3, 0, 2 }));
}

// Runs in the ThreadSanitizer build too (the suites named ...ThreadSafety).
class RoutingOrderThreadSafety : public RoutingWindowTest {};

TEST_F (RoutingOrderThreadSafety, EveryBlockSeesAWholeOrderWhileTheStripRewritesIt)
{
    // The render copies the order once per block; whatever the editor does in between, the copy
    // holds each effect once.
    std::atomic<bool> stop { false };
    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 32);
        while (! stop)
        {
            juce::MidiBuffer midi;
            p.processBlock (buffer, midi);
            auto o = active();
            std::sort (o.begin(), o.end());
            ASSERT_EQ (o, (std::array<uint32_t, 4> { 0, 1, 2, 3 }));
        }
    });

    for (int i = 0; i < 200; ++i)
        dragModule (i % 4, (i % 2 == 0 ? 1 : -1) * 300);

    stop = true;
    audio.join();
}

} // namespace mivex::test
