#pragma once

#include "support/TestAudioFiles.h"

namespace mivex::test
{

/** Makes bank folders with short WAV files under a samples folder: bank k gets files whose
    samples are all the level (k + 1) / 100, so that each bank can be told apart by ear. */
inline void makeBanks (const juce::File& samplesFolder, const juce::StringArray& names, int filesPerBank = 2, int length = 64)
{
    for (int k = 0; k < names.size(); ++k)
        for (int f = 0; f < filesPerBank; ++f)
            writeAudioFile (samplesFolder.getChildFile (names[k]).getChildFile ("s" + juce::String (f + 1) + ".wav"),
                            AudioFileKind::wav, { constant (length, (float) (k + 1) / 100.0f) });
}

/** The default samples folder of a data root. */
inline juce::File samplesFolderIn (const juce::File& dataRoot)
{
    return dataRoot.getChildFile ("Samples/MIVEX");
}

} // namespace mivex::test
