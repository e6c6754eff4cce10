// The editor's registration (editor/EditorRegistration.cpp), linked as the deliverables link it:
// every processor then offers the full editor.
#include "editor/MivexEditor.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

TEST (EditorRegistration, EveryProcessorOpensTheMivexEditor)
{
    mivex::test::ProcessorHarness harness;
    std::unique_ptr<juce::AudioProcessor> second (createPluginFilter());

    for (auto* processor : { static_cast<juce::AudioProcessor*> (harness.processor.get()), second.get() })
    {
        EXPECT_TRUE (processor->hasEditor());
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor->createEditor());
        EXPECT_NE (dynamic_cast<mivex::MivexEditor*> (editor.get()), nullptr);
    }
}
