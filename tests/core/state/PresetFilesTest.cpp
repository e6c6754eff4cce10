/*
 * Checks saving and loading of preset files, the Init preset that sets the defaults, and the
 * exchange of presets through the clipboard. All three use the text form of createStateXml,
 * without preset path or lock list. They differ in what they apply: a preset file skips Bypass and
 * locked parameters, the clipboard sets both, and the Init preset also replaces the parameter
 * defaults while a processor is constructed. A save answers with an empty string on success and
 * with a message on failure, while a failed load shows only in the unchanged state.
 */
#include "core/MivexProcessor.h"
#include "core/vantle/XmlFiles.h"
#include "support/TemporaryDataRoot.h"

#include <gtest/gtest.h>

namespace
{
using mivex::MivexProcessor;

/** Stands in for the system clipboard. */
class FakeClipboard : public vantle::TextClipboard
{
public:
    // Keeps a reference and no copy, so the string must outlive the clipboard and shows copied
    // text to the test directly.
    explicit FakeClipboard (juce::String& storage) : text (storage) {}
    void copyText (const juce::String& t) override { text = t; }
    juce::String getText() override                { return text; }

    juce::String& text;
};

class PresetFilesTest : public ::testing::Test
{
protected:
    mivex::test::TemporaryDataRoot root;
    // Shared by the clipboards of all processors made in a test, which lets one copy and another
    // paste.
    juce::String clipboardText;

    juce::File presetsFolder() const { return root.dataRoot().getChildFile ("Presets/MIVEX"); }

    // The clipboard is exchanged after construction, so an Init preset has already been loaded by
    // then.
    std::unique_ptr<MivexProcessor> makeProcessor()
    {
        auto p = std::make_unique<MivexProcessor>();
        p->clipboard = std::make_unique<FakeClipboard> (clipboardText);
        return p;
    }

    // createStateXml leaves out the preset path and the lock list, so both are added to make a
    // change in them visible too.
    static juce::String fingerprint (MivexProcessor& p)
    {
        return p.createStateXml()->toString() + p.presetPath + p.lockedParameterText;
    }
};

TEST_F (PresetFilesTest, SaveAndLoadRestoreAllButBypassAndLockedParameters)
{
    auto processor = makeProcessor();
    processor->params.echoMix->setValueNotifyingHost (0.2f);
    processor->params.springMix->setValueNotifyingHost (0.3f);
    processor->params.bypass->setValueNotifyingHost (0.0f);
    // Pattern 10, pulse step 5, which the built-in pattern leaves off. It is not the selected
    // pattern, so the check shows that the whole table is saved.
    processor->patternTable.steps[9][0][4] = 1;

    // The subfolder does not exist yet; saving has to create it.
    const auto file = presetsFolder().getChildFile ("Sub Folder/My Preset.zvp");
    EXPECT_EQ (processor->savePresetFile (file), juce::String());
    ASSERT_TRUE (file.existsAsFile());

    // The values are moved away from the saved ones, so the checks can tell a restored value from
    // one left alone.
    processor->params.echoMix->setValueNotifyingHost (0.9f);
    processor->params.springMix->setValueNotifyingHost (0.9f);
    processor->params.bypass->setValueNotifyingHost (1.0f);
    processor->patternTable.steps[9][0][4] = 0;
    // Locks use the parameter's display name with its space, not the attribute name SpringMix.
    processor->lockedParameterNames = { "Spring Mix" };

    processor->loadPresetFile (file.getFullPathName());

    EXPECT_EQ (processor->params.echoMix->getValue(), 0.2f);
    EXPECT_EQ (processor->params.springMix->getValue(), 0.9f);   // locked
    EXPECT_EQ (processor->params.bypass->getValue(), 1.0f);      // never taken from a preset
    EXPECT_EQ (processor->patternTable.steps[9][0][4], 1);
    EXPECT_EQ (processor->presetPath, file.getFullPathName());
}

TEST_F (PresetFilesTest, APresetFileIsTheStateXmlWithoutTheHostAttributes)
{
    auto processor = makeProcessor();
    // Set so that a path leaking into the file would show as a Preset attribute.
    processor->presetPath = "somewhere";
    const auto file = presetsFolder().getChildFile ("A.zvp");
    ASSERT_EQ (processor->savePresetFile (file), juce::String());

    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<MIVEX_SETTINGS "));
    EXPECT_FALSE (text.contains ("Preset=\""));
    EXPECT_FALSE (text.contains ("ParameterLock"));
    // With the CR LF pairs removed, a remaining LF would be a line that ends without CR.
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));
    EXPECT_EQ (text, vantle::xmlToText (*processor->createStateXml()));
}

