// mivex_vst2check: loads a VST2 plug-in through JUCE's VST2 hosting (built on our own interface
// declarations in formats/vst2), prints what the host learns about it and runs a few blocks.
// Loading a plug-in that nobody here wrote shows that those declarations speak the real
// binary interface; loading MIVEX.so shows that our wrapper build does too.
//
// Exit code 0 when the plug-in loaded, every block rendered finite samples and every
// expectation given on the command line held; 1 otherwise.

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <optional>

namespace Vst2
{
struct AEffect;
#include <pluginterfaces/vst2.x/aeffect.h>
#include <pluginterfaces/vst2.x/aeffectx.h>
}

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

struct Options
{
    juce::String pluginPath;
    int blocks = 16;
    bool sendNotes = false;
    bool stateRoundTrip = false;
    bool keepHome = false;

    std::optional<juce::String> expectName, expectVendor, expectId, expectStateRoot;
    std::optional<int> expectParams, expectInputs, expectOutputs;
    bool expectSynth = false;
    bool expectMidiIn = false;
    bool expectMidiOut = false;
    bool expectSound = false;
    bool expectSilence = false;
};

void printUsage()
{
    std::cout <<
        "usage: mivex_vst2check <plugin.so> [options]\n"
        "  --blocks N              blocks of 256 samples at 48 kHz to run (default 16)\n"
        "  --notes                 send a few MIDI notes while running\n"
        "  --state-roundtrip       move the state chunk (effGetChunk/effSetChunk) into a second\n"
        "                          instance and compare every parameter\n"
        "  --keep-home             use the real HOME (default: a fresh temporary one, so the\n"
        "                          plug-in never touches the user's documents)\n"
        "  --expect-name TEXT      product name          --expect-vendor TEXT  vendor\n"
        "  --expect-id ABCD        unique ID as 4 chars  --expect-params N     parameter count\n"
        "  --expect-inputs N       input channels        --expect-outputs N    output channels\n"
        "  --expect-synth          flagged as a synth    --expect-sound        output not silent\n"
        "  --expect-silence        output is silent\n"
        "  --expect-midi-in        accepts MIDI          --expect-midi-out     produces MIDI\n"
        "  --expect-state-root TAG the state chunk is JUCE's state blob with this XML root\n";
}

std::optional<Options> parseOptions (const juce::StringArray& args)
{
    Options options;

    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        const auto next = [&]() -> std::optional<juce::String>
        {
            if (i + 1 < args.size())
                return args[++i];
            return std::nullopt;
        };

        std::optional<juce::String> value;

        if (arg == "--blocks" && (value = next()))               options.blocks = value->getIntValue();
        else if (arg == "--notes")                               options.sendNotes = true;
        else if (arg == "--state-roundtrip")                     options.stateRoundTrip = true;
        else if (arg == "--keep-home")                           options.keepHome = true;
        else if (arg == "--expect-name" && (value = next()))     options.expectName = value;
        else if (arg == "--expect-vendor" && (value = next()))   options.expectVendor = value;
        else if (arg == "--expect-id" && (value = next()))       options.expectId = value;
        else if (arg == "--expect-params" && (value = next()))   options.expectParams = value->getIntValue();
        else if (arg == "--expect-inputs" && (value = next()))   options.expectInputs = value->getIntValue();
        else if (arg == "--expect-outputs" && (value = next()))  options.expectOutputs = value->getIntValue();
        else if (arg == "--expect-state-root" && (value = next())) options.expectStateRoot = value;
        else if (arg == "--expect-synth")                        options.expectSynth = true;
        else if (arg == "--expect-midi-in")                      options.expectMidiIn = true;
        else if (arg == "--expect-midi-out")                     options.expectMidiOut = true;
        else if (arg == "--expect-sound")                        options.expectSound = true;
        else if (arg == "--expect-silence")                      options.expectSilence = true;
        else if (! arg.startsWith ("--") && options.pluginPath.isEmpty()) options.pluginPath = arg;
        else
        {
            std::cerr << "unknown or incomplete option: " << arg << "\n";
            return std::nullopt;
        }
    }

    if (options.pluginPath.isEmpty() || options.blocks < 1)
        return std::nullopt;

    return options;
}

