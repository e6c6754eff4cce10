/*
 * Checks how global settings travel between the settings files and a MivexProcessor: defaults,
 * clamping on load, saving, and the split between a product file and a shared file. The processor
 * reads the files while it is constructed, so a test writes them first and creates the processor
 * afterwards; a second processor created later stands for a restart. saveGlobalSettings sends the
 * processor's members back to the product file, which the tests parse again to compare attribute
 * texts. The last test leaves the files aside and follows the flag that makes the next audio block
 * reapply the parameters.
 */
#include "core/MivexProcessor.h"
#include "support/TemporaryDataRoot.h"
#include "toolkit/SharedData.h"

#include <gtest/gtest.h>

namespace
{
using mivex::MivexProcessor;

class GlobalSettingsTest : public ::testing::Test
{
protected:
    // Set up before the test body and destroyed after it, so processors local to a test live
    // entirely within its lifetime.
    mivex::test::TemporaryDataRoot root;

    juce::File productFile() const { return root.dataRoot().getChildFile ("Settings/MIVEX.zvs"); }
    juce::File sharedFile() const  { return root.dataRoot().getChildFile ("Settings/Zentavo.zvs"); }

    // Replaces the whole file, so keys from an earlier call are gone. The attributes are pasted
    // into the tag as they are and must bring their own quotes.
    void writeProductFile (const juce::String& attributes)
    {
        // A new data root may have no Settings folder yet; createDirectory also succeeds when the
        // folder is already there.
        productFile().getParentDirectory().createDirectory();
        productFile().replaceWithText ("<MIVEX_GLOBAL_SETTINGS " + attributes + "/>");
    }

