/*
 * These tests open real editors on real processors inside a temporary data root and follow the
 * window scale from the settings file to the editor's size and back. The scale is read when a
 * processor is made, changed by resizing the editor, and written once the save timer's callback
 * runs. Further tests cover the enable pad, the OpenGL setting and the skin re-render, whose
 * result arrives through the message loop. Timer callbacks are called directly, while clicks and
 * renders need the loop to be run.
 */
#include "core/MivexProcessor.h"
#include "editor/MivexEditor.h"
#include "editor/MivexPluginWindow.h"
#include "support/RunMessages.h"
#include "support/TemporaryDataRoot.h"

#include <gtest/gtest.h>


namespace
{
using mivex::MivexEditor;
using mivex::MivexPluginWindow;
using mivex::MivexProcessor;
using mivex::test::runMessages;
using mivex::test::runMessagesUntil;

class MivexEditorTest : public ::testing::Test
{
protected:
    mivex::test::TemporaryDataRoot root;

    // Must run before the processor is constructed, because the tests expect a new processor to
    // pick the scale up from this file. The folder is created first, since the file cannot be
    // written without it.
    void writeWindowScale (double scale)
    {
        auto file = root.dataRoot().getChildFile ("Settings/MIVEX.zvs");
        file.getParentDirectory().createDirectory();
        file.replaceWithText ("<MIVEX_GLOBAL_SETTINGS WindowSize=\"" + juce::String (scale, 6) + "\"/>");
    }

    // Gives -1 when the file cannot be parsed or the attribute is missing, a value no valid scale
    // can match, so a save that never happened fails the comparison.
    double savedWindowScale() const
    {
        auto xml = juce::parseXML (root.dataRoot().getChildFile ("Settings/MIVEX.zvs"));
        return xml != nullptr ? xml->getDoubleAttribute ("WindowSize", -1.0) : -1.0;
    }

