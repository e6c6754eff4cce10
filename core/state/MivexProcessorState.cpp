/*
 * Converts the processor's parameters and patterns to XML and back, for host sessions, preset
 * files and the clipboard. createStateXml and applyStateXml are the two halves and have to agree
 * on the tag, the attribute names and the pattern layout. The host path wraps them with the preset
 * path and the parameter locks. Incoming documents are treated as possibly damaged: indexes are
 * checked, values are limited to 0..1, and lane text is read step by step into the atomic table.
 */
#include "core/MivexProcessor.h"

#include "core/vantle/XmlFiles.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace mivex
{
namespace
{
    const char* const stateVersion = "1.0.0";

    /** Reads a lane's text as the whole number at the start of each piece: the text split at
        single spaces, empty pieces dropped, piece s into step s. The text pieces are walked
        character by character and the walk stops after the last step, so a lane of megabytes
        costs no more than one of 16 pieces. */
    class LaneStepReader
    {
    public:
        // The reader writes straight into the caller's array through a reference, so the array
        // must outlive it.
        explicit LaneStepReader (std::atomic<uint8_t> (&laneSteps)[SequencerPatternTable::numSteps]) : steps (laneSteps) {}

        bool wantsMore() const noexcept { return step < SequencerPatternTable::numSteps; }

        void read (const juce::String& text) noexcept
        {
            for (auto p = text.getCharPointer(); ! p.isEmpty() && wantsMore(); ++p)
                take (*p);
        }

        // The last piece may have no space after it, so it is stored here. If the text did end in
        // a space, the phase is none and nothing is added.
        void finish() noexcept { endPiece(); }

    private:
        // The states of reading one piece the way parseLeadingInt does: leading white space, an
        // optional minus, digits; anything else ends the number.
        enum class Phase { none, space, sign, digits, done };

        void take (juce::juce_wchar c) noexcept
        {
            if (c == ' ')
            {
                endPiece();
                return;
            }

            // Leaving none marks the piece as non-empty, so even a piece without digits takes up a
            // step, which is then off.
            if (phase == Phase::none)
                phase = Phase::space;

            // Only the plain space separates pieces. A tab or line break before the number is
            // skipped as leading white space.
            if (phase == Phase::space && juce::CharacterFunctions::isWhitespace (c))
                return;

            if (phase == Phase::space && c == '-')
            {
                phase = Phase::sign;
                return;
            }

            if ((phase == Phase::space || phase == Phase::sign || phase == Phase::digits) && c >= '0' && c <= '9')
            {
                phase = Phase::digits;
                // Only zero or non-zero matters, so no number is built up and a long run of digits
                // cannot overflow. "0010" is on and "-0" is off.
                nonZero = nonZero || c != '0';
                return;
            }

            // Later digits no longer count: "0x1" reads as 0 and is off, while "2x" reads as 2 and
            // is on.
            phase = Phase::done;
        }

        // Stores the current piece, if there is one, and resets for the next. With "1 0  1" the
        // first space stores 1 in step 0, the second stores 0 in step 1, the third finds no piece,
        // and finish stores 1 in step 2. Steps after the last piece keep their old values.
        void endPiece() noexcept
        {
            if (phase != Phase::none && wantsMore())
                steps[step++].store (nonZero ? 1 : 0, std::memory_order_relaxed);

            phase = Phase::none;
            nonZero = false;
        }

        std::atomic<uint8_t> (&steps)[SequencerPatternTable::numSteps];
        int step = 0;
        Phase phase = Phase::none;
        bool nonZero = false;
    };

    void readLaneSteps (const juce::XmlElement& lane, std::atomic<uint8_t> (&steps)[SequencerPatternTable::numSteps])
    {
        // One reader serves all text pieces of the lane, so a number split between two
        // neighbouring text elements is still read as one.
        LaneStepReader reader (steps);

        // The lane's text pieces in document order (what getAllSubText would join), without
        // joining them first.
        std::vector<const juce::XmlElement*> pending { &lane };

        // An explicit stack replaces recursion, so deeply nested elements do not use up the call
        // stack here.
        while (! pending.empty() && reader.wantsMore())
        {
            const auto* element = pending.back();
            pending.pop_back();

            if (element->isTextElement())
            {
                reader.read (element->getText());
                continue;
            }

            const auto first = pending.size();
            for (auto* child : element->getChildIterator())
                pending.push_back (child);
            // The stack is popped from the back. Children A, B, C are therefore stored as C, B, A,
            // so that A is read first.
            std::reverse (pending.begin() + (std::ptrdiff_t) first, pending.end());
        }

        reader.finish();
    }
}

juce::String MivexProcessor::stateTag() const
{
    return settings.productName + "_SETTINGS";
}

std::unique_ptr<juce::XmlElement> MivexProcessor::createStateXml()
{
    auto root = std::make_unique<juce::XmlElement> (stateTag());

    for (auto* parameter : getParameters())
    {
        // applyStateXml builds the attribute name in the same way; changing one without the other
        // loses the saved values.
        const auto name = parameter->getName (50).removeCharacters (" ");

        // A choice is saved as its text, so it is found by name and not by its position in the
        // list. Other parameters are saved as their normalised value.
        if (auto* choice = dynamic_cast<VantleParameterChoice*> (parameter))
            root->setAttribute (name, choice->getChoiceText (choice->getIndex()));
        else
            root->setAttribute (name, (double) parameter->getValue());
    }

    writePatternsToXml (*root);
    root->setAttribute ("Version", stateVersion);
    return root;
}

void MivexProcessor::writePatternsToXml (juce::XmlElement& root)
{
    auto* patterns = root.createNewChildElement ("Patterns");

    for (int p = 0; p < SequencerPatternTable::numPatterns; ++p)
    {
        auto* pattern = patterns->createNewChildElement ("Pattern");
        pattern->setAttribute ("index", p);

        for (int lane = 0; lane < SequencerPatternTable::numLanes; ++lane)
        {
            auto* laneElement = pattern->createNewChildElement ("Lane");
            laneElement->setAttribute ("index", lane);

            juce::String text;
            // Steps on, off, on give "1 0 1 ", which LaneStepReader splits at the spaces again.
            for (int s = 0; s < SequencerPatternTable::numSteps; ++s)
                text << (patternTable.steps[p][lane][s] != 0 ? "1 " : "0 ");

            laneElement->addTextElement (text);
        }
    }
}

void MivexProcessor::readPatternsFromXml (const juce::XmlElement* root)
{
    if (root == nullptr)
        return;

    const juce::XmlElement* patterns = nullptr;
    // Only the first Patterns element counts. A document without one leaves the pattern table as
    // it is.
    for (auto* child : root->getChildIterator())
        if (child->getTagName().equalsIgnoreCase ("Patterns"))
        {
            patterns = child;
            break;
        }

    if (patterns == nullptr)
        return;

    for (auto* pattern : patterns->getChildIterator())
    {
        if (! pattern->getTagName().equalsIgnoreCase ("Pattern"))
            continue;

        const int p = vantle::readIntAttribute (*pattern, "index", 0);
        // The index comes from the document and selects an array row, so anything outside the
        // table is skipped. If an index appears twice, the later element overwrites the steps it
        // supplies.
        if (! juce::isPositiveAndBelow (p, SequencerPatternTable::numPatterns))
            continue;

        for (auto* lane : pattern->getChildIterator())
        {
            if (! lane->getTagName().equalsIgnoreCase ("Lane"))
                continue;

            const int l = vantle::readIntAttribute (*lane, "index", 0);
            if (! juce::isPositiveAndBelow (l, SequencerPatternTable::numLanes))
                continue;

            readLaneSteps (*lane, patternTable.steps[p][l]);
        }
    }
}

// Applies a document whose tag matches this product and ignores others, including null. The
// asPreset flag protects Bypass and locked parameters; source decides whether the host is
// notified.
void MivexProcessor::applyStateXml (const juce::XmlElement* element, bool asPreset, StateSource source)
{
    if (element == nullptr || ! element->getTagName().equalsIgnoreCase (stateTag()))
        return;

    // Patterns are read whatever asPreset says, because the locks cover parameters only.
    readPatternsFromXml (element);

    for (auto* parameter : getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr)
            continue;

        const auto name = parameter->getName (50);
        const auto id = name.removeCharacters (" ");

        // The lock list holds names with their spaces, while attributes have none: "Some Name" is
        // looked up in the locks, "SomeName" in the document.
        if (asPreset && (id == "Bypass" || lockedParameterNames.contains (name)))
            continue;

        double x = 0.0;

        if (dynamic_cast<VantleParameterChoice*> (parameter) != nullptr)
            x = parameter->getValueForText (element->getStringAttribute (id));
        else
            x = element->hasAttribute (id) ? element->getDoubleAttribute (id) : (double) parameter->getDefaultValue();

        // This has to come before the clamp, which would let NaN through and turn an infinity into
        // 0 or 1 instead of the default.
        if (! std::isfinite (x))
            x = parameter->getDefaultValue();

        // Every value we write lies in 0..1; anything else is damage, and the smoothers follow the
        // normalised value, so 5.0 on a mix would be five times the signal.
        x = juce::jlimit (0.0, 1.0, x);

        // setValue still raises parametersChanged through the parameter's own change callback.
        if (source == StateSource::host)
        {
            // These values came from the host, so they are set without gestures or a notification
            // back to it.
            ranged->setValue ((float) x);
            continue;
        }

        // The gesture pair lets the host see each change as one complete edit.
        ranged->beginChangeGesture();
        ranged->setValueNotifyingHost ((float) x);
        ranged->endChangeGesture();
    }

    // The next applyParameters recomputes the pulse start position.
    pulseStartUpdateRequested.store (true);
    parametersChanged.exchange (true);
}

