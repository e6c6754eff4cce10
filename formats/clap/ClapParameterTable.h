#pragma once

#include "formats/clap/ClapInterface.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

namespace mivex::clap
{

/** The CLAP id of a parameter, derived from its ID text alone so that it stays the same
    across versions and parameter orders: FNV-1a (32 bits) of the UTF-8 text, top bit cleared
    (hosts that keep ids in signed integers see them positive; never CLAP_INVALID_ID). */
clap_id parameterIdFor (const juce::String& parameterId) noexcept;

/** The processor's parameters as the host sees them.

    Continuous parameters travel as their normalised value (0..1). Switches and choices are
    stepped: their value is the index of the state or choice (0 .. steps - 1), as CLAP hosts
    expect of stepped parameters. Built once on the main thread; read-only afterwards, so
    every thread may use it. */
class ClapParameterTable
{
public:
    struct Entry
    {
        juce::RangedAudioParameter* parameter = nullptr; // owned by the processor
        clap_id id = CLAP_INVALID_ID;
        uint32_t index = 0;                              // position in the processor's list
        bool stepped = false;
        int stepCount = 0;                               // stepped: number of values
        double maxValue = 1.0;                           // stepped: highest index (at least 1)
    };

    explicit ClapParameterTable (juce::AudioProcessor& processor);

    uint32_t size() const noexcept { return (uint32_t) entries.size(); }
    const Entry* entryAt (uint32_t index) const noexcept;

    /** Any thread, no allocation: the entry of an id, or null. */
    const Entry* find (clap_id id) const noexcept;

    /** The same, taking the host's cookie first when it is one of ours. */
    const Entry* find (clap_id id, const void* cookie) const noexcept;

    /** The parameter's current value in the host's units. */
    static double currentValue (const Entry& entry) noexcept;
    static double toClapValue (const Entry& entry, float normalised) noexcept;
    static float toNormalised (const Entry& entry, double clapValue) noexcept;

    void fillInfo (const Entry& entry, clap_param_info_t& info) const;

    /** The parameter's text for a value in the host's units, cut to fit the buffer. */
    static bool valueToText (const Entry& entry, double clapValue, char* buffer, uint32_t capacity);

    /** The value in the host's units that a text stands for. */
    static double textToValue (const Entry& entry, const char* text);

private:
    std::vector<Entry> entries;
    std::vector<std::pair<clap_id, uint32_t>> byId; // sorted by id
};

} // namespace mivex::clap
