#include "core/vantle/XmlReader.h"
#include "support/HostileInputs.h"

#include <gtest/gtest.h>

namespace
{

juce::String parsedText (const std::string& bytes)
{
    const auto xml = vantle::parseXmlDocument (bytes.data(), bytes.size());
    return xml != nullptr ? xml->toString (juce::XmlElement::TextFormat().withoutHeader().singleLine()) : juce::String ("(refused)");
}

// Every input that hung, overflowed the stack or read out of bounds in JUCE's reader is refused,
// and the call returns (the test finishing is the time bound).
TEST (XmlReader, RefusesEveryHostileInput)
{
    const auto inputs = mivex::test::hostileXmlInputs();
    ASSERT_GE (inputs.size(), 8u);

    for (const auto& input : inputs)
        EXPECT_EQ (vantle::parseXmlDocument (input.bytes.getData(), input.bytes.getSize()), nullptr) << input.name;
}

TEST (XmlReader, WellFormedDocumentsReadAsJuceReadsThem)
{
    struct Row { std::string bytes; const char* expected; };
    const Row rows[] = {
        { "<r/>", "<r/>" },
        { "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<r a=\"1\" b=\"x&amp;y\"/>\r\n", "<r a=\"1\" b=\"x&amp;y\"/>" },
        { "<r>\r\n  <c/>\r\n  <!-- note -->\r\n  <?pi x?>\r\n</r>", "<r><c/></r>" },           // white space, comments, PIs dropped
        { "<r>1 0 <![CDATA[ ]]>1</r>", "<r>1 0  1</r>" },                                    // text pieces joined as one
        { "<r>&#65;&#x42;&lt;</r>", "<r>AB&lt;</r>" },
        { "<r a=\"\xc3\xa9\"/>", "<r a=\"&#233;\"/>" },                                   // JUCE's writer escapes it
        { std::string ("<r/>\0<junk", 10), "<r/>" },                                         // ends at the first zero byte
        { juce::String::repeatedString ("<a>", 150).toStdString() + juce::String::repeatedString ("</a>", 150).toStdString(),
          nullptr },
    };

    for (const auto& row : rows)
        if (row.expected != nullptr)
            EXPECT_EQ (parsedText (row.bytes), juce::String::fromUTF8 (row.expected)) << row.bytes;
        else
            EXPECT_NE (parsedText (row.bytes), "(refused)");
}

TEST (XmlReader, RefusesWhatIsNotOneWholeDocument)
{
    const std::string refused[] = {
        "", "<r", "<r a=\"1\"", "<r a=\"1\"/", "<r><c/>", "<r/><r/>", "<r/>junk", "text", "<r>&undefined;</r>",
        "<r a=\"1\" a=\"2\"/>", "<1r/>",
        "<!DOCTYPE r><r/>",
        juce::String::repeatedString ("<a>", 201).toStdString() + juce::String::repeatedString ("</a>", 201).toStdString(),
    };

    for (const auto& bytes : refused)
        EXPECT_EQ (parsedText (bytes), "(refused)") << bytes.substr (0, 40);
}

TEST (XmlReader, LimitsAreTheCallersToChoose)
{
    const std::string wide = "<r>" + juce::String::repeatedString ("<a/>", 100).toStdString() + "</r>";

    vantle::XmlReadLimits narrow;
    narrow.maximumElements = 50;
    EXPECT_EQ (vantle::parseXmlDocument (wide.data(), wide.size(), narrow), nullptr);

    narrow.maximumElements = 101;
    EXPECT_NE (vantle::parseXmlDocument (wide.data(), wide.size(), narrow), nullptr);

    narrow.maximumBytes = wide.size() - 1;
    EXPECT_EQ (vantle::parseXmlDocument (wide.data(), wide.size(), narrow), nullptr);
}

// Files users have today: UTF-8 with or without a mark, UTF-16 with a mark in either byte order,
// and Latin-1 bytes in a file that says UTF-8. Each reads to the same attributes.
TEST (XmlReader, KeepsTheEncodingsOfUsersFilesReadable)
{
    const char* files[] = { "settings-utf8.zvs", "settings-utf8-bom.zvs", "settings-utf16le-bom.zvs",
                            "settings-utf16be-bom.zvs", "settings-latin1.zvs" };

    for (const auto* name : files)
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (mivex::test::testDataFolder().getChildFile ("xml/encodings").getChildFile (name).loadFileAsData (bytes)) << name;

        const auto xml = vantle::parseXmlDocument (bytes.getData(), bytes.getSize());
        ASSERT_NE (xml, nullptr) << name;
        EXPECT_EQ (xml->getTagName(), "MIVEX_GLOBAL_SETTINGS") << name;
        EXPECT_EQ (xml->getStringAttribute ("CustomSamplesPath"), juce::String::fromUTF8 ("/home/j\xc3\xa9r\xc3\xb4me/Banks")) << name;
        EXPECT_EQ (xml->getIntAttribute ("MIDIchannel"), 3) << name;
        EXPECT_DOUBLE_EQ (xml->getDoubleAttribute ("WindowSize"), 1.5) << name;
    }
}

} // namespace