/** Counts failed checks and prints each one. */
struct Checks
{
    int failures = 0;

    void expect (bool ok, const juce::String& what)
    {
        if (! ok)
        {
            ++failures;
            std::cout << "FAIL      " << what << "\n";
        }
    }
};

// The unique ID as the host sees it: four characters, most significant byte first.
juce::String idToText (int id)
{
    juce::String text;
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        const auto c = (char) ((id >> shift) & 0xff);
        text << juce::String::charToString (c >= 32 && c < 127 ? (juce::juce_wchar) c : (juce::juce_wchar) '?');
    }
    return text;
}

std::unique_ptr<juce::AudioPluginInstance> createInstance (juce::VSTPluginFormat& format,
                                                           const juce::PluginDescription& description)
{
    juce::String error;
    auto instance = format.createInstanceFromDescription (description, sampleRate, blockSize, error);

    if (instance == nullptr)
        std::cout << "FAIL      could not create an instance: " << error << "\n";

    return instance;
}

/** Renders `blocks` blocks; effects get a 440 Hz sine at -12 dBFS on every input, synths a few
    notes when asked. Returns the peak of all outputs, or nothing when a sample was not finite. */
std::optional<float> runBlocks (juce::AudioPluginInstance& plugin, int blocks, bool sendNotes)
{
    const int numIns = plugin.getTotalNumInputChannels();
    const int numOuts = plugin.getTotalNumOutputChannels();

    juce::AudioBuffer<float> buffer (juce::jmax (1, numIns, numOuts), blockSize);
    juce::MidiBuffer midi;

    plugin.prepareToPlay (sampleRate, blockSize);

    float peak = 0.0f;
    double sumSquares = 0.0;
    bool finite = true;
    int64_t samplePosition = 0;

    // Two notes per second, each held for half its slot, starting in the first block.
    const int notePeriod = (int) sampleRate / 2;
    const int noteLength = notePeriod / 2;

    for (int block = 0; block < blocks; ++block)
    {
        buffer.clear();
        midi.clear();

        for (int ch = 0; ch < numIns; ++ch)
            for (int i = 0; i < blockSize; ++i)
                buffer.setSample (ch, i, 0.25f * (float) std::sin (juce::MathConstants<double>::twoPi * 440.0
                                                                    * (double) (samplePosition + i) / sampleRate));

        if (sendNotes)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                const auto t = samplePosition + i;
                const int note = 48 + (int) ((t / notePeriod) % 4) * 5;

                if (t % notePeriod == 0)
                    midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), i);
                else if (t % notePeriod == noteLength)
                    midi.addEvent (juce::MidiMessage::noteOff (1, note), i);
            }
        }

        plugin.processBlock (buffer, midi);

        for (int ch = 0; ch < numOuts; ++ch)
        {
            const auto* samples = buffer.getReadPointer (ch);
            for (int i = 0; i < blockSize; ++i)
            {
                finite = finite && std::isfinite (samples[i]);
                peak = juce::jmax (peak, std::abs (samples[i]));
                sumSquares += (double) samples[i] * samples[i];
            }
        }

        samplePosition += blockSize;
    }

    plugin.releaseResources();

    const auto rms = std::sqrt (sumSquares / (double) juce::jmax (1, numOuts * blocks * blockSize));
    std::cout << "rendered  " << blocks << " blocks of " << blockSize << " at " << sampleRate << " Hz"
              << (sendNotes ? " with MIDI notes" : "") << ", peak " << peak << ", rms " << rms << "\n";

    if (! finite)
        return std::nullopt;

    return peak;
}

