#include "FuzzSupport.h"

#include "core/vantle/platform/DataRoot.h"

#include <cstdio>
#include <cstdlib>

namespace mivex::fuzz
{

#if ! MIVEX_FUZZ_WITHOUT_SESSION
// The processor is built before the first input, so that its construction never counts against
// the time limit of an input.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    FuzzSession::get();
    return 0;
}
#endif

FuzzSession& FuzzSession::get()
{
    // Lives until the process ends: libFuzzer never returns from its loop.
    static FuzzSession* session = new FuzzSession();
    return *session;
}

FuzzSession::FuzzSession()
{
    // Never shut down: the processor of the session lives to the end of the process.
    static auto* const juceInitialiser = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juceInitialiser);

    const auto base = juce::File::getSpecialLocation (juce::File::tempDirectory)
                          .getChildFile ("mivex-fuzz-" + juce::Uuid().toString());
    documents = base.getChildFile ("Documents");
    sandbox = base.getChildFile ("WorkingFolder");
    documents.createDirectory();
    sandbox.createDirectory();
    sandbox.setAsCurrentWorkingDirectory();

    vantle::platform::overrideCommonDocumentsFolder (documents);

    // A few banks, so that a database can name real files.
    const auto samples = documents.getChildFile ("Zentavo/Samples/MIVEX");
    for (auto* bank : { "Alpha", "Beta" })
        samples.getChildFile (bank).getChildFile ("one.wav").create();

    processor = std::make_unique<MivexProcessor>();

    // A brightness or contrast in a fuzzed settings file re-renders every skin image on the spot:
    // the toolkit's image work, the same whatever the bytes, and seconds under the sanitizers.
    // These targets time the readers, so the session's processor holds no skin store.
    processor->sharedData.reset();
    processor->prepareToPlay (48000.0, 64);
}

void FuzzSession::checkNothingWrittenOutside() const
{
    if (sandbox.getNumberOfChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles) != 0
        || sandbox.getNumberOfChildFiles (juce::File::findFilesAndDirectories) != 0)
        fail ("a file was written into the working folder");

    for (const auto& child : documents.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
        if (child.getFileName() != "Zentavo")
            fail ("a file was written next to the data tree");
}

juce::String textOf (const uint8_t* data, size_t size)
{
    return vantle::decodeUtf8 (data, size);
}

void writeInput (const juce::File& file, const uint8_t* data, size_t size)
{
    file.getParentDirectory().createDirectory();
    if (! file.replaceWithData (data, size) && size > 0)
        fail ("could not write the input file");
}

void fail (const char* what)
{
    std::fprintf (stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

} // namespace mivex::fuzz
