/*
 * Turns XML bytes into a juce::XmlElement tree, or into null when the input is malformed or
 * exceeds a limit. parseXmlDocument picks the encoding, parseWithEncoding runs expat over the
 * whole input, and expat's callbacks drive a TreeBuilder. The builder keeps a stack of open
 * elements and a buffer of pending text; a start or end tag first flushes that text into the
 * element on top of the stack. A refusal is final: it stops the parser, later tags and text are
 * ignored, and no partial tree is returned.
 */
#include "core/vantle/XmlReader.h"

#include <expat.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace vantle
{
namespace
{
    /** Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF. */
    bool isValidUtf8 (const unsigned char* p, size_t size) noexcept
    {
        size_t i = 0;

        while (i < size)
        {
            const auto c = p[i];

            if (c < 0x80)
            {
                ++i;
                continue;
            }

            int extra = 0;
            uint32_t minimum = 0, code = 0;

            // minimum is the smallest code point that needs this many bytes, so the check after
            // the loop can spot overlong forms: c0 af decodes to 2f, which is below 80. A stray
            // continuation byte or a lead byte from f8 up matches no pattern.
            if ((c & 0xe0) == 0xc0)      { extra = 1; minimum = 0x80;    code = c & 0x1fu; }
            else if ((c & 0xf0) == 0xe0) { extra = 2; minimum = 0x800;   code = c & 0x0fu; }
            else if ((c & 0xf8) == 0xf0) { extra = 3; minimum = 0x10000; code = c & 0x07u; }
            else                         return false;

            if (size - i <= (size_t) extra)
                return false;

            for (int k = 1; k <= extra; ++k)
            {
                const auto next = p[i + (size_t) k];
                if ((next & 0xc0) != 0x80)
                    return false;
                // Each further byte adds six bits: e2 82 ac gives 2, then 82, then 20ac, the euro
                // sign.
                code = (code << 6) | (next & 0x3fu);
            }

            if (code < minimum || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
                return false;

            i += (size_t) extra + 1;
        }

        return true;
    }

    /** Builds the tree from expat's callbacks. Children are collected per open element and put
        in place when it closes: juce::XmlElement appends by walking its child list, which would
        make a wide document cost the square of its width. */
    class TreeBuilder
    {
    public:
        TreeBuilder (XML_Parser p, const XmlReadLimits& l) : parser (p), limits (l) {}

        static void XMLCALL onStart (void* self, const XML_Char* name, const XML_Char** attributes)
        {
            static_cast<TreeBuilder*> (self)->start (name, attributes);
        }

        static void XMLCALL onEnd (void* self, const XML_Char*)
        {
            static_cast<TreeBuilder*> (self)->end();
        }

        static void XMLCALL onText (void* self, const XML_Char* text, int length)
        {
            static_cast<TreeBuilder*> (self)->text (text, length);
        }

        static void XMLCALL onStartCdata (void* self)
        {
            static_cast<TreeBuilder*> (self)->pendingIsCdata = true;
        }

        // A document type is refused as soon as it begins, so the document cannot define entities
        // of its own. The predefined escapes, such as the one for an ampersand, and numeric
        // references still work.
        static void XMLCALL onDoctype (void* self, const XML_Char*, const XML_Char*, const XML_Char*, int)
        {
            static_cast<TreeBuilder*> (self)->refuse();
        }

        static void XMLCALL onEntityDeclaration (void* self, const XML_Char*, int, const XML_Char*, int,
                                                 const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*)
        {
            static_cast<TreeBuilder*> (self)->refuse();
        }

        std::unique_ptr<juce::XmlElement> takeRoot()
        {
            return refused ? nullptr : std::move (root);
        }

        bool wasRefused() const noexcept { return refused; }

    private:
        struct OpenElement
        {
            std::unique_ptr<juce::XmlElement> element;
            std::vector<std::unique_ptr<juce::XmlElement>> children;
        };

        // XML_FALSE makes the stop final, and XML_Parse then reports an error. expat may still
        // deliver a callback afterwards, such as the end of an empty element, which is why start,
        // end and text test the flag.
        void refuse()
        {
            if (! refused)
            {
                refused = true;
                XML_StopParser (parser, XML_FALSE);
            }
        }

        bool countElement()
        {
            // Text nodes count too, through flushText. With a limit of 3 the third node is
            // accepted and the fourth refused.
            if (++elements > limits.maximumElements)
            {
                refuse();
                return false;
            }

            return true;
        }

        void start (const XML_Char* name, const XML_Char** attributes)
        {
            if (refused)
                return;

            flushText();

            // With a maximumDepth of 2 the root and its children are accepted and a grandchild is
            // refused.
            if ((int) open.size() >= limits.maximumDepth || ! countElement())
            {
                refuse();
                return;
            }

            auto element = std::make_unique<juce::XmlElement> (juce::String::fromUTF8 (name));

            int count = 0;
            for (auto** a = attributes; a[0] != nullptr && a[1] != nullptr; a += 2)
            {
                // expat has refused duplicate names already.
                if (++count > limits.maximumAttributesPerElement)
                {
                    refuse();
                    return;
                }

                element->setAttribute (juce::Identifier (juce::String::fromUTF8 (a[0])), juce::String::fromUTF8 (a[1]));
            }

            open.push_back ({ std::move (element), {} });
        }

        void end()
        {
            if (refused || open.empty())
                return;

            flushText();

            auto closing = std::move (open.back());
            open.pop_back();

            // Prepending does not walk the child list, and going backwards restores the order: c,
            // b and a prepended in turn leave a, b, c.
            for (auto child = closing.children.rbegin(); child != closing.children.rend(); ++child)
                closing.element->prependChildElement (child->release());

            if (open.empty())
                root = std::move (closing.element);
            else
                open.back().children.push_back (std::move (closing.element));
        }

        void text (const XML_Char* data, int length)
        {
            if (refused || open.empty() || length <= 0)
                return;

            // expat may split one run of text over several calls, for example around an escaped
            // character; gathering the pieces gives one text element.
            pendingText.append (data, (size_t) length);
        }

        void flushText()
        {
            if (pendingText.empty())
            {
                // An empty CDATA section sets the flag without adding text; left set, it would
                // make the next blank run be kept.
                pendingIsCdata = false;
                return;
            }

            // Blank runs between tags are dropped unless a CDATA section was part of the run. Text
            // around the section joins the same run and is kept with it.
            const bool keep = pendingIsCdata
                || std::any_of (pendingText.begin(), pendingText.end(),
                                [] (char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n'; });

            if (keep && ! open.empty() && countElement())
                open.back().children.emplace_back (juce::XmlElement::createTextElement (
                    juce::String::fromUTF8 (pendingText.data(), (int) pendingText.size())));

            pendingText.clear();
            pendingIsCdata = false;
        }

        XML_Parser parser;
        // Held by reference, so the limits must outlive the builder.
        const XmlReadLimits& limits;
        std::vector<OpenElement> open;
        std::unique_ptr<juce::XmlElement> root;
        std::string pendingText;
        bool pendingIsCdata = false;
        int elements = 0;
        bool refused = false;
    };

    struct ParserDeleter
    {
        void operator() (XML_ParserStruct* p) const noexcept { XML_ParserFree (p); }
    };

    std::unique_ptr<juce::XmlElement> parseWithEncoding (const char* bytes, size_t size, const char* encoding,
                                                         const XmlReadLimits& limits)
    {
        std::unique_ptr<XML_ParserStruct, ParserDeleter> parser (XML_ParserCreate (encoding));
        if (parser == nullptr)
            return nullptr;

        TreeBuilder builder (parser.get(), limits);
        XML_SetUserData (parser.get(), &builder);
        XML_SetElementHandler (parser.get(), TreeBuilder::onStart, TreeBuilder::onEnd);
        XML_SetCharacterDataHandler (parser.get(), TreeBuilder::onText);
        XML_SetStartCdataSectionHandler (parser.get(), TreeBuilder::onStartCdata);
        XML_SetStartDoctypeDeclHandler (parser.get(), TreeBuilder::onDoctype);
        XML_SetEntityDeclHandler (parser.get(), TreeBuilder::onEntityDeclaration);
        XML_SetParamEntityParsing (parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);

        // One call with the whole input: expat's deferred re-parsing of a token split across
        // calls would cost the square of the token's length.
        if (XML_Parse (parser.get(), bytes, (int) size, XML_TRUE) != XML_STATUS_OK || builder.wasRefused())
            return nullptr;

        // XML_TRUE marked the input as final, so an unclosed element has already failed above and
        // the root is complete.
        return builder.takeRoot();
    }
}

std::unique_ptr<juce::XmlElement> parseXmlDocument (const void* data, size_t size, const XmlReadLimits& limits)
{
    // The int bound is needed because expat takes the length as an int.
    if (data == nullptr || size == 0 || size > limits.maximumBytes || size > (size_t) std::numeric_limits<int>::max())
        return nullptr;

    auto* bytes = static_cast<const char*> (data);
    const auto* unsignedBytes = static_cast<const unsigned char*> (data);

    // Tested before the cut at the first zero byte: UTF-16 holds zeros in ordinary characters, so
    // a "<" stored as 3c 00 would end the input after one byte.
    const bool utf16 = size >= 2 && ((unsignedBytes[0] == 0xff && unsignedBytes[1] == 0xfe)
                                     || (unsignedBytes[0] == 0xfe && unsignedBytes[1] == 0xff));

    // The encoding handed to expat overrides the declaration's: files that say UTF-8 but hold
    // Latin-1 bytes are what older writers left behind.
    if (utf16)
        return parseWithEncoding (bytes, size, "UTF-16", limits);

    size = (size_t) (std::find (bytes, bytes + size, '\0') - bytes);
    if (size == 0)
        return nullptr;

    // A single invalid sequence switches the whole document to Latin-1: e9 followed by a plain
    // letter is not UTF-8, and is then read as é.
    return parseWithEncoding (bytes, size, isValidUtf8 (unsignedBytes, size) ? "UTF-8" : "ISO-8859-1", limits);
}

// The bytes are UTF-8 whatever encoding a declaration in the text names, and the forced encoding
// overrides that declaration. An empty text gives null.
std::unique_ptr<juce::XmlElement> parseXmlDocument (const juce::String& text, const XmlReadLimits& limits)
{
    const auto* utf8 = text.toRawUTF8();
    return parseXmlDocument (utf8, text.getNumBytesAsUTF8(), limits);
}

} // namespace vantle
