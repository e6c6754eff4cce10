// mivex_vst2check: loads a VST2 plug-in through the host library (tools/hosting, on our own
// interface declarations in formats/vst2), prints what the host learns about it and runs a few
// blocks. Loading a plug-in that nobody here wrote shows that those declarations speak the real
// binary interface; loading MIVEX.so shows that our wrapper build does too.
//
// Exit code 0 when the plug-in loaded, every block rendered finite samples and every
// expectation given on the command line held; 1 otherwise.

#include "hosting/TemporaryHome.h"
#include "hosting/vst2/Vst2Module.h"
#include "hosting/vst2/Vst2Session.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace
{
using mivex::hosting::ProcessBlock;
using mivex::hosting::Vst2Module;
using mivex::hosting::Vst2Session;

constexpr double sampleRate = 48000.0;
// Serves both as the block size announced in prepare and as the length of each channel buffer. The
// default 16 blocks make 4096 samples, about 85 ms at 48 kHz, so a plug-in that sounds only after
// a longer delay needs a larger --blocks.
constexpr int blockSize = 256;
constexpr double twoPi = 6.283185307179586476925286766559;

// The interface version query, from the interface's second group of opcodes.
constexpr int32_t effGetVstVersion = 58;

// The parsed command line. Filled by parseOptions and only read afterwards; pluginPath is the one
// field without a usable default.
struct Options
{
    std::string pluginPath;
    int blocks = 16;
    bool sendNotes = false;
    bool stateRoundTrip = false;
    bool keepHome = false;

    std::optional<std::string> expectName, expectVendor, expectId, expectStateRoot;
    // An empty optional means the check was not asked for, which keeps a wanted count of zero
    // apart from no wish at all: --expect-inputs 0 stores 0 and is still checked.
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

// Walks the arguments once, with the plug-in path allowed at any position among the options.
// Returns nothing on a bad command line, and main then prints the usage text.
std::optional<Options> parseOptions (const std::vector<std::string>& args)
{
    Options options;

    for (int i = 0; i < (int) args.size(); ++i)
    {
        const auto& arg = args[(size_t) i];
        // Takes the following argument as the current option's value. It captures the loop index
        // by reference and advances it, so the loop doesn't see the value again as an option of
        // its own. At the end of the list it returns nothing and leaves the index alone.
        const auto next = [&]() -> std::optional<std::string>
        {
            if (i + 1 < (int) args.size())
                return args[(size_t) ++i];
            return std::nullopt;
        };

        std::optional<std::string> value;

        // The order inside each condition matters: next() runs only once the name has matched, so
        // an argument is consumed by its own option alone. When the value is missing the condition
        // is false, the remaining branches don't match either, and the option ends in the error
        // branch.
        if (arg == "--blocks" && (value = next()))               options.blocks = std::atoi (value->c_str());
        else if (arg == "--notes")                               options.sendNotes = true;
        else if (arg == "--state-roundtrip")                     options.stateRoundTrip = true;
        else if (arg == "--keep-home")                           options.keepHome = true;
        else if (arg == "--expect-name" && (value = next()))     options.expectName = value;
        else if (arg == "--expect-vendor" && (value = next()))   options.expectVendor = value;
        else if (arg == "--expect-id" && (value = next()))       options.expectId = value;
        else if (arg == "--expect-params" && (value = next()))   options.expectParams = std::atoi (value->c_str());
        else if (arg == "--expect-inputs" && (value = next()))   options.expectInputs = std::atoi (value->c_str());
        else if (arg == "--expect-outputs" && (value = next()))  options.expectOutputs = std::atoi (value->c_str());
        else if (arg == "--expect-state-root" && (value = next())) options.expectStateRoot = value;
        else if (arg == "--expect-synth")                        options.expectSynth = true;
        else if (arg == "--expect-midi-in")                      options.expectMidiIn = true;
        else if (arg == "--expect-midi-out")                     options.expectMidiOut = true;
        else if (arg == "--expect-sound")                        options.expectSound = true;
        else if (arg == "--expect-silence")                      options.expectSilence = true;
        else if (arg.rfind ("--", 0) != 0 && options.pluginPath.empty()) options.pluginPath = arg;
        else
        {
            // Also reached by a second argument without leading dashes, because the path branch
            // accepts one only while pluginPath is still empty.
            std::cerr << "unknown or incomplete option: " << arg << "\n";
            return std::nullopt;
        }
    }

    // atoi gives 0 for text that isn't a number, so "--blocks abc" is turned down here together
    // with zero and negative counts.
    if (options.pluginPath.empty() || options.blocks < 1)
        return std::nullopt;

    return options;
}

/** Counts failed checks and prints each one. */
struct Checks
{
    int failures = 0;

    // A failed check doesn't stop the run: later checks still execute and print, and runCheck
    // turns the total into the exit code at the end.
    void expect (bool ok, const std::string& what)
    {
        if (! ok)
        {
            ++failures;
            std::cout << "FAIL      " << what << "\n";
        }
    }
};

// Prints the reason for a failure but doesn't count it, as it has no access to the Checks; a
// caller must handle null itself. The caller owns the session and has to destroy it before the
// module it came from.
std::unique_ptr<Vst2Session> createInstance (Vst2Module& module)
{
    std::string error;
    auto instance = module.createVst2Session (error);

    if (instance == nullptr)
        std::cout << "FAIL      could not create an instance: " << error << "\n";

    return instance;
}

/** Renders `blocks` blocks; effects get a 440 Hz sine at -12 dBFS on every input, synths a few
    notes when asked. Returns the peak of all outputs, or nothing when a sample was not finite. */
std::optional<float> runBlocks (Vst2Session& plugin, int blocks, bool sendNotes)
{
    const int numIns = plugin.info().numInputs;
    const int numOuts = plugin.info().numOutputs;

    std::vector<std::vector<float>> inputs ((size_t) numIns, std::vector<float> (blockSize));
    std::vector<std::vector<float>> outputs ((size_t) numOuts, std::vector<float> (blockSize));
    // The pointers are collected after the channel vectors have reached their final number and
    // size. Resizing either later would leave them dangling, and the same pointers are handed over
    // for every block.
    std::vector<const float*> inputPointers;
    std::vector<float*> outputPointers;
    for (auto& channel : inputs)
        inputPointers.push_back (channel.data());
    for (auto& channel : outputs)
        outputPointers.push_back (channel.data());

    std::string error;
    // Each call is a complete prepare, process, release cycle, so the function can run several
    // times on one session, as the state check does after the main run.
    if (! plugin.prepare (sampleRate, blockSize, error))
    {
        std::cout << "FAIL      " << error << "\n";
        return std::nullopt;
    }

    float peak = 0.0f;
    double sumSquares = 0.0;
    bool finite = true;
    // Counts from zero in each call, so every run starts with the same sine phase and the same
    // first note.
    int64_t samplePosition = 0;

    // Two notes per second, each held for half its slot, starting in the first block.
    const int notePeriod = (int) sampleRate / 2;
    // 24000 samples per slot and 12000 per note at 48 kHz. The first note-off therefore falls in
    // block 46 at offset 224 (46 x 256 + 224 = 12000), and the second note starts in block 93.
    const int noteLength = notePeriod / 2;

    for (int block = 0; block < blocks; ++block)
    {
        // Built anew for each block, so that the events of one block aren't sent again with the
        // next.
        ProcessBlock request;
        request.inputs = inputPointers.data();
        request.numInputs = numIns;
        request.outputs = outputPointers.data();
        request.numOutputs = numOuts;
        request.numFrames = blockSize;

        // Cleared before each call, so a channel the plug-in leaves untouched reads as silence and
        // not as the samples of the block before.
        for (auto& channel : outputs)
            std::fill (channel.begin(), channel.end(), 0.0f);

        // The phase comes from the running sample position, not from the index in the block, which
        // keeps the sine free of jumps at block borders. A factor of 0.25 is -12 dB.
        for (auto& channel : inputs)
            for (int i = 0; i < blockSize; ++i)
                channel[(size_t) i] = 0.25f * (float) std::sin (twoPi * 440.0 * (double) (samplePosition + i) / sampleRate);

        if (sendNotes)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                const auto t = samplePosition + i;
                // Cycles through 48, 53, 58 and 63. The note-off falls in the same slot as its
                // note-on, so this formula gives both the same number: t = 0 and t = 12000 both
                // yield 48.
                const int note = 48 + (int) ((t / notePeriod) % 4) * 5;

                // Offsets rise with i, so events are queued in time order within the block.
                if (t % notePeriod == 0)
                    request.events.push_back (mivex::hosting::HostEvent::midiMessage (i, 0x90, (uint8_t) note, 100));
                else if (t % notePeriod == noteLength)
                    request.events.push_back (mivex::hosting::HostEvent::midiMessage (i, 0x80, (uint8_t) note, 0));
            }
        }

        plugin.process (request);

        for (const auto& channel : outputs)
            for (float sample : channel)
            {
                // Once false it stays false, yet rendering goes on, so the session is still
                // released and the summary line still printed. A NaN doesn't reach the peak, since
                // std::max keeps its first argument when the comparison fails; this flag is what
                // reports it.
                finite = finite && std::isfinite (sample);
                peak = std::max (peak, std::abs (sample));
                sumSquares += (double) sample * sample;
            }

        samplePosition += blockSize;
    }

    plugin.release();

    // The lower bound of 1 avoids dividing by zero for a plug-in without outputs.
    const auto rms = std::sqrt (sumSquares / (double) std::max (1, numOuts * blocks * blockSize));
    std::cout << "rendered  " << blocks << " blocks of " << blockSize << " at " << sampleRate << " Hz"
              << (sendNotes ? " with MIDI notes" : "") << ", peak " << peak << ", rms " << rms << "\n";

    if (! finite)
        return std::nullopt;

    return peak;
}

