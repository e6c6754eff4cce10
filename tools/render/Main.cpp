// mivex-render: plays the host transport through a built MIVEX deliverable (CLAP by default,
// VST2 by choice), writes a 24-bit stereo WAV and prints its peak and RMS.

#include "hosting/clap/ClapModule.h"
#include "hosting/clap/ClapSession.h"
#include "render/RenderSession.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
using namespace mivex::render;

// An absolute path passes through unchanged; a relative one such as out/a.wav is taken from the
// directory the tool was started in.
juce::File resolve (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

// Needs both paths compiled in. Otherwise the result is empty, and --plugin is the way to name a
// module.
juce::String builtPlugin (RenderOptions::Format format)
{
   #if defined(MIVEX_BUILT_CLAP) && defined(MIVEX_BUILT_VST2)
    return format == RenderOptions::Format::clap ? MIVEX_BUILT_CLAP : MIVEX_BUILT_VST2;
   #else
    juce::ignoreUnused (format);
    return {};
   #endif
}

// Returns the exit code, so that callers can write "return fail (...)". A failed run exits with 1,
// a command line that can't be parsed with 2.
int fail (const juce::String& message)
{
    std::cerr << "mivex-render: " << message << "\n";
    return 1;
}

std::unique_ptr<mivex::hosting::PluginModule> openModule (RenderOptions::Format format, const juce::File& file, std::string& error)
{
    using mivex::hosting::PluginFormat;
    return mivex::hosting::openPluginModule (format == RenderOptions::Format::clap ? PluginFormat::clap : PluginFormat::vst2,
                                             file.getFullPathName().toStdString(), error);
}

std::unique_ptr<PluginSession> createSession (mivex::hosting::PluginModule& module, std::string& error)
{
    // The CLAP plug-in hears this tool's name and tells its warnings on the console.
    if (auto* clap = dynamic_cast<mivex::hosting::ClapModule*> (&module))
        return clap->createClapSession (error, { "mivex-render", true, true });
    return module.createSession (error);
}

// The order of steps matters: open, restore state, set parameters, then either list or prepare,
// render, release and write. Any failure ends the run at once through fail, so the WAV is written
// just when the whole render has been made.
int run (const RenderOptions& options)
{
    const auto pluginFile = resolve (options.pluginPath.isNotEmpty() ? options.pluginPath : builtPlugin (options.format));

    std::string error;
    // Declared before the session, so the session is destroyed first, while its module still
    // exists. If opening fails, createSession is skipped and error keeps the reason from
    // openModule.
    const auto module = openModule (options.format, pluginFile, error);
    const auto plugin = module != nullptr ? createSession (*module, error) : nullptr;
    if (plugin == nullptr)
        return fail (juce::String (error));

    std::cout << "plug-in   " << plugin->info().describe() << "\n"
              << "file      " << pluginFile.getFullPathName() << "\n";

    // State first, then the parameters, so that a --param wins over the file.
    for (const auto& [path, read] : { std::make_pair (options.statePath, &readStateFile), std::make_pair (options.presetPath, &readPresetFile) })
    {
        if (path.isEmpty())
            continue;

        // The file readers report through a juce::String, the session through a std::string, hence
        // two error variables.
        juce::String readError;
        const auto blob = read (resolve (path), readError);
        if (! blob)
            return fail (readError);

        const auto* bytes = static_cast<const uint8_t*> (blob->getData());
        if (! plugin->loadState ({ bytes, bytes + blob->getSize() }, error))
            return fail (juce::String (error));

        std::cout << "state     " << resolve (path).getFullPathName() << "\n";
    }

    // Compared without regard to case, so --param sequencerenable=0 also counts as the user's own
    // choice and suppresses the default below.
    const bool enableGiven = std::any_of (options.parameters.begin(), options.parameters.end(),
                                          [] (const auto& p) { return p.first.equalsIgnoreCase ("SequencerEnable"); });
    // A copy, as options is const. The default goes to the front, so with --param
    // SequencerRate=0.6 the calls are SequencerEnable = 1, then SequencerRate = 0.6. An ID given
    // twice is set twice, in command-line order.
    auto parameters = options.parameters;
    if (! enableGiven)
        parameters.insert (parameters.begin(), { "SequencerEnable", 1.0f });

    for (const auto& [id, value] : parameters)
    {
        // A negative index means the ID is unknown. The SequencerEnable entry added above passes
        // through the same check.
        const auto index = plugin->findParameter (id.toStdString());
        if (index < 0)
        {
            juce::String ids;
            for (const auto& known : plugin->parameterIds())
                ids << " " << known;
            return fail ("no parameter " + id + " (IDs:" + ids + ")");
        }

        plugin->setParameter (index, value);
        std::cout << "param     " << id << " = " << value << "\n";
    }

    // Placed after state, preset and parameters so that the printed values include them, and
    // before prepare, so nothing is rendered or written.
    if (options.listParameters)
    {
        // The position in this list doubles as the index for getParameter.
        const auto ids = plugin->parameterIds();
        for (size_t i = 0; i < ids.size(); ++i)
            std::cout << "          " << ids[i] << " " << plugin->getParameter ((int) i) << "\n";
        return 0;
    }

    if (! plugin->prepare (options.sampleRate, options.blockSize, error))
        return fail (juce::String (error));

    // Four beats to the bar and 60 / bpm seconds to the beat. With the defaults: 4 * 4 * 60 / 120
    // = 8 seconds, times 48000 = 384000 samples.
    const auto totalSamples = (int64_t) std::llround (options.bars * 4.0 * 60.0 / options.bpm * options.sampleRate);
    std::cout << "render    " << options.bars << (options.bars == 1 ? " bar" : " bars") << " of 4/4 at " << options.bpm << " bpm, " << options.sampleRate
              << " Hz, blocks of " << options.blockSize << ", " << totalSamples << " samples, "
              << options.notes.size() << " notes\n";

    const auto audio = renderThrough (*plugin, options.notes, totalSamples, options.sampleRate, options.bpm, options.blockSize);
    plugin->release();

    const auto outputFile = resolve (options.outputPath);
    juce::String writeError;
    if (! writeWav24 (audio, options.sampleRate, outputFile, writeError))
        return fail (writeError);

    // Measured on the float buffer, not on the 24-bit file, so a peak above 1.0 shows as a
    // positive dBFS figure.
    const auto levels = measureLevels (audio);
    std::cout << "wrote     " << outputFile.getFullPathName() << " (24-bit stereo WAV)\n"
              << "peak      " << toDecibelText (levels.peak) << " dBFS\n"
              << "rms       " << toDecibelText (levels.rms) << " dBFS\n";
    return 0;
}
}

int main (int argc, char** argv)
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    // Checked before parsing, so --help prints the usage and exits with 0 wherever it stands, even
    // beside options that would be rejected.
    if (args.contains ("--help") || args.contains ("-h"))
    {
        std::cout << renderUsage();
        return 0;
    }

    juce::String error;
    const auto options = parseRenderOptions (args, error);
    if (! options)
    {
        std::cerr << "mivex-render: " << error << "\n\n" << renderUsage();
        return 2;
    }

    // JUCE's message machinery for the VST2 host; the CLAP module brings its own.
    const juce::ScopedJuceInitialiser_GUI juce;
    // The initialiser above outlives this call, so the module and session made in run are gone
    // before JUCE shuts down.
    return run (*options);
}
