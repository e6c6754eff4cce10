/*
 * Turns the command line into a RenderOptions in one pass from left to right. Each option takes
 * its text through the value helper, numeric ones add a range check through number, and --note
 * hands its text to parseNote. The first problem ends the parse with an empty optional and a
 * message in error. Only the form of the arguments is checked here: whether files exist or
 * parameter IDs are known comes out later, in the run.
 */
#include "render/RenderOptions.h"

namespace mivex::render
{
namespace
{
    // A number that is all number: "12", "0.5", "-3e2"; nothing after it.
    std::optional<double> parseNumber (const juce::String& text)
    {
        const auto t = text.trim();
        // getDoubleValue gives 0 for text without a number, so "abc" would pass as 0 without this
        // test. It also turns away "nan", "inf" and hex such as "0x10".
        if (t.isEmpty() || ! t.containsOnly ("0123456789.-+eE"))
            return std::nullopt;
        return t.getDoubleValue();
    }
}

const char* renderUsage()
{
    return "usage: mivex-render [options]\n"
           "Plays the host transport through a built MIVEX deliverable and writes a 24-bit stereo WAV.\n"
           "By default the plug-in starts from its default (\"Init\") state with Sequencer Enable on.\n"
           "\n"
           "  --format clap|vst2      plug-in format (default clap)\n"
           "  --plugin PATH           the plug-in file (default: the one built with this tool)\n"
           "  --out PATH              output WAV (default out/mivex-render.wav)\n"
           "  --bars N                length in 4/4 bars (default 4)\n"
           "  --bpm X                 tempo (default 120)\n"
           "  --rate HZ               sample rate (default 48000)\n"
           "  --block N               block size (default 256)\n"
           "  --state FILE            host state to restore: the state blob or the state XML text\n"
           "  --preset FILE           a preset file (state XML text); Bypass keeps its value\n"
           "  --param ID=VALUE        set a parameter by ID to a normalised value 0..1, e.g.\n"
           "                          --param SequencerRate=0.6 (repeatable; after state and preset;\n"
           "                          --param SequencerEnable=0 keeps the sequencer off)\n"
           "  --note KEY@START:LEN[:VEL]  play a MIDI note: start and length in beats, velocity 0..1,\n"
           "                          e.g. --note 60@0.5:1.0 (repeatable)\n"
           "  --list-params           print the plug-in's parameter IDs and values, then stop\n";
}

std::optional<NoteSpec> parseNote (const juce::String& text)
{
    const auto key = text.upToFirstOccurrenceOf ("@", false, false);
    const auto rest = text.fromFirstOccurrenceOf ("@", false, false);
    juce::StringArray parts;
    parts.addTokens (rest, ":", {});

    // Without "@" the key would be the whole text and the rest empty. The count check also guards
    // the parts[0] and parts[1] reads below.
    if (! text.contains ("@") || parts.size() < 2 || parts.size() > 3)
        return std::nullopt;

    const auto k = parseNumber (key);
    const auto start = parseNumber (parts[0]);
    const auto length = parseNumber (parts[1]);
    // Matches the default in NoteSpec. A third part that is present but not a number makes the
    // note invalid; it does not fall back to 0.8.
    const auto velocity = parts.size() == 3 ? parseNumber (parts[2]) : std::optional<double> (0.8);

    // The empty checks come first, so no empty optional is dereferenced. A key must be whole, so
    // 60.5 fails, and a length of 0 fails while a start of 0 is fine.
    if (! k || ! start || ! length || ! velocity || *k < 0 || *k > 127 || *k != std::floor (*k)
        || *start < 0 || *length <= 0 || *velocity < 0 || *velocity > 1)
        return std::nullopt;

    return NoteSpec { (int) *k, *start, *length, (float) *velocity };
}

// A repeated option replaces the earlier value, except --param and --note, which add to their
// lists in the order given.
std::optional<RenderOptions> parseRenderOptions (const juce::StringArray& args, juce::String& error)
{
    RenderOptions options;

    for (int i = 0; i < args.size(); ++i)
    {
        // Stays bound to the option's own string when value() moves i on, so error messages still
        // name the option.
        const auto& arg = args[i];

        // Consumes the next argument by advancing the loop's own i, so call it once per option.
        // The text is taken as it stands: "--out --bars" makes "--bars" the output path.
        auto value = [&] () -> std::optional<juce::String>
        {
            if (i + 1 >= args.size())
            {
                error = arg + " needs a value";
                return std::nullopt;
            }
            return args[++i];
        };

        // Both bounds are allowed values. On failure error is already set, by value() for a
        // missing argument or here for a bad one.
        auto number = [&] (double minimum, double maximum) -> std::optional<double>
        {
            const auto text = value();
            if (! text)
                return std::nullopt;

            const auto n = parseNumber (*text);
            if (! n || *n < minimum || *n > maximum)
            {
                error = arg + " takes a number from " + juce::String (minimum) + " to " + juce::String (maximum) + ", not " + *text;
                return std::nullopt;
            }
            return n;
        };

        if (arg == "--format")
        {
            const auto f = value();
            if (! f)
                return std::nullopt;
            if (*f == "clap")
                options.format = RenderOptions::Format::clap;
            else if (*f == "vst2")
                options.format = RenderOptions::Format::vst2;
            else
            {
                error = "unknown format " + *f + " (clap or vst2)";
                return std::nullopt;
            }
        }
        else if (arg == "--plugin" || arg == "--out" || arg == "--state" || arg == "--preset")
        {
            const auto v = value();
            if (! v)
                return std::nullopt;

            if (arg == "--plugin")      options.pluginPath = *v;
            else if (arg == "--out")    options.outputPath = *v;
            else if (arg == "--state")  options.statePath = *v;
            else                        options.presetPath = *v;
        }
        else if (arg == "--bars")
        {
            const auto n = number (1, 1000);
            // Two failures meet here. "--bars 0" has its range message from number already, while
            // "--bars 2.5" is in range and leaves error empty, so just the second gets the text
            // below.
            if (! n || *n != std::floor (*n))
            {
                if (error.isEmpty())
                    error = "--bars takes a whole number";
                return std::nullopt;
            }
            options.bars = (int) *n;
        }
        else if (arg == "--bpm")
        {
            const auto n = number (1, 999);
            if (! n)
                return std::nullopt;
            options.bpm = *n;
        }
        else if (arg == "--rate")
        {
            const auto n = number (8000, 384000);
            if (! n)
                return std::nullopt;
            options.sampleRate = *n;
        }
        else if (arg == "--block")
        {
            const auto n = number (1, 8192);
            // Same pattern as --bars: 9000 keeps the range message, 256.5 gets the whole-number
            // one.
            if (! n || *n != std::floor (*n))
            {
                if (error.isEmpty())
                    error = "--block takes a whole number";
                return std::nullopt;
            }
            options.blockSize = (int) *n;
        }
        else if (arg == "--param")
        {
            const auto v = value();
            if (! v)
                return std::nullopt;

            // Splits at the first "=", with spaces round the ID dropped. "A=B=1" gives the ID "A"
            // and the value text "B=1", which is then refused as a number.
            const auto id = v->upToFirstOccurrenceOf ("=", false, false).trim();
            const auto n = parseNumber (v->fromFirstOccurrenceOf ("=", false, false));
            if (! v->contains ("=") || id.isEmpty() || ! n || *n < 0.0 || *n > 1.0)
            {
                error = "--param takes ID=VALUE with a normalised value from 0 to 1, not " + *v;
                return std::nullopt;
            }
            // A vector, not a map, because the order is kept and run applies the entries one after
            // another.
            options.parameters.emplace_back (id, (float) *n);
        }
        else if (arg == "--note")
        {
            const auto v = value();
            if (! v)
                return std::nullopt;

            const auto note = parseNote (*v);
            if (! note)
            {
                error = "--note takes KEY@START:LENGTH[:VELOCITY] (beats, velocity 0..1), not " + *v;
                return std::nullopt;
            }
            options.notes.push_back (*note);
        }
        else if (arg == "--list-params")
        {
            options.listParameters = true;
        }
        else
        {
            // Stray words without dashes end up here too, since there are no positional arguments.
            error = "unknown option " + arg;
            return std::nullopt;
        }
    }

    return options;
}

} // namespace mivex::render
