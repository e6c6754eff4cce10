#include "core/MivexProcessor.h"

#include <algorithm>
#include <iterator>

namespace mivex
{
namespace
{
    const char* const newsIdentifier = "MIVEX";

    // Shown until the first preset is loaded.
    const char* const defaultPresetPath = "Default";

    // prepareToPlay's longest wait for the selected bank (eight short files).
    constexpr int bankLoadWaitMs = 3000;

    constexpr double dcBlockerHz = 15.9;

    // Set once when the program or module that holds the editor loads; read on the message thread.
    std::atomic<MivexProcessor::EditorFactory> editorFactory { nullptr };
}

MivexProcessor::MivexProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      vantle::VantleProcessor (productNameText, makerNameText),
      rescanThread (*this),
      midiLearn (productNameText, makerNameText),
      notifications (newsIdentifier),
      clipboard (vantle::TextClipboard::createSystemClipboard())
{
    patternTable.clear();

    modulatedDelay.setDepth (0.05f);
    modulatedDelay.setRate (1.0f);
    modulatedDelay.setAmount (1.0f);

    midiLearn.setProcessor (*this);
    midiLearn.resizeToParameters();

    sharedData = vantle::SharedData::getInstance();

    presetPath = defaultPresetPath;
    setBypassed (false);

    lookAndFeel = std::make_unique<vantle::VantleLookAndFeel>();
    lookAndFeel->setColour (juce::ComboBox::textColourId, juce::Colour (0xffffac1c));

    // The bank names must exist before the parameters: they are Pulse Bank's choices.
    loadSampleDatabase();

    initPatternTable();
    cycleEndRandom.setSeedRandomly();
    installLaneRandomisers();

    params.create (*this, bankNames, [this] (const juce::String&, float) { onParameterChanged(); });

    loadInitPreset();

    // The editor shows the bank's waveform before the host activates the plug-in.
    loadSelectedBankNow();

    midiLearn.resizeToParameters();
    midiLearn.loadFile();

    notifications.checkAtStartUp();
}

MivexProcessor::~MivexProcessor()
{
    sharedData.reset();
    lookAndFeel.reset();

    // Threads stop before the objects they use go away; a running rescan ends at its next file.
    rescanThread.stopThread (-1);
}

void MivexProcessor::loadSelectedBankNow()
{
    updatePulseBank();
    bankLoader.waitUntilLoaded (bankLoadWaitMs);
    adoptLoadedPulseSlots();
}

void MivexProcessor::onParameterChanged()
{
    parametersChanged.exchange (true);
}

//==============================================================================
void MivexProcessor::prepareToPlay (double newSampleRate, int maximumBlockSize)
{
    // A rate given but not supported (JUCE's VST2 wrapper cannot refuse one) leaves the units as
    // they are and the output silent until a supported rate comes.
    const bool given = newSampleRate > 0.0;
    unsupportedSampleRate.store (given && ! supportsSampleRate (newSampleRate));

    if (unsupportedSampleRate.load())
        return;

    sampleRate = given ? newSampleRate : 44100.0;
    blockSize = maximumBlockSize > 0 ? maximumBlockSize : 256;
    prepareBuffers (blockSize);

    params.prepareSmoothers (sampleRate);

    octave.prepare (sampleRate);
    echo.prepare (sampleRate);
    phaser.prepare (sampleRate);
    spring.prepare (sampleRate, blockSize);
    effectOrderFade.prepare (sampleRate, blockSize);
    randomGain.prepare (sampleRate);
    modulatedDelay.prepare (sampleRate);
    voice.setPulseFadeout (pulseFadeout);
    voice.prepare (sampleRate);

    // The colour high-pass starts settled at its cutoff: a glide down from the constructed 20 kHz
    // would thump when sound starts in its first milliseconds.
    dcBlocker.type = BiquadFilter::highPass;
    dcBlocker.frequency = dcBlockerHz;
    dcBlocker.prepare (sampleRate, 0.01);
    dcBlocker.setFrequency (dcBlockerHz);

    vantle::prepareGainRamps (bypassRamps, sampleRate, 20.0);

    // No audio runs here, so the selected bank may be waited for: the first block already plays it.
    loadSelectedBankNow();

    applyParameters();

    // Every unit starts at the value its parameter holds now instead of gliding there.
    voice.settleSmoothers();
    echo.settleSmoothers();
    phaser.settleSmoothers();
    spring.settleSmoothers();
    unpackEffectOrder (requestedEffectOrder.load(), activeEffectOrder);
    effectOrderFade.jumpTo (activeEffectOrder);

    reset();
    publishEditorReadout();

    parametersChanged.store (false);
}

void MivexProcessor::releaseResources() {}

void MivexProcessor::reset()
{
    dcBlocker.reset();
    phaser.reset();
    octave.reset();
    echo.reset();
    spring.reset();
}

//==============================================================================
bool MivexProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const int outs = layouts.getMainOutputChannels();
    return layouts.getMainInputChannels() == 0 && (outs == 1 || outs == 2);
}

double MivexProcessor::getTailLengthSeconds() const { return 0.0; }
bool MivexProcessor::acceptsMidi() const            { return true; }
bool MivexProcessor::producesMidi() const           { return true; }
bool MivexProcessor::isMidiEffect() const           { return false; }

void MivexProcessor::registerEditorFactory (EditorFactory factory) noexcept
{
    editorFactory.store (factory, std::memory_order_release);
}

bool MivexProcessor::hasEditor() const
{
    return editorFactory.load (std::memory_order_acquire) != nullptr;
}

juce::AudioProcessorEditor* MivexProcessor::createEditor()
{
    const auto factory = editorFactory.load (std::memory_order_acquire);
    return factory != nullptr ? factory (*this) : nullptr;
}

int MivexProcessor::getNumPrograms()                               { return 1; }
int MivexProcessor::getCurrentProgram()                            { return 0; }
void MivexProcessor::setCurrentProgram (int)                       {}
const juce::String MivexProcessor::getProgramName (int)            { return {}; }
void MivexProcessor::changeProgramName (int, const juce::String&)  {}

} // namespace mivex

//==============================================================================
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new mivex::MivexProcessor();
}