void MivexProcessor::getStateInformation (juce::MemoryBlock& destination)
{
    auto xml = createStateXml();
    // The preset path and the locks are added for the host only, so preset files and clipboard
    // text do not carry them.
    xml->setAttribute ("Preset", presetPath);
    xml->setAttribute ("ParameterLock", lockedParameterText);
    copyXmlToBinary (*xml, destination);
}

void MivexProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    loadHostState (data, sizeInBytes);
}

// Returns true only if the data parsed and carried this product's tag. The preset path and locks
// are replaced as soon as it parses, before the tag is compared.
bool MivexProcessor::loadHostState (const void* data, int sizeInBytes)
{
    // Read like getXmlFromBinary, but with the guarded reader: host state is outside input.
    const auto xml = vantle::parseXmlFromBinary (data, sizeInBytes);
    if (xml == nullptr)
        return false;

    presetPath = xml->getStringAttribute ("Preset");

    lockedParameterText = xml->getStringAttribute ("ParameterLock");
    // Clearing first makes the new locks replace the old ones. "A|B" gives the two names A and B,
    // and empty text gives no locks.
    lockedParameterNames.clear();
    if (lockedParameterText.isNotEmpty())
        lockedParameterNames.addTokens (lockedParameterText, "|", {});

    if (! xml->getTagName().equalsIgnoreCase (stateTag()))
        return false;

    // The state is not applied as a preset, so locked parameters and Bypass take the saved values
    // too.
    applyStateXml (xml.get(), false, StateSource::host);
    return true;
}

} // namespace mivex
