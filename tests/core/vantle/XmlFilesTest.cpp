#include "core/vantle/XmlFiles.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include "support/TemporaryDataRoot.h"

#include <gtest/gtest.h>

namespace
{

TEST (XmlFiles, LeadingIntegersSaturateInsteadOfWrapping)
{
    struct Row { const char* text; int expected; };
    const Row rows[] = {
        { "0", 0 }, { "7", 7 }, { "-5", -5 }, { "  42", 42 }, { "12abc", 12 }, { "abc", 0 }, { "", 0 },
        { "2147483647", 2147483647 }, { "2147483648", 2147483647 }, { "4294967296", 2147483647 },
        { "-2147483648", std::numeric_limits<int>::min() }, { "-99999999999999999999", std::numeric_limits<int>::min() },
        { "1.9", 1 }, { "+3", 0 },
    };

    for (const auto& row : rows)
        EXPECT_EQ (vantle::parseLeadingInt (row.text), row.expected) << row.text;
}

TEST (XmlFiles, ADocumentTypeDeclarationIsRefused)
{
    mivex::test::TemporaryDataRoot root;
    const auto secret = root.documents().getChildFile ("secret.txt");
    secret.replaceWithText ("SECRET");

    const auto path = secret.getFullPathName();
    const juce::String hostile[] = {
        "<!DOCTYPE r SYSTEM \"" + path + "\"><r a=\"&x;\"/>",
        "<!DOCTYPE r [<!ENTITY x SYSTEM \"" + path + "\">]><r a=\"&x;\"/>",
        "<?xml version=\"1.0\"?><!doctype r [<!ENTITY a \"&a;&a;\">]><r a=\"&a;\"/>",
    };

    for (const auto& text : hostile)
        EXPECT_EQ (vantle::parseXmlText (text), nullptr) << text;

    EXPECT_NE (vantle::parseXmlText ("<r a=\"1\"/>"), nullptr);
}

TEST (XmlFiles, CutOffAndDeeplyNestedDocumentsAreRefused)
{
    const juce::String refused[] = {
        "<r a=\"1\"", "<r a=\"1\" ", "<r a=\"1\"/", "<r><c/>", "<r a=\"1",
        juce::String::repeatedString ("<a>", 100000),
        juce::String::repeatedString ("<a x='>'>", 300) + juce::String::repeatedString ("</a>", 300),
    };

    for (const auto& text : refused)
        EXPECT_EQ (vantle::parseXmlText (text), nullptr) << text.substring (0, 40);

    const juce::String accepted[] = {
        "<r a=\"1\"/>", "<r a=\"1\"/>\r\n", "<?xml version=\"1.0\"?><r><!-- c --><c/></r>",
        juce::String::repeatedString ("<a>", 150) + juce::String::repeatedString ("</a>", 150),
        "<r>" + juce::String::repeatedString ("<a/>", 5000) + "</r>",   // wide is fine, only depth counts
    };

    for (const auto& text : accepted)
        EXPECT_NE (vantle::parseXmlText (text), nullptr) << text.substring (0, 40);
}

TEST (XmlFiles, MalformedUtf8NeverReachesTheReader)
{
    struct Row { std::string bytes; const char* expected; };
    const Row rows[] = {
        { "<r/>", "<r/>" },
        { "\xef\xbb\xbf<r/>", "<r/>" },                    // byte-order mark skipped
        { std::string ("<r/>\0\xff\xff", 7), "<r/>" },      // cut at the zero byte
        { "<r a=\"\xc3\xa9\"/>", "<r a=\"\xc3\xa9\"/>" },
        { "<r/>\xf0", "" },                                  // a sequence cut short
        { "<r/>\xc3\x28", "" },
        { "\xff\xfe<\0r\0/\0>\0", "" },
        { "\xf8\x88\x80\x80\x80", "" },
    };

    for (const auto& row : rows)
        EXPECT_EQ (vantle::decodeUtf8 (row.bytes.data(), row.bytes.size()), juce::String::fromUTF8 (row.expected)) << row.bytes;
}

TEST (XmlFiles, TheBinaryStateContainerIsReadSafely)
{
    juce::XmlElement xml ("MIVEX_SETTINGS");
    xml.setAttribute ("EchoMix", 0.5);
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);

    const auto parsed = vantle::parseXmlFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (parsed, nullptr);
    EXPECT_EQ (parsed->getStringAttribute ("EchoMix"), "0.5");

    // The same container with malformed text, a wrong magic, a silly length, or too few bytes.
    auto damaged = [&] (int offset, const std::string& bytes, int size)
    {
        juce::MemoryBlock copy (block);
        copy.copyFrom (bytes.data(), offset, bytes.size());
        return vantle::parseXmlFromBinary (copy.getData(), size);
    };

    const int size = (int) block.getSize();
    EXPECT_NE (damaged (8 + 3, "\xf0", size), nullptr);   // not UTF-8: read as Latin-1
    EXPECT_EQ (damaged (0, "XXXX", size), nullptr);
    EXPECT_EQ (damaged (4, std::string ("\xff\xff\xff\x7f", 4), size), nullptr);   // a length past the end: a cut-off state
    EXPECT_EQ (damaged (4, std::string ("\xff\xff\xff\xff", 4), size), nullptr);   // negative
    EXPECT_EQ (vantle::parseXmlFromBinary (block.getData(), 8), nullptr);
    EXPECT_EQ (vantle::parseXmlFromBinary (nullptr, 100), nullptr);
}

TEST (XmlFiles, AtomicWritesReplaceTheWholeFileAndLeaveNoTemporaries)
{
    mivex::test::TemporaryDataRoot root;
    const auto file = root.documents().getChildFile ("sub/dir/file.xml");

    ASSERT_TRUE (vantle::replaceFileAtomically (file, "first, a rather longer content"));
    ASSERT_TRUE (vantle::replaceFileAtomically (file, "second"));

    EXPECT_EQ (file.loadFileAsString(), "second");
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST (XmlFiles, TheTextFormatHasTheDeclarationAndCarriageReturns)
{
    juce::XmlElement root ("R");
    root.createNewChildElement ("C")->setAttribute ("a", 1);

    EXPECT_EQ (vantle::xmlToText (root), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<R>\r\n  <C a=\"1\"/>\r\n</R>\r\n");
}

} // namespace