    // The caller owns the editor and must destroy it before the processor. The tests get this by
    // declaring the processor first, as locals are destroyed in reverse order.
    static std::unique_ptr<MivexEditor> openEditor (MivexProcessor& processor)
    {
        auto* editor = dynamic_cast<MivexEditor*> (processor.createEditor());
        EXPECT_NE (editor, nullptr);
        return std::unique_ptr<MivexEditor> (editor);
    }
};

TEST_F (MivexEditorTest, OpensAtTheStoredScaleTruncatedToWholePoints)
{
    struct Row { double scale; int width, height; };
    const Row rows[] = {
        { 1.0, 1030, 610 },
        { 1.25, 1287, 762 },   // 1287.5 x 762.5
        { 0.5, 515, 305 },
        { 2.0, 2060, 1220 },
        { 0.6796, 699, 414 },  // 699.988 x 414.556
    };

    for (const auto& row : rows)
    {
        writeWindowScale (row.scale);
        MivexProcessor processor;
        auto editor = openEditor (processor);

        EXPECT_EQ (editor->getWidth(), row.width) << row.scale;
        EXPECT_EQ (editor->getHeight(), row.height) << row.scale;

        // The window keeps its design size and is scaled as a whole.
        auto* window = editor->getWindow();
        ASSERT_NE (window, nullptr);
        EXPECT_EQ (window->getWidth(), 1030);
        EXPECT_EQ (window->getHeight(), 610);
        // Both axes use the factor taken from the truncated width, not the stored scale: 1.25
        // gives 1287 / 1030, about 1.2495, for x and y alike.
        EXPECT_NEAR (window->getTransform().mat00, (float) ((double) row.width / 1030.0), 1.0e-6f);
        EXPECT_NEAR (window->getTransform().mat11, (float) ((double) row.width / 1030.0), 1.0e-6f);
    }
}

TEST_F (MivexEditorTest, HostResizeSetsTheScaleWithinLimits)
{
    MivexProcessor processor;
    auto editor = openEditor (processor);

    // A size outside the limits or the aspect is brought back to the nearest allowed one.
    struct Row { int width, height; double scale; int takenWidth, takenHeight; };
    const Row rows[] = {
        { 700, 414, 700.0 / 1030.0, 700, 414 },
        { 515, 305, 0.5, 515, 305 },
        { 2060, 1220, 2.0, 2060, 1220 },
        { 300, 178, 0.5, 515, 305 },     // the scale never leaves 0.5..2
        { 3000, 1777, 2.0, 2060, 1220 },
        { 1030, 300, 1.0, 1030, 610 },   // the width stays, the height follows the aspect
        { 1287, 762, 1287.0 / 1030.0, 1287, 762 }, // 1.25 truncated on each side is allowed
    };

    // One editor goes through all rows, so each resize starts from the size the previous row left.
    // Width decides the scale: 700 / 1030 * 610 is 414.56, which truncates to 414.
    for (const auto& row : rows)
    {
        editor->setSize (row.width, row.height);
        EXPECT_EQ (editor->getWidth(), row.takenWidth) << row.width << " x " << row.height;
        EXPECT_EQ (editor->getHeight(), row.takenHeight) << row.width << " x " << row.height;
        EXPECT_DOUBLE_EQ (processor.windowScale, row.scale) << row.width;
        EXPECT_FLOAT_EQ (editor->getWindow()->getTransform().mat00, (float) row.scale);
        EXPECT_EQ (editor->getWindow()->getPosition(), juce::Point<int>());
    }

    // The constrainer keeps the aspect and the limits for user drags.
    auto* constrainer = editor->getConstrainer();
    ASSERT_NE (constrainer, nullptr);
    // The limits are the design size times 0.5 and 2: 515 x 305 up to 2060 x 1220.
    EXPECT_DOUBLE_EQ (constrainer->getFixedAspectRatio(), 1030.0 / 610.0);
    EXPECT_EQ (constrainer->getMinimumWidth(), 515);
    EXPECT_EQ (constrainer->getMaximumWidth(), 2060);
    EXPECT_EQ (constrainer->getMinimumHeight(), 305);
    EXPECT_EQ (constrainer->getMaximumHeight(), 1220);
}

TEST_F (MivexEditorTest, SavesShortlyAfterOpeningAndAfterAResize)
{
    MivexProcessor processor;
    auto editor = openEditor (processor);

    // Opening alone starts the countdown, before any resize.
    EXPECT_TRUE (editor->isTimerRunning());
    EXPECT_EQ (editor->getTimerInterval(), MivexEditor::saveDelayMs);

    editor->setSize (1545, 915);
    // Called by hand so the test need not wait out the delay. The callback has to stop the timer
    // as well as save, otherwise it would fire again. 1545 / 1030 gives the 1.5 expected in the
    // file.
    editor->timerCallback(); // the countdown's end
    EXPECT_FALSE (editor->isTimerRunning());
    EXPECT_DOUBLE_EQ (savedWindowScale(), 1.5);
}

TEST_F (MivexEditorTest, ASizeChosenJustBeforeClosingIsUsedByTheNextEditor)
{
    {
        MivexProcessor processor;
        auto editor = openEditor (processor);
        editor->setSize (2060, 1220);
        ASSERT_TRUE (editor->isTimerRunning()); // closed within the save delay
    }

    MivexProcessor processor;
    // The first editor's timer callback never ran, so the scale must have been handed on by
    // closing, not by the countdown. It is checked before an editor exists, which shows that the
    // processor itself already holds it.
    EXPECT_DOUBLE_EQ (processor.windowScale, 2.0);
    auto editor = openEditor (processor);
    EXPECT_EQ (editor->getBounds().getWidth(), 2060);
    EXPECT_EQ (editor->getBounds().getHeight(), 1220);
}

TEST_F (MivexEditorTest, DoubleClickOnTheCornerResetsToTheDesignSize)
{
    writeWindowScale (1.5);
    MivexProcessor processor;
    auto editor = openEditor (processor);
    auto* corner = editor->getResizeCorner();
    ASSERT_NE (corner, nullptr);

    // Sends the event to the editor's own handler with the given component as its origin, so the
    // editor has to tell the corner from the content by the event and not by its position, which
    // is the same for both.
    auto press = [&] (juce::Component& on, int clicks)
    {
        const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), {}, {},
                                      juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &on, &on, juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), clicks, false);
        editor->mouseDown (event);
    };

    press (*editor->getWindow(), 2); // on the content: nothing
    EXPECT_EQ (editor->getWidth(), 1545);

    press (*corner, 1);              // a single click: nothing
    EXPECT_EQ (editor->getWidth(), 1545);

    press (*corner, 2);
    EXPECT_EQ (editor->getWidth(), 1030);
    EXPECT_EQ (editor->getHeight(), 610);
    EXPECT_DOUBLE_EQ (processor.windowScale, 1.0);
    // A reset restarts the countdown with its own interval, so this tells it apart from the
    // countdown that opening or an ordinary resize starts.
    EXPECT_EQ (editor->getTimerInterval(), MivexEditor::resetDelayMs);

    editor->timerCallback();
    EXPECT_FALSE (editor->isTimerRunning());
    EXPECT_DOUBLE_EQ (savedWindowScale(), 1.0);
}