TEST_F (PresetFilesTest, TheVersionIsNotConsulted)
{
    auto processor = makeProcessor();
    // The empty string stands for a file without the Version attribute; the other two are an older
    // and a newer number than the 1.0.0 that a save writes.
    for (const char* version : { "", "0.1", "9.9.9" })
    {
        auto xml = processor->createStateXml();
        xml->setAttribute ("EchoMix", 0.4);
        if (*version == 0)
            xml->removeAttribute ("Version");
        else
            xml->setAttribute ("Version", version);

        const auto file = presetsFolder().getChildFile ("v.zvp");
        ASSERT_TRUE (vantle::writeXmlAtomically (file, *xml));

        // Set to 0 first, so the 0.4 can come only from the file.
        processor->params.echoMix->setValueNotifyingHost (0.0f);
        processor->loadPresetFile (file.getFullPathName());
        EXPECT_EQ (processor->params.echoMix->getValue(), 0.4f) << version;
    }
}

TEST_F (PresetFilesTest, AMissingOrForeignFileChangesOnlyThePresetPath)
{
    auto processor = makeProcessor();
    const auto foreign = presetsFolder().getChildFile ("foreign.zvp");
    foreign.getParentDirectory().createDirectory();
    foreign.replaceWithText ("<OTHER_SETTINGS EchoMix=\"1\"/>");
    const auto notXml = presetsFolder().getChildFile ("text.zvp");
    notXml.replaceWithText ("hello");

    // Five ways to fail: no such file, another root tag, text that is not XML, a relative path and
    // an empty path.
    for (const auto& path : { presetsFolder().getChildFile ("none.zvp").getFullPathName(), foreign.getFullPathName(),
                              notXml.getFullPathName(), juce::String ("relative/path.zvp"), juce::String() })
    {
        const auto before = processor->createStateXml()->toString();
        processor->loadPresetFile (path);
        // The path is taken over even when nothing could be loaded. It is not part of
        // createStateXml, so the comparison below still holds.
        EXPECT_EQ (processor->presetPath, path);
        EXPECT_EQ (processor->createStateXml()->toString(), before) << path;
    }
}

TEST_F (PresetFilesTest, AFailedSaveIsReported)
{
    auto processor = makeProcessor();
    // A folder with the preset's name cannot be replaced by a file, so this save has to fail.
    const auto folderInTheWay = presetsFolder().getChildFile ("Taken.zvp");
    ASSERT_TRUE (folderInTheWay.createDirectory());

    EXPECT_TRUE (processor->savePresetFile (folderInTheWay).isNotEmpty());
    // A default juce::File has an empty path and therefore no place to write to.
    EXPECT_TRUE (processor->savePresetFile (juce::File()).isNotEmpty());
}

TEST_F (PresetFilesTest, AFailedSaveKeepsTheOldFile)
{
    auto processor = makeProcessor();
    const auto file = presetsFolder().getChildFile ("Keep.zvp");
    ASSERT_EQ (processor->savePresetFile (file), juce::String());
    const auto before = file.loadFileAsString();

    // The parent is swapped for a file: the new content cannot be written next to it.
    const auto moved = presetsFolder().getSiblingFile ("moved");
    ASSERT_TRUE (presetsFolder().moveFileTo (moved));
    presetsFolder().replaceWithText ("in the way");

    EXPECT_TRUE (processor->savePresetFile (file).isNotEmpty());
    presetsFolder().deleteFile();
    // Putting the folder back makes the original path valid again, so the old preset can be read
    // where it was saved.
    ASSERT_TRUE (moved.moveFileTo (presetsFolder()));
    EXPECT_EQ (file.loadFileAsString(), before);
}

TEST_F (PresetFilesTest, InitPresetValuesBecomeTheDefaultsButBypassStaysOn)
{
    {
        // Made while there is no Init.zvp, so it starts from the built-in defaults. Only
        // processors constructed after the save see the file.
        auto maker = makeProcessor();
        maker->params.echoMix->setValueNotifyingHost (0.2f);
        maker->params.sequencerLength->setValueNotifyingHost (3.0f / 15.0f);
        maker->params.echoSync->setValueNotifyingHost (0.0f);
        maker->params.bypass->setValueNotifyingHost (0.0f);
        ASSERT_EQ (maker->savePresetFile (presetsFolder().getChildFile ("Init.zvp")), juce::String());
    }

    auto processor = makeProcessor();
    EXPECT_EQ (processor->params.echoMix->getValue(), 0.2f);
    EXPECT_EQ (processor->params.echoMix->getDefaultValue(), 0.2f);
    // 3/15 is index 3 of the 16 lengths. The default moves along with the value, so resetting the
    // parameter returns to the preset's length.
    EXPECT_EQ (processor->params.sequencerLength->getIndex(), 3);
    EXPECT_FLOAT_EQ (processor->params.sequencerLength->getDefaultValue(), 3.0f / 15.0f);
    EXPECT_EQ (processor->params.echoSync->getDefaultValue(), 0.0f);
    // The preset was saved with Bypass at 0, yet value and default both stay at 1.
    EXPECT_EQ (processor->params.bypass->getValue(), 1.0f);
    EXPECT_EQ (processor->params.bypass->getDefaultValue(), 1.0f);
    // The Init preset counts as the loaded preset, so its path is set as after a normal load.
    EXPECT_EQ (processor->presetPath, presetsFolder().getFullPathName() + "/Init.zvp");
}