/** Sets every parameter away from its default, moves the state chunk into a second instance
    and compares every parameter there. */
void checkStateRoundTrip (juce::VSTPluginFormat& format, const juce::PluginDescription& description,
                          juce::AudioPluginInstance& first, const Options& options, Checks& checks)
{
    const auto& params = first.getParameters();

    // Every parameter goes to a value in the half away from its default, so that switches and
    // choices leave their default step too.
    for (int i = 0; i < params.size(); ++i)
    {
        const auto spread = 0.4f * (float) ((i * 37 + 11) % 100) / 99.0f;
        params[i]->setValue (params[i]->getDefaultValue() < 0.5f ? 0.6f + spread : spread);
    }

    // The state is saved after playing, as a host saves a project.
    runBlocks (first, 4, options.sendNotes);

    juce::MemoryBlock chunk;
    const bool saved = juce::VSTPluginFormat::getChunkData (&first, chunk, false);
    checks.expect (saved && chunk.getSize() > 0, "effGetChunk returns the state");
    std::cout << "state     " << chunk.getSize() << " bytes through effGetChunk\n";

    if (options.expectStateRoot.has_value())
    {
        const auto xml = juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
        const auto root = xml != nullptr ? xml->getTagName() : juce::String ("(no XML)");
        std::cout << "state xml " << root << "\n";
        checks.expect (root == *options.expectStateRoot, "state XML root is " + *options.expectStateRoot);
    }

    auto second = createInstance (format, description);
    if (second == nullptr)
    {
        checks.expect (false, "second instance");
        return;
    }

    const bool restored = juce::VSTPluginFormat::setChunkData (second.get(), chunk.getData(), (int) chunk.getSize(), false);
    checks.expect (restored, "effSetChunk accepts the state");

    const auto& restoredParams = second->getParameters();
    checks.expect (restoredParams.size() == params.size(), "second instance has the same parameters");

    // The comparison below only means something for parameters that the state had to move
    // (a choice of one item, such as a bank list with one bank, cannot move).
    int moved = 0;
    for (auto* param : params)
    {
        if (std::abs (param->getValue() - param->getDefaultValue()) > 1.0e-6f)
            ++moved;
        else
            std::cout << "unmoved   " << param->getName (64) << " stays at its default\n";
    }
    std::cout << "moved     " << moved << " of " << params.size() << " parameters away from their defaults\n";
    checks.expect (moved > 0, "parameters left their defaults before saving");

    int differing = 0;
    for (int i = 0; i < juce::jmin (params.size(), restoredParams.size()); ++i)
    {
        const auto expected = params[i]->getValue();
        const auto actual = restoredParams[i]->getValue();

        // Pulse Bank is saved by its bank name: among equal names (the list's "empty" fillers)
        // the first comes back, which is the same choice to the user.
        const bool sameChoice = params[i]->getName (64) == "Pulse Bank"
                                && params[i]->getCurrentValueAsText() == restoredParams[i]->getCurrentValueAsText();

        if (std::abs (expected - actual) > 1.0e-6f && ! sameChoice)
        {
            ++differing;
            std::cout << "differs   " << i << " " << params[i]->getName (64) << ": " << expected
                      << " saved, " << actual << " restored\n";
        }
    }

    std::cout << "restored  " << restoredParams.size() << " parameters, " << differing << " differ\n";
    checks.expect (differing == 0, "every parameter survives the state round trip");

    checks.expect (runBlocks (*second, 4, options.sendNotes).has_value(), "restored instance renders finite samples");
}

