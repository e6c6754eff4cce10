// mivex-demo-banks: synthesises the demo sample banks (fixed seed, so every run writes the same
// files) and installs them where the plug-in looks for its banks.
//
//   mivex-demo-banks               into the plug-in's samples folder, when that folder holds no bank
//   mivex-demo-banks --out DIR     into DIR, whatever it holds
//   mivex-demo-banks --check DIR   into DIR, then reads the files back and checks them
//   mivex-demo-banks --installed   checks that the plug-in's samples folder holds the demo banks

#include "DemoBanks.h"

#include "core/MivexProcessor.h"
#include "core/vantle/PluginSettings.h"
#include "core/banks/SampleDatabase.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <iostream>

namespace
{
    using namespace mivex;

    // Returns the exit code 1, so that callers can report and leave in one statement.
    int fail (const juce::String& message)
    {
        std::cerr << "mivex-demo-banks: " << message << std::endl;
        return 1;
    }

    // Creates the folder when it is missing and replaces demo files of the same names; other files
    // in it stay. Returns the process's exit code.
    int writeInto (const juce::File& folder)
    {
        if (! folder.createDirectory())
            return fail ("cannot create " + folder.getFullPathName());

        juce::String error;
        if (! demo::writeBanks (demo::makeDemoBanks(), folder, error))
            return fail (error);

        std::cout << "Wrote the demo banks Tavolin, Circuit and Dust into " << folder.getFullPathName() << std::endl;
        return 0;
    }

    juce::File pluginSamplesFolder (vantle::PluginSettings& settings)
    {
        return juce::File (settings.samplesFolder());
    }

    int install()
    {
        // Both names come from MivexProcessor instead of being repeated, so a change there reaches
        // this tool too.
        vantle::PluginSettings settings (MivexProcessor::productNameText, MivexProcessor::makerNameText);
        const auto folder = pluginSamplesFolder (settings);

        // An empty setting gives a File with an empty path, which is not absolute, so it ends here
        // before anything is created.
        if (! juce::File::isAbsolutePath (folder.getFullPathName()))
            return fail ("no samples folder");

        if (folder.isDirectory())
        {
            // Any bank found, demo or not, ends the run with success and leaves the folder
            // untouched. A folder without banks goes on to writeInto.
            const auto found = SampleDatabase::scan (folder);
            if (found && ! found->noLibrariesFound)
            {
                std::cout << "The samples folder " << folder.getFullPathName() << " already holds "
                          << found->names.size() << " bank(s); nothing installed." << std::endl;
                return 0;
            }
        }
        else if (settings.customSamplesPath().isNotEmpty())
        {
            // A missing folder that the user chose is an error and is not created; a missing
            // default folder falls through and writeInto creates it.
            return fail ("the custom samples folder " + folder.getFullPathName() + " does not exist");
        }

        return writeInto (folder);
    }

    int check (const juce::File& folder)
    {
        // Removes the folder with everything in it, unlike --out. Leftover banks would otherwise
        // upset the scan below, which must find exactly three.
        folder.deleteRecursively();
        if (const int result = writeInto (folder); result != 0)
            return result;

        // Two further syntheses besides the one writeInto has just stored. Comparing them float
        // for float below shows that nothing carries over from one call to the next.
        const auto banks = demo::makeDemoBanks();
        const auto again = demo::makeDemoBanks();

        juce::AudioFormatManager formats;
        formats.registerBasicFormats();

        for (size_t b = 0; b < banks.size(); ++b)
        {
            if (banks[b].samples.size() != 8)
                return fail (banks[b].name + " does not hold eight samples");

            for (size_t k = 0; k < banks[b].samples.size(); ++k)
            {
                const auto& sample = banks[b].samples[k];

                if (sample.samples != again[b].samples[k].samples)
                    return fail (sample.fileName + " differs between two runs");

                const auto file = folder.getChildFile (banks[b].name).getChildFile (sample.fileName);
                std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

                if (reader == nullptr)
                    return fail ("cannot read " + file.getFullPathName());

                if (reader->numChannels != 1 || reader->sampleRate != demo::sampleRate
                    || reader->lengthInSamples <= 0 || reader->lengthInSamples > demo::maximumLength)
                    return fail (file.getFullPathName() + ": not mono, 48 kHz and at most 48000 samples");

                juce::AudioBuffer<float> audio (1, (int) reader->lengthInSamples);
                reader->read (&audio, 0, audio.getNumSamples(), 0, true, false);

                // make aims at 0.9. The range leaves room for the fade, which can lower a peak
                // near the end, and for rounding to 24 bits.
                const float peak = audio.getMagnitude (0, 0, audio.getNumSamples());
                if (peak < 0.5f || peak > 0.95f)
                    return fail (file.getFullPathName() + ": peak " + juce::String (peak));

                // An exact comparison works because make stores a true zero, which 24-bit samples
                // represent exactly.
                if (audio.getSample (0, audio.getNumSamples() - 1) != 0.0f)
                    return fail (file.getFullPathName() + " does not end in silence");
            }
        }

        // The order of the conditions matters: the list is tested before it is used, and the
        // library index before it selects a name.
        const auto list = SampleDatabase::scan (folder);
        if (! list || list->names.size() != 3 || list->libraryBankIndex < 0
            || list->names[list->libraryBankIndex] != SampleDatabase::libraryBankName)
            return fail ("the bank scan does not find the three banks with the library bank");

        std::cout << "The demo banks are complete." << std::endl;
        return 0;
    }

    // Compares bank names only, not the files in them, and accepts further banks beside the demo
    // ones. The banks are synthesised just to get their names.
    int checkInstalled()
    {
        vantle::PluginSettings settings (MivexProcessor::productNameText, MivexProcessor::makerNameText);
        const auto folder = pluginSamplesFolder (settings);
        const auto list = SampleDatabase::scan (folder);

        for (const auto& bank : demo::makeDemoBanks())
            if (! list || ! list->names.contains (bank.name))
                return fail ("the samples folder " + folder.getFullPathName() + " lacks the bank " + bank.name);

        std::cout << "The samples folder " << folder.getFullPathName() << " holds the demo banks." << std::endl;
        return 0;
    }
}

// Exit codes: 0 for success, 1 for a failed install, write or check, 2 for arguments that match no
// form.
int main (int argc, char* argv[])
{

    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);

    if (args.isEmpty())
        return install();

    // getChildFile returns an absolute argument unchanged, so DIR may be absolute or relative to
    // the working directory.
    if (args.size() == 2 && args[0] == "--out")
        return writeInto (juce::File::getCurrentWorkingDirectory().getChildFile (args[1]));

    if (args.size() == 1 && args[0] == "--installed")
        return checkInstalled();

    if (args.size() == 2 && args[0] == "--check")
        return check (juce::File::getCurrentWorkingDirectory().getChildFile (args[1]));

    // Also reached when a known option has the wrong number of arguments, such as --out without
    // DIR.
    std::cerr << "usage: mivex-demo-banks [--out DIR | --check DIR | --installed]" << std::endl;
    return 2;
}
