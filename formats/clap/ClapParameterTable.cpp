/*
 * Builds a fixed list of entries from the processor's parameters, with a sorted id index beside
 * it, and converts between normalised values and the host's units. A host request arrives as an
 * id, perhaps with a cookie; find resolves it to an entry, which the conversion and text functions
 * then take. The cookie is the address of an element of entries, so that vector must not grow or
 * be reordered after the constructor.
 */
#include "formats/clap/ClapParameterTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace mivex::clap
{

clap_id parameterIdFor (const juce::String& parameterId) noexcept
{
    uint32_t hash = 2166136261u;

    for (auto* p = parameterId.toRawUTF8(); *p != 0; ++p)
    {
        // The cast matters for text beyond ASCII: where char is signed, such a byte would be
        // sign-extended and flip the upper bits of the hash, giving another id.
        hash ^= (uint8_t) *p;
        hash *= 16777619u;
    }

    return hash & 0x7fffffffu;
}

ClapParameterTable::ClapParameterTable (juce::AudioProcessor& processor)
{
    const auto& parameters = processor.getParameters();
    entries.reserve ((size_t) parameters.size());

    for (auto* parameter : parameters)
    {
        // Parameters of other types are left out. After such a gap entry.index, the place in the
        // processor's list, is higher than the place in this table.
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr)
            continue;

        Entry entry;
        entry.parameter = ranged;
        entry.id = parameterIdFor (ranged->getParameterID());
        entry.index = (uint32_t) parameter->getParameterIndex();
        entry.stepped = parameter->isDiscrete();

        if (entry.stepped)
        {
            entry.stepCount = juce::jmax (1, parameter->getNumSteps());
            // A single choice still gets a range of one: hosts divide by max - min.
            entry.maxValue = (double) juce::jmax (1, entry.stepCount - 1);
        }

        entries.push_back (entry);
    }

    byId.reserve (entries.size());
    for (uint32_t i = 0; i < (uint32_t) entries.size(); ++i)
        byId.emplace_back (entries[i].id, i);

    std::sort (byId.begin(), byId.end());

    // Two ID texts with one hash would make one of them unreachable.
    jassert (std::adjacent_find (byId.begin(), byId.end(),
                                 [] (const auto& a, const auto& b) { return a.first == b.first; }) == byId.end());
}

const ClapParameterTable::Entry* ClapParameterTable::entryAt (uint32_t index) const noexcept
{
    return index < entries.size() ? &entries[index] : nullptr;
}

const ClapParameterTable::Entry* ClapParameterTable::find (clap_id id) const noexcept
{
    // Pairs sort by id and then by position, so a key with position 0 lands on the first pair of
    // that id, or on the next higher id when there is none.
    const auto found = std::lower_bound (byId.begin(), byId.end(), std::make_pair (id, 0u));
    return found != byId.end() && found->first == id ? &entries[found->second] : nullptr;
}

const ClapParameterTable::Entry* ClapParameterTable::find (clap_id id, const void* cookie) const noexcept
{
    // The cookie is only trusted when it points at one of our entries with the same id.
    if (cookie != nullptr && ! entries.empty())
    {
        // The cookie is compared as a number and not dereferenced. An address below the array
        // wraps to a huge offset and fails the size test; one inside an entry leaves a remainder.
        const auto offset = (uintptr_t) cookie - (uintptr_t) entries.data();

        if (offset % sizeof (Entry) == 0 && offset / sizeof (Entry) < entries.size())
        {
            const auto& entry = entries[offset / sizeof (Entry)];
            if (entry.id == id)
                return &entry;
        }
    }

    return find (id);
}

double ClapParameterTable::currentValue (const Entry& entry) noexcept
{
    return toClapValue (entry, entry.parameter->getValue());
}

double ClapParameterTable::toClapValue (const Entry& entry, float normalised) noexcept
{
    const double v = juce::jlimit (0.0, 1.0, (double) normalised);

    if (! entry.stepped)
        return v;

    // Rounding absorbs float error: with 4 choices, index 1 is stored as about 0.3333, and times 3
    // that gives nearly 1, which rounds to 1.
    return std::round (v * (double) (entry.stepCount - 1));
}

float ClapParameterTable::toNormalised (const Entry& entry, double clapValue) noexcept
{
    // NaN would pass through the limits below, as it compares false with everything. Infinity also
    // becomes 0 here, not the maximum.
    if (! std::isfinite (clapValue))
        clapValue = 0.0;

    if (! entry.stepped)
        return (float) juce::jlimit (0.0, 1.0, clapValue);

    // A single choice advertises the range 0 to 1, so a host may send 1; this also avoids dividing
    // by zero below.
    if (entry.stepCount <= 1)
        return 0.0f;

    // Stepped values are whole numbers; hosts cut fractions towards zero.
    const double index = juce::jlimit (0.0, (double) (entry.stepCount - 1), std::trunc (clapValue));
    // Example with 5 choices: 2.9 is cut to 2 and gives 0.5, which toClapValue turns back into 2.
    return (float) (index / (double) (entry.stepCount - 1));
}

void ClapParameterTable::fillInfo (const Entry& entry, clap_param_info_t& info) const
{
    // Clearing first lets the flags be added with |= and leaves the module path empty.
    std::memset (&info, 0, sizeof (info));

    info.id = entry.id;
    info.cookie = const_cast<Entry*> (&entry);

    if (entry.parameter->isAutomatable())
        info.flags |= CLAP_PARAM_IS_AUTOMATABLE;

    if (entry.stepped)
        info.flags |= CLAP_PARAM_IS_STEPPED;

    // The first limit counts characters, the second bytes including the terminator; accented
    // letters take more than one byte, so both are needed.
    entry.parameter->getName (CLAP_NAME_SIZE - 1).copyToUTF8 (info.name, CLAP_NAME_SIZE);

    info.min_value = 0.0;
    info.max_value = entry.stepped ? entry.maxValue : 1.0;
    info.default_value = toClapValue (entry, entry.parameter->getDefaultValue());
}

bool ClapParameterTable::valueToText (const Entry& entry, double clapValue, char* buffer, uint32_t capacity)
{
    if (buffer == nullptr || capacity == 0)
        return false;

    const auto text = entry.parameter->getText (toNormalised (entry, clapValue), (int) capacity - 1);
    text.copyToUTF8 (buffer, capacity);
    return true;
}

double ClapParameterTable::textToValue (const Entry& entry, const char* text)
{
    return toClapValue (entry, entry.parameter->getValueForText (juce::String::fromUTF8 (text)));
}

} // namespace mivex::clap
