// The processor's editor factory, registered when the program or module that links this file
// loads, before any host can ask for an editor. The deliverables and the editor's tests link it
// as an object of its own (mivex_editor_registration), not through a static library, where an
// object that nothing calls would be left out.
#include "core/MivexProcessor.h"
#include "editor/MivexEditor.h"

namespace mivex
{
namespace
{
    juce::AudioProcessorEditor* makeEditor (MivexProcessor& processor)
    {
        return new MivexEditor (processor);
    }

    const bool editorRegistered = (MivexProcessor::registerEditorFactory (makeEditor), true);
}
} // namespace mivex