/** The root tag of the XML inside JUCE's state blob ("VC2!", a 32-bit length, then the XML),
    or "(no XML)". */
std::string stateXmlRoot (const std::vector<uint8_t>& chunk)
{
    // Nine bytes are the 8-byte header plus at least one byte of text. The stored length isn't
    // consulted; the rest of the chunk is searched instead.
    if (chunk.size() < 9 || std::string (chunk.begin(), chunk.begin() + 4) != "VC2!")
        return "(no XML)";

    std::string text (chunk.begin() + 8, chunk.end());
    auto start = text.find ('<');
    // Steps over declarations and comments, which open with "<?" or "<!", to reach the first real
    // element.
    while (start != std::string::npos && start + 1 < text.size() && (text[start + 1] == '?' || text[start + 1] == '!'))
        start = text.find ('<', start + 1);

    if (start == std::string::npos)
        return "(no XML)";

    // The name ends at white space, a slash or a closing bracket: "<A/>" has its start at 0 and
    // its end at 2, which gives "A".
    const auto end = text.find_first_of (" \t\r\n/>", start + 1);
    return text.substr (start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
}

/** Sets every parameter away from its default, moves the state chunk into a second instance
    and compares every parameter there. */
void checkStateRoundTrip (Vst2Module& module, Vst2Session& first, const Options& options, Checks& checks)
{
    const int count = first.parameterCount();

    // Every parameter goes to a value in the half away from its default, so that switches and
    // choices leave their default step too.
    for (int i = 0; i < count; ++i)
    {
        // Scatters the values over 0 to 0.4 so that neighbouring parameters differ and a mix-up
        // between them shows. For i = 0 this is 0.4 x 11 / 99 = 0.044, so a default of 0 becomes
        // 0.644 and a default of 1 becomes 0.044.
        const auto spread = 0.4f * (float) ((i * 37 + 11) % 100) / 99.0f;
        first.setParameter (i, first.parameterDefault (i) < 0.5f ? 0.6f + spread : spread);
    }

    // The state is saved after playing, as a host saves a project.
    runBlocks (first, 4, options.sendNotes);

    const auto chunk = first.saveState();
    checks.expect (! chunk.empty(), "effGetChunk returns the state");
    std::cout << "state     " << chunk.size() << " bytes through effGetChunk\n";

    if (options.expectStateRoot.has_value())
    {
        const auto root = stateXmlRoot (chunk);
        std::cout << "state xml " << root << "\n";
        checks.expect (root == *options.expectStateRoot, "state XML root is " + *options.expectStateRoot);
    }

    auto second = createInstance (module);
    if (second == nullptr)
    {
        checks.expect (false, "second instance");
        return;
    }

    std::string error;
    const bool restored = second->loadState (chunk, error);
    checks.expect (restored, "effSetChunk accepts the state");

    checks.expect (second->parameterCount() == count, "second instance has the same parameters");

    // The comparison below only means something for parameters that the state had to move
    // (a choice of one item, such as a bank list with one bank, cannot move).
    int moved = 0;
    for (int i = 0; i < count; ++i)
    {
        // Reads the value back from the plug-in and not from the formula above, since a stepped
        // parameter may hold something other than what was set.
        if (std::abs (first.getParameter (i) - first.parameterDefault (i)) > 1.0e-6f)
            ++moved;
        else
            std::cout << "unmoved   " << first.parameterName (i) << " stays at its default\n";
    }
    std::cout << "moved     " << moved << " of " << count << " parameters away from their defaults\n";
    checks.expect (moved > 0, "parameters left their defaults before saving");

    int differing = 0;
    // Runs even when loading failed, so the output lists what differs. The smaller count keeps the
    // index valid in both instances.
    for (int i = 0; i < std::min (count, second->parameterCount()); ++i)
    {
        const auto expected = first.getParameter (i);
        const auto actual = second->getParameter (i);

        // Pulse Bank is saved by its bank name: among equal names (the list's "empty" fillers)
        // the first comes back, which is the same choice to the user.
        const bool sameChoice = first.parameterName (i) == "Pulse Bank"
                                && first.parameterText (i) == second->parameterText (i);

        if (std::abs (expected - actual) > 1.0e-6f && ! sameChoice)
        {
            ++differing;
            std::cout << "differs   " << i << " " << first.parameterName (i) << ": " << expected
                      << " saved, " << actual << " restored\n";
        }
    }

    std::cout << "restored  " << second->parameterCount() << " parameters, " << differing << " differ\n";
    checks.expect (differing == 0, "every parameter survives the state round trip");

    checks.expect (runBlocks (*second, 4, options.sendNotes).has_value(), "restored instance renders finite samples");
}

int runCheck (const Options& options)
{
    Checks checks;

    // Made absolute, so a bare file name means the file in the working directory.
    const auto file = std::filesystem::absolute (options.pluginPath).lexically_normal().string();
    std::cout << "plug-in   " << file << "\n";

    std::string error;
    auto module = Vst2Module::open (file, error);
    if (module == nullptr)
    {
        std::cout << "FAIL      " << error << "\n";
        return 1;
    }

    auto plugin = createInstance (*module);
    if (plugin == nullptr)
        return 1;

    const auto& info = plugin->info();
    const int numParams = plugin->parameterCount();

    std::cout << "name      " << info.name << "\n"
              << "vendor    " << info.vendor << "\n"
              << "unique id '" << info.id << "'\n"
              << "version   " << info.version << "\n"
              << "category  " << info.category << (info.isInstrument ? ", synth" : "") << "\n"
              << "channels  " << info.numInputs << " in, " << info.numOutputs << " out\n"
              << "midi      " << (info.acceptsMidi ? "in" : "no in") << ", "
                                << (info.producesMidi ? "out" : "no out") << "\n"
              << "interface " << plugin->dispatch (effGetVstVersion) << "\n"
              << "params    " << numParams << "\n";

    for (int i = 0; i < std::min (numParams, 4); ++i)
        std::cout << "  " << i << " " << plugin->parameterName (i) << " = " << plugin->parameterText (i) << "\n";

    if (options.expectName)    checks.expect (info.name == *options.expectName, "name is " + *options.expectName);
    if (options.expectVendor)  checks.expect (info.vendor == *options.expectVendor, "vendor is " + *options.expectVendor);
    if (options.expectId)      checks.expect (info.id == *options.expectId, "unique id is " + *options.expectId);
    if (options.expectParams)  checks.expect (numParams == *options.expectParams, "parameter count is " + std::to_string (*options.expectParams));
    if (options.expectInputs)  checks.expect (info.numInputs == *options.expectInputs, "input channels " + std::to_string (*options.expectInputs));
    if (options.expectOutputs) checks.expect (info.numOutputs == *options.expectOutputs, "output channels " + std::to_string (*options.expectOutputs));
    if (options.expectSynth)   checks.expect (info.isInstrument && info.category == "Synth", "flagged and categorised as a synth");
    if (options.expectMidiIn)  checks.expect (info.acceptsMidi, "accepts MIDI");
    if (options.expectMidiOut) checks.expect (info.producesMidi, "produces MIDI");

    // Runs before the state check, which changes the parameters of this same session, so the sound
    // and silence checks judge the plug-in as it was loaded.
    const auto peak = runBlocks (*plugin, options.blocks, options.sendNotes);
    // Also fails when prepare failed, because runBlocks returns nothing in both cases.
    checks.expect (peak.has_value(), "every output sample is finite");

    if (options.expectSound)
        checks.expect (peak.value_or (0.0f) > 1.0e-4f, "output is not silent");

    if (options.expectSilence)
        checks.expect (peak.value_or (1.0f) == 0.0f, "output is silent");

    if (options.stateRoundTrip)
        checkStateRoundTrip (*module, *plugin, options, checks);

    // Closes the plug-in before the verdict is printed, so a crash while closing can't follow an
    // "OK", and while the module is still loaded.
    plugin.reset();

    std::cout << (checks.failures == 0 ? "OK\n" : "FAILED\n");
    return checks.failures == 0 ? 0 : 1;
}
} // namespace

int main (int argc, char* argv[])
{
    const std::vector<std::string> args (argv + 1, argv + argc);

    const auto options = parseOptions (args);
    if (! options.has_value())
    {
        printUsage();
        return 2;
    }

    // Set up before the plug-in is loaded and destroyed after runCheck has closed the session and
    // the module, so the temporary home covers the plug-in's whole life.
    std::optional<mivex::hosting::TemporaryHome> home;
    if (! options->keepHome)
        home.emplace();

    return runCheck (*options);
}