TEST_F (MivexEditorTest, ClickOnTheEnablePadChangesTheParameterWithAGesture)
{
    MivexProcessor processor;
    auto editor = openEditor (processor);
    auto* enable = processor.params.sequencerEnable;
    ASSERT_NE (enable, nullptr);

    // Counts what a host would see. One click must give exactly one gesture begin and one end, so
    // that automation recording is opened and closed properly.
    struct GestureCounter : juce::AudioProcessorParameter::Listener
    {
        int begins = 0, ends = 0, changes = 0;
        void parameterValueChanged (int, float) override { ++changes; }
        void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }
    } counter;
    enable->addListener (&counter);

    const bool before = enable->getValue() >= 0.5f;
    // triggerClick only posts a message, so the parameter does not change until the loop has run.
    editor->getWindow()->getSequencerEnableButton().triggerClick();
    runMessages (50);

    EXPECT_EQ (enable->getValue() >= 0.5f, ! before);
    EXPECT_EQ (counter.begins, 1);
    EXPECT_EQ (counter.ends, 1);
    // The counter is a local object, so it must be taken off the parameter before it goes out of
    // scope.
    enable->removeListener (&counter);

    // The refresh copies a host change back into the pad, without notifying anyone.
    enable->setValueNotifyingHost (before ? 1.0f : 0.0f);
    editor->getWindow()->refreshFromProcessor();
    EXPECT_EQ (editor->getWindow()->getSequencerEnableButton().getToggleState(), before);
}

TEST_F (MivexEditorTest, TheSharedAccelerationSettingAttachesOpenGLFromTheStart)
{
    // The file is rewritten before a new processor and editor are made in each round, so the
    // setting is in place from construction and no switch at run time is involved.
    for (const bool accelerate : { false, true })
    {
        auto file = root.dataRoot().getChildFile ("Settings/Zentavo.zvs");
        file.getParentDirectory().createDirectory();
        file.replaceWithText (juce::String ("<ZENTAVO_GLOBAL_SETTINGS ZV-AccelerateGUI=\"") + (accelerate ? "1" : "0") + "\"/>");

        MivexProcessor processor;
        auto editor = openEditor (processor);
        // Attached before the editor adopts the window, so to the window itself.
        auto* window = editor->getWindow();
        EXPECT_EQ (window->getOpenGLContext().getTargetComponent(), accelerate ? window : nullptr);
    }
}

// The skin store renders on its own thread while the editor lives on the message thread; this
// suite also runs under ThreadSanitizer (tools/test.sh takes every ...ThreadSafety suite).
using MivexEditorThreadSafety = MivexEditorTest;

TEST_F (MivexEditorThreadSafety, ASkinReRenderRebuildsThePanelsBehindTheLoadingOverlay)
{
    MivexProcessor processor;
    auto editor = openEditor (processor);
    auto* window = editor->getWindow();
    // Opening has already built the panels, so the test compares with this count instead of
    // assuming a number.
    const int builds = window->getBuildCount();

    processor.brightness = 0.3f;
    window->applyBrightnessContrast();
    // Still true here even if the render is already done, because the window finishes the job on
    // the message loop, which has not run since the call.
    EXPECT_TRUE (window->isReRendering());

    runMessagesUntil ([&] { return window->getBuildCount() > builds; });
    EXPECT_EQ (window->getBuildCount(), builds + 1);
    EXPECT_FALSE (window->isReRendering());
    EXPECT_FLOAT_EQ (processor.sharedData->getBrightness(), 0.3f);

    // The rebuilt pad shows the re-rendered set.
    auto* pad = dynamic_cast<juce::ImageButton*> (&window->getSequencerEnableButton());
    ASSERT_NE (pad, nullptr);
    EXPECT_TRUE (pad->getNormalImage().isValid());
}

TEST_F (MivexEditorThreadSafety, ClosingDuringASkinReRenderLeavesNoCrashOrHang)
{
    MivexProcessor processor;

    for (int cycle = 0; cycle < 5; ++cycle)
    {
        auto editor = openEditor (processor);
        // The sign alternates so that the brightness differs from the previous cycle and there is
        // something new to render each time.
        processor.brightness = cycle % 2 == 0 ? 0.25f : -0.25f;
        editor->getWindow()->applyBrightnessContrast();
        editor.reset(); // while the store's thread renders

        // The shared data belongs to the processor, which outlives the editor, so it can still be
        // asked once the window is gone.
        runMessagesUntil ([&] { return ! processor.sharedData->isRendering(); });
        EXPECT_FALSE (processor.sharedData->isRendering());
        runMessages (20); // the completion, with no window left to rebuild
    }

    // A later editor works as ever.
    auto editor = openEditor (processor);
    // One build is the editor's own at opening. A higher count would mean that a completion left
    // over from the closed windows had reached this one.
    EXPECT_EQ (editor->getWindow()->getBuildCount(), 1);
}

} // namespace
