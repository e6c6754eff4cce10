#include "support/TemporaryDataRoot.h"

namespace mivex::test
{

TemporaryDataRoot::TemporaryDataRoot()
    // A fresh name per root: test processes run in parallel and would race for a numbered one.
    : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                  .getChildFile ("mivex-test-root-" + juce::Uuid().toString()))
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