int runCheck (const Options& options)
{
    Checks checks;
    juce::VSTPluginFormat format;

    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (options.pluginPath);
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, file.getFullPathName());

    std::cout << "plug-in   " << file.getFullPathName() << "\n";

    if (found.isEmpty())
    {
        std::cout << "FAIL      no VST2 plug-in found in this file\n";
        return 1;
    }

    const auto description = *found.getFirst();
    auto plugin = createInstance (format, description);
    if (plugin == nullptr)
        return 1;

    const auto name = plugin->getName();
    const auto vendor = description.manufacturerName;
    const auto id = description.uniqueId;
    const int numParams = plugin->getParameters().size();
    const int numIns = plugin->getTotalNumInputChannels();
    const int numOuts = plugin->getTotalNumOutputChannels();

    std::cout << "name      " << name << "\n"
              << "effect    " << description.descriptiveName << "\n"
              << "vendor    " << vendor << "\n"
              << "unique id '" << idToText (id) << "' (" << id << ")\n"
              << "version   " << description.version << "\n"
              << "category  " << description.category << (description.isInstrument ? ", synth" : "") << "\n"
              << "channels  " << numIns << " in, " << numOuts << " out\n"
              << "midi      " << (plugin->acceptsMidi() ? "in" : "no in") << ", "
                                << (plugin->producesMidi() ? "out" : "no out") << "\n"
              << "interface " << (int) juce::VSTPluginFormat::dispatcher (plugin.get(), Vst2::effGetVstVersion, 0, 0, nullptr, 0.0f) << "\n"
              << "params    " << numParams << "\n";

    for (int i = 0; i < juce::jmin (numParams, 4); ++i)
    {
        auto* p = plugin->getParameters()[i];
        std::cout << "  " << i << " " << p->getName (64) << " = " << p->getCurrentValueAsText() << "\n";
    }

    if (options.expectName)    checks.expect (name == *options.expectName, "name is " + *options.expectName);
    if (options.expectVendor)  checks.expect (vendor == *options.expectVendor, "vendor is " + *options.expectVendor);
    if (options.expectId)      checks.expect (idToText (id) == *options.expectId, "unique id is " + *options.expectId);
    if (options.expectParams)  checks.expect (numParams == *options.expectParams, "parameter count is " + juce::String (*options.expectParams));
    if (options.expectInputs)  checks.expect (numIns == *options.expectInputs, "input channels " + juce::String (*options.expectInputs));
    if (options.expectOutputs) checks.expect (numOuts == *options.expectOutputs, "output channels " + juce::String (*options.expectOutputs));
    if (options.expectSynth)   checks.expect (description.isInstrument && description.category == "Synth", "flagged and categorised as a synth");
    if (options.expectMidiIn)  checks.expect (plugin->acceptsMidi(), "accepts MIDI");
    if (options.expectMidiOut) checks.expect (plugin->producesMidi(), "produces MIDI");

    const auto peak = runBlocks (*plugin, options.blocks, options.sendNotes);
    checks.expect (peak.has_value(), "every output sample is finite");

    if (options.expectSound)
        checks.expect (peak.value_or (0.0f) > 1.0e-4f, "output is not silent");

    if (options.expectSilence)
        checks.expect (peak.value_or (1.0f) == 0.0f, "output is silent");

    if (options.stateRoundTrip)
        checkStateRoundTrip (format, description, *plugin, options, checks);

    plugin.reset();

    std::cout << (checks.failures == 0 ? "OK\n" : "FAILED\n");
    return checks.failures == 0 ? 0 : 1;
}

/** A fresh HOME for the process (and so for the plug-in's documents folder), removed at exit. */
struct TemporaryHome
{
    TemporaryHome()
    {
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getNonexistentChildFile ("mivex-vst2check-home", "", false);
        folder.createDirectory();
        ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~TemporaryHome() { folder.deleteRecursively(); }

    juce::File folder;
};
} // namespace

int main (int argc, char* argv[])
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    const auto options = parseOptions (args);
    if (! options.has_value())
    {
        printUsage();
        return 2;
    }

    std::optional<TemporaryHome> home;
    if (! options->keepHome)
        home.emplace();

    int result = 1;
    {
        const juce::ScopedJuceInitialiser_GUI juce;
        result = runCheck (*options);
    }
    return result;
}
