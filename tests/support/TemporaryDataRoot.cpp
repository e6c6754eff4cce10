#include "support/TemporaryDataRoot.h"

namespace mivex::test
{

TemporaryDataRoot::TemporaryDataRoot()
    : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                  .getNonexistentChildFile ("mivex-test-root", {}, false))
{
    folder.createDirectory();
    previous = vantle::platform::overrideCommonDocumentsFolder (folder);
}

TemporaryDataRoot::~TemporaryDataRoot()
{
    vantle::platform::overrideCommonDocumentsFolder (previous);
    folder.deleteRecursively();
}

} // namespace mivex::test
