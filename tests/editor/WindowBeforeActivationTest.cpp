// The editor of a plug-in that the host has not activated yet (no prepareToPlay, no block): the
// pulse waveform, the envelope view and the bank box come from the loaded bank and the parameters.
#include "editor/WindowTestSupport.h"

#include "support/BankFolders.h"
#include "support/TestAudioFiles.h"

namespace mivex::test
{
namespace
{
    class WindowBeforeActivation : public ::testing::Test
    {
    protected:
        WindowBeforeActivation()
        {
            // Two banks of rising ramps (every value distinct, none zero); the library bank last.
            for (const char* bank : { "Circuit", "Tavolin" })
                for (int f = 1; f <= 2; ++f)
                    writeAudioFile (samplesFolderIn (root.dataRoot()).getChildFile (bank).getChildFile ("s" + juce::String (f) + ".wav"),
                                    AudioFileKind::wav, { ramp (4000, -0.6f, 0.0003f) });

            processor = std::make_unique<MivexProcessor>();
        }

        ~WindowBeforeActivation() override
        {
            editor.reset();
            processor->rescanThread.stopThread (-1);
        }

        MivexPluginWindow& openEditor()
        {
            editor.reset (dynamic_cast<MivexEditor*> (processor->createEditor()));
            auto& window = *editor->getWindow();
            window.refreshFromProcessor();
            return window;
        }

        /** The first point of a view's path, in the view's coordinates. */
        static juce::Point<float> firstPoint (const WaveformComponent& view)
        {
            juce::Path::Iterator it (view.getPath());
            return it.next() ? juce::Point<float> (it.x1, it.y1) : juce::Point<float>();
        }

        TemporaryDataRoot root;
        std::unique_ptr<MivexProcessor> processor;
        std::unique_ptr<MivexEditor> editor;
    };
}

TEST_F (WindowBeforeActivation, ThePulseWaveformShowsTheBanksSample)
{
    ASSERT_EQ (processor->bankNames[processor->params.pulseBank->getIndex()], "Circuit");
    auto& window = openEditor();

    // The ramp runs from -0.6 to 0.6: most of the view's height, where silence is a flat line.
    const auto bounds = window.getPulseWaveform().getPath().getBounds();
    EXPECT_GT (bounds.getHeight(), 0.5f * (float) window.getPulseWaveform().getHeight()) << bounds.toString();
}

TEST_F (WindowBeforeActivation, TheEnvelopeViewFollowsTheNoiseParameters)
{
    processor->params.noiseAttack->setValueNotifyingHost (0.2f);    // 100 ms
    processor->params.noiseDecay->setValueNotifyingHost (0.4f);     // 200 ms
    auto& window = openEditor();
    const auto& view = window.getEnvelopeView();

    // The curve starts from silence at the bottom line and rises over its first third to the
    // top, instead of standing at the top and falling at once.
    const auto start = firstPoint (view);
    const auto bounds = view.getPath().getBounds();
    EXPECT_NEAR (start.y, bounds.getBottom(), 1.0f);
    EXPECT_GT (bounds.getHeight(), 0.8f * (float) view.getHeight());

    // Along the curve, the top is reached a third of the way (the attack is a third of the notes).
    float topX = 0.0f;
    for (juce::PathFlatteningIterator it (view.getPath()); it.next();)
        if (it.y2 <= bounds.getY() + 0.5f)
        {
            topX = it.x2;
            break;
        }
    EXPECT_NEAR ((topX - bounds.getX()) / bounds.getWidth(), 1.0f / 3.0f, 0.05f);
}

TEST_F (WindowBeforeActivation, TheLibraryBankIsNamedInTheBankBox)
{
    const int library = processor->libraryBankIndex;
    ASSERT_GE (library, 0);
    processor->params.pulseBank->setValueNotifyingHost (processor->params.pulseBank->convertTo0to1 ((float) library));

    auto& window = openEditor();

    EXPECT_EQ (window.getBankBox().getText(), "Tavolin!");
}

} // namespace mivex::test
