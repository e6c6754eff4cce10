// The sample database "MIVEX.zdb", read at construction and rebuilt when it is not usable.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& session = mivex::fuzz::FuzzSession::get();
    auto& processor = *session.processor;

    const juce::File samples (processor.settings.samplesFolder());
    mivex::fuzz::writeInput (samples.getChildFile (mivex::SampleDatabase::fileName), data, size);

    if (const auto list = mivex::SampleDatabase::read (samples, "MIVEX"))
    {
        if (list->names.size() < 200 || list->realBankCount < 1)
            mivex::fuzz::fail ("a database list was not padded");

        for (const auto& bank : list->banks)
            for (const auto& path : bank.samplePaths)
                if (path.isNotEmpty() && ! juce::File (path).isAChildOf (samples))
                    mivex::fuzz::fail ("a sample path outside the samples folder was taken");
    }

    // The whole road of a new instance: read, or rebuild and write.
    processor.loadSampleDatabase();

    if (processor.bankNames.size() < 200)
        mivex::fuzz::fail ("fewer than 200 bank names");

    session.checkNothingWrittenOutside();
    return 0;
}
