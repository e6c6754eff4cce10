/*
 * Gives window tests a prepared processor with an open editor, and stands in for the user at the
 * mouse and at dialogs. Messages land in told, questions in asked, and a question's callback waits
 * in pendingAnswer until a test calls it. Mouse helpers call the window's handlers directly with
 * made-up events.
 */
#pragma once

#include "core/MivexProcessor.h"
#include "editor/MivexEditor.h"
#include "editor/MivexPluginWindow.h"
#include "support/RunMessages.h"
#include "support/TemporaryDataRoot.h"

#include <gtest/gtest.h>

namespace mivex::test
{

/** An editor on a fresh processor inside a temporary data root; message boxes and questions are
    recorded instead of shown, so the window runs without a screen. */
class WindowFixture : public ::testing::Test
{
protected:
    WindowFixture()
    {
        processor = std::make_unique<MivexProcessor>();
        processor->setRateAndBufferSizeDetails (48000.0, 256);
        processor->prepareToPlay (48000.0, 256);
        openEditor();
    }

    ~WindowFixture() override
    {
        // The editor must go before its processor. The wait of -1 has no time limit, so the rescan
        // thread has ended before the processor and the temporary folder are destroyed.
        editor.reset();
        processor->rescanThread.stopThread (-1);
    }

    void openEditor()
    {
        // The window pointer is borrowed from the editor and must not be used once the editor is
        // reset.
        editor.reset (dynamic_cast<MivexEditor*> (processor->createEditor()));
        window = editor->getWindow();
        window->tellUser = [this] (const juce::String& title, const juce::String& text) { told.add (title + ": " + text); };
        window->askUser = [this] (const juce::String&, const juce::String& question, std::function<void (int)> answer)
        {
            asked.add (question);
            pendingAnswer = std::move (answer);
        };
    }

    /** A press, drag or release on the window's own background at a point. */
    juce::MouseEvent windowEvent (juce::Point<int> at, juce::Point<int> downAt, bool dragged = false)
    {
        auto source = juce::Desktop::getInstance().getMainMouseSource();
        return juce::MouseEvent (source, at.toFloat(), juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                 window, window, juce::Time::getCurrentTime(), downAt.toFloat(), juce::Time::getCurrentTime(),
                                 1, dragged);
    }

    void pressAt (juce::Point<int> p) { window->mouseDown (windowEvent (p, p)); }
    void dragTo (juce::Point<int> p, juce::Point<int> from) { window->mouseDrag (windowEvent (p, from, true)); }
    // Marked as dragged even when both points are equal.
    void releaseAt (juce::Point<int> p, juce::Point<int> from) { window->mouseUp (windowEvent (p, from, true)); }

    // Declared first, so it exists before the processor is created and is removed after it.
    TemporaryDataRoot root;
    std::unique_ptr<MivexProcessor> processor;
    std::unique_ptr<MivexEditor> editor;
    MivexPluginWindow* window = nullptr;
    juce::StringArray told, asked;
    std::function<void (int)> pendingAnswer;
};

} // namespace mivex::test