TEST_F (PresetFilesTest, WithoutAnInitPresetTheBuiltInDefaultsHold)
{
    auto processor = makeProcessor();
    // Without a preset each parameter has to start exactly at its own default; the name is printed
    // to identify one that does not.
    for (auto* parameter : processor->getParameters())
        EXPECT_EQ (parameter->getValue(), parameter->getDefaultValue()) << parameter->getName (50);

    EXPECT_EQ (processor->params.echoMix->getDefaultValue(), 0.5f);
    EXPECT_EQ (processor->params.bypass->getValue(), 1.0f);
}

TEST_F (PresetFilesTest, AnInitPresetOfAnotherProductLeavesTheBuiltInDefaults)
{
    presetsFolder().createDirectory();
    // The file name matches but the root tag does not, so the 0.1 must reach neither the value nor
    // the default.
    presetsFolder().getChildFile ("Init.zvp").replaceWithText ("<OTHER_SETTINGS EchoMix=\"0.1\"/>");

    auto processor = makeProcessor();
    EXPECT_EQ (processor->params.echoMix->getValue(), 0.5f);
    EXPECT_EQ (processor->params.echoMix->getDefaultValue(), 0.5f);
}

TEST_F (PresetFilesTest, TheClipboardCarriesTheStateAsPresetText)
{
    auto source = makeProcessor();
    source->params.echoMix->setValueNotifyingHost (0.15f);
    source->params.bypass->setValueNotifyingHost (0.0f);
    source->patternTable.steps[0][1][2] = 1;
    source->copyPresetToClipboard();

    EXPECT_TRUE (clipboardText.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    EXPECT_TRUE (clipboardText.contains ("\r\n"));
    // The clipboard text is the same as the content of a preset file, so one can be pasted as the
    // other.
    EXPECT_EQ (clipboardText, vantle::xmlToText (*source->createStateXml()));

    auto target = makeProcessor();
    target->lockedParameterNames = { "Echo Mix" };
    target->presetPath = "kept";
    target->pastePresetFromClipboard();

    EXPECT_EQ (target->params.echoMix->getValue(), 0.15f);   // locks hold only for preset files
    EXPECT_EQ (target->params.bypass->getValue(), 0.0f);     // pasting sets Bypass as well
    EXPECT_EQ (target->patternTable.steps[0][1][2], 1);
    // The copied text holds no preset path and no lock list, so the target keeps its own.
    EXPECT_EQ (target->presetPath, "kept");
    EXPECT_EQ (target->lockedParameterNames, juce::StringArray ({ "Echo Mix" }));
}

TEST_F (PresetFilesTest, PlainOrHostileClipboardTextChangesNothing)
{
    const auto secret = root.documents().getChildFile ("secret.txt");
    // A number on purpose: if the entity below were replaced by the content of this file, Echo Mix
    // would become 0.125 and the fingerprint would change.
    secret.replaceWithText ("0.125");
    const auto path = secret.getFullPathName();

    // Covers empty and plain text, foreign markup, a tag cut off before its end, an entity that
    // names a file, an entity that contains itself, another root tag with valid attributes, and
    // 100000 nested tags that are not closed.
    const juce::String texts[] = {
        "", "hello world", "<html><body>hi</body></html>", "<MIVEX_SETTINGS EchoMix=\"0.1\"",
        "<!DOCTYPE MIVEX_SETTINGS [<!ENTITY x SYSTEM \"" + path + "\">]><MIVEX_SETTINGS EchoMix=\"&x;\"/>",
        "<!DOCTYPE MIVEX_SETTINGS [<!ENTITY a \"&a;&a;\">]><MIVEX_SETTINGS EchoMix=\"&a;\"/>",
        "<OTHER_SETTINGS EchoMix=\"0.1\" Bypass=\"0\"/>",
        juce::String::repeatedString ("<a>", 100000),
    };

    auto processor = makeProcessor();
    const auto before = fingerprint (*processor);

    for (const auto& text : texts)
    {
        clipboardText = text;
        processor->pastePresetFromClipboard();
        // Only the first 80 characters are printed, because the last text is 300000 characters
        // long.
        EXPECT_EQ (fingerprint (*processor), before) << text.substring (0, 80);
    }
}

TEST_F (PresetFilesTest, TheRestoredLockListHoldsForTheNextPresetLoad)
{
    auto processor = makeProcessor();
    processor->params.echoMix->setValueNotifyingHost (0.6f);
    const auto file = presetsFolder().getChildFile ("P.zvp");
    ASSERT_EQ (processor->savePresetFile (file), juce::String());

    auto other = makeProcessor();
    // The list of names and its joined text are separate members, so both are set to the same
    // content.
    other->lockedParameterNames = { "Echo Mix" };
    other->lockedParameterText = "Echo Mix";
    other->params.echoMix->setValueNotifyingHost (0.1f);
    juce::MemoryBlock state;
    other->getStateInformation (state);

    auto restored = makeProcessor();
    restored->setStateInformation (state.getData(), (int) state.getSize());
    // The file holds 0.6 and the restored state 0.1, so a lock list lost on the way would show as
    // 0.6.
    restored->loadPresetFile (file.getFullPathName());
    EXPECT_EQ (restored->params.echoMix->getValue(), 0.1f);
}

} // namespace