    // Gives null when the file is missing or is not well-formed XML, so callers assert on the
    // result before they use it.
    std::unique_ptr<juce::XmlElement> readProductFile() const
    {
        return juce::parseXML (productFile());
    }
};

TEST_F (GlobalSettingsTest, NoSettingsFilesGiveTheDefaults)
{
    MivexProcessor processor;

    EXPECT_EQ (processor.windowScale, 1.0);
    EXPECT_EQ (processor.midiChannel.load(), -1);
    EXPECT_EQ (processor.brightness, 0.0f);
    EXPECT_EQ (processor.contrast, 0.0f);
    EXPECT_TRUE (processor.midiToRate.load());
    EXPECT_TRUE (processor.midiToStart.load());
    EXPECT_FALSE (processor.midiToPulsePitch.load());
    EXPECT_FALSE (processor.midiToNoiseClock.load());
    EXPECT_TRUE (processor.pulseFadeout.load());
    EXPECT_FALSE (processor.leftHandedMouse);
    EXPECT_FALSE (processor.accelerateGui);
    EXPECT_TRUE (processor.customBanksPath.isEmpty());
    EXPECT_TRUE (processor.outputSaturation.load());
}

TEST_F (GlobalSettingsTest, ValuesAreReadAndClampedOnLoad)
{
    struct Row { const char* attributes; double windowScale; float brightness, contrast; int channel; };
    // The limits show in the expected columns: a window scale of 3.5 becomes 2.0 and 0.1 becomes
    // 0.5, while brightness and contrast stay within -0.5 to 0.5. "nan" and "inf" give 0.0, so
    // infinity is not clamped to the upper limit. The MIDI channel is not limited on load: 99
    // stays 99.
    const Row rows[] = {
        { "WindowSize=\"3.5\" Brightness=\"-0.8\" Contrast=\"0.9\" MIDIchannel=\"4\"", 2.0, -0.5f, 0.5f, 4 },
        { "WindowSize=\"0.1\" Brightness=\"0.25\" Contrast=\"-0.25\" MIDIchannel=\"-1\"", 0.5, 0.25f, -0.25f, -1 },
        { "WindowSize=\"1.25\" Brightness=\"nan\" Contrast=\"inf\" MIDIchannel=\"99\"", 1.25, 0.0f, 0.0f, 99 },
    };

    for (const auto& row : rows)
    {
        writeProductFile (row.attributes);
        // Constructed inside the loop, because the file written just above is read only at
        // construction.
        MivexProcessor processor;

        EXPECT_EQ (processor.windowScale, row.windowScale) << row.attributes;
        EXPECT_EQ (processor.brightness, row.brightness) << row.attributes;
        EXPECT_EQ (processor.contrast, row.contrast) << row.attributes;
        EXPECT_EQ (processor.midiChannel.load(), row.channel) << row.attributes;
    }
}

TEST_F (GlobalSettingsTest, AStoredSkinAdjustmentDecodesNoImagesUntilAnEditorAsksForThem)
{
    // The skin images take 44 MB: an instance whose editor never opens must not pay for them,
    // and the set made for the first editor shows the stored values.
    writeProductFile ("Brightness=\"0.5\"");
    MivexProcessor processor;
    ASSERT_NE (processor.sharedData, nullptr);
    EXPECT_FALSE (processor.sharedData->hasImages());
    EXPECT_FLOAT_EQ (processor.sharedData->getBrightness(), 0.5f);

    // Has to follow the hasImages check, since asking for the images is what creates them.
    const auto set = processor.sharedData->getImages();
    const auto decoded = vantle::SkinImages::decodeEmbedded().backgroundImage.getPixelAt (400, 400);
    // A stored brightness of 0.5 raises red by 64 levels and stops at 255: a decoded 100 shows as
    // 164, a decoded 230 as 255. The comparison value comes from a fresh decode without the
    // adjustment.
    EXPECT_EQ (set->backgroundImage.getPixelAt (400, 400).getRed(), juce::jmin (255, decoded.getRed() + 64));
}

TEST_F (GlobalSettingsTest, SwitchesAcceptTheBooleanForms)
{
    // The four MIDI switches and the fade-out are given the opposite of their defaults, so a value
    // that was not read would fail the checks below.
    writeProductFile ("MIDItoRate=\"0\" MIDItoStart=\"false\" MIDItoPulsePitch=\"1\" MIDItoNoiseClock=\"true\" PulseFadeout=\"0\"");
    // Left-handed mouse and GUI acceleration come from the shared file. It lies in the Settings
    // folder that writeProductFile has just created.
    sharedFile().replaceWithText ("<ZENTAVO_GLOBAL_SETTINGS ZV-LHMouse=\"1\" ZV-AccelerateGUI=\"yes\"/>");

    MivexProcessor processor;
    EXPECT_FALSE (processor.midiToRate.load());
    EXPECT_FALSE (processor.midiToStart.load());
    EXPECT_TRUE (processor.midiToPulsePitch.load());
    EXPECT_TRUE (processor.midiToNoiseClock.load());
    EXPECT_FALSE (processor.pulseFadeout.load());
    EXPECT_TRUE (processor.leftHandedMouse);
    EXPECT_TRUE (processor.accelerateGui);
}

TEST_F (GlobalSettingsTest, SaveWritesEveryKeyClampedAsIntegersAndNumbers)
{
    // Loads as 2.0. The 5.0 assigned below therefore shows that saving applies the limit again and
    // does not rely on the one at load.
    writeProductFile ("WindowSize=\"3.5\"");
    MivexProcessor processor;

    processor.midiToPulsePitch = true;
    processor.pulseFadeout = false;
    processor.midiChannel = 7;
    processor.brightness = 0.125f;
    processor.windowScale = 5.0;   // clamped again on save
    processor.saveGlobalSettings();

    const auto xml = readProductFile();
    ASSERT_NE (xml, nullptr);
    // Numbers are written with a decimal part even when they are whole (2.0, 0.0), the channel as
    // a plain integer and switches as 1 or 0.
    EXPECT_EQ (xml->getStringAttribute ("WindowSize"), "2.0");
    EXPECT_EQ (xml->getStringAttribute ("MIDIchannel"), "7");
    EXPECT_EQ (xml->getStringAttribute ("Brightness"), "0.125");
    EXPECT_EQ (xml->getStringAttribute ("Contrast"), "0.0");
    EXPECT_EQ (xml->getStringAttribute ("MIDItoRate"), "1");
    EXPECT_EQ (xml->getStringAttribute ("MIDItoStart"), "1");
    EXPECT_EQ (xml->getStringAttribute ("MIDItoPulsePitch"), "1");
    EXPECT_EQ (xml->getStringAttribute ("MIDItoNoiseClock"), "0");
    EXPECT_EQ (xml->getStringAttribute ("PulseFadeout"), "0");
    EXPECT_TRUE (xml->hasAttribute ("CustomSamplesPath"));

    // Sorted by name, as every settings file.
    for (int i = 1; i < xml->getNumAttributes(); ++i)
        EXPECT_LT (xml->getAttributeName (i - 1).compare (xml->getAttributeName (i)), 0);
}

TEST_F (GlobalSettingsTest, SaveKeepsKeysThatOthersWroteToTheFile)
{
    MivexProcessor processor;
    // Written after construction, so the processor has not seen this key. It can survive only if
    // saving starts from what is in the file at that moment.
    writeProductFile ("SomeoneElsesKey=\"42\"");

    processor.saveGlobalSettings();

    const auto xml = readProductFile();
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getIntAttribute ("SomeoneElsesKey"), 42);
    EXPECT_TRUE (xml->hasAttribute ("WindowSize"));
}

TEST_F (GlobalSettingsTest, SaveWritesNoSharedKeys)
{
    MivexProcessor processor;
    processor.leftHandedMouse = true;
    processor.saveGlobalSettings();

    const auto xml = readProductFile();
    ASSERT_NE (xml, nullptr);
    EXPECT_FALSE (xml->hasAttribute ("ZV-LHMouse"));
    // getSize gives 0 for a missing file as well as for an empty one, so the check holds whether
    // or not the shared file was created.
    EXPECT_EQ (sharedFile().getSize(), 0);
}

TEST_F (GlobalSettingsTest, TheCustomBanksFolderSurvivesARestartAndCanBeReset)
{
    const auto custom = root.documents().getChildFile ("MyBanks");
    ASSERT_TRUE (custom.createDirectory());

    {
        // The inner scope destroys this processor before the next one starts, as a restart would.
        MivexProcessor processor;
        processor.customBanksPath = custom.getFullPathName();
        processor.saveGlobalSettings();
    }

    {
        MivexProcessor processor;
        EXPECT_EQ (processor.customBanksPath, custom.getFullPathName());
        EXPECT_EQ (processor.settings.samplesFolder(), custom.getFullPathName());

        // An empty path means no custom folder; after the next start samplesFolder gives the
        // default folder again.
        processor.customBanksPath = {};
        processor.saveGlobalSettings();
    }

    MivexProcessor processor;
    EXPECT_TRUE (processor.customBanksPath.isEmpty());
    EXPECT_EQ (processor.settings.samplesFolder(), processor.settings.defaultSamplesFolder());
}

TEST_F (GlobalSettingsTest, ADeletedProductFileFallsBackToDefaults)
{
    writeProductFile ("WindowSize=\"1.5\" MIDItoRate=\"0\"");
    {
        MivexProcessor processor;
        EXPECT_EQ (processor.windowScale, 1.5);
    }

    // The file held 1.5 and 0 for the two values checked below, so reading 1.0 and true shows that
    // nothing was carried over.
    productFile().deleteFile();

    MivexProcessor processor;
    EXPECT_EQ (processor.windowScale, 1.0);
    EXPECT_TRUE (processor.midiToRate.load());
    // Construction alone writes the product file again; nothing here calls saveGlobalSettings.
    EXPECT_TRUE (productFile().existsAsFile());
}

TEST_F (GlobalSettingsTest, ResendingAllParametersMakesTheNextBlockReapplyThem)
{
    MivexProcessor processor;
    processor.prepareToPlay (48000.0, 64);
    // The flag must be down after prepareToPlay, otherwise the check after resendAllParameters
    // would prove nothing.
    ASSERT_FALSE (processor.parametersChanged.load());

    const auto before = processor.params.echoMix->getValue();
    processor.resendAllParameters();

    EXPECT_TRUE (processor.parametersChanged.load());
    // Resending raises the flag only; the parameter keeps its value.
    EXPECT_EQ (processor.params.echoMix->getValue(), before);

    juce::AudioBuffer<float> buffer (2, 64);
    juce::MidiBuffer midi;
    processor.processBlock (buffer, midi);
    // Processing a block consumes the request, so the reapplication happens once for one resend.
    EXPECT_FALSE (processor.parametersChanged.load());
}

} // namespace
