/*
 * Holds the parts of hosting that do not depend on the format. Events are built here and turned
 * into the MIDI bytes that the MIDI-based formats send. Parameter lookups rest on the virtual
 * parameterCount and parameterName, so a format's session supplies only those two. Notices gather
 * in the session until takeNotices hands them over.
 */
#include "hosting/PluginSession.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace mivex::hosting
{
namespace
{
    std::string withoutSpaces (std::string text)
    {
        // std::remove only shifts the kept characters forward; erase then cuts off the leftover
        // tail.
        text.erase (std::remove (text.begin(), text.end(), ' '), text.end());
        return text;
    }

    bool equalIgnoringCase (const std::string& a, const std::string& b)
    {
        // The sizes are compared first because std::equal reads as many characters of b as a has.
        return a.size() == b.size()
            && std::equal (a.begin(), a.end(), b.begin(), [] (char x, char y)
                           { return std::tolower ((unsigned char) x) == std::tolower ((unsigned char) y); });
    }
}

HostEvent HostEvent::note (int sampleInBlock, int key, float velocity, bool on, int channel)
{
    HostEvent e;
    e.sampleInBlock = sampleInBlock;
    e.key = key;
    e.velocity = velocity;
    e.on = on;
    e.channel = channel;
    return e;
}

HostEvent HostEvent::midiMessage (int sampleInBlock, uint8_t status, uint8_t data1, uint8_t data2)
{
    HostEvent e;
    e.sampleInBlock = sampleInBlock;
    e.isMidi = true;
    e.midi[0] = status;
    e.midi[1] = data1;
    e.midi[2] = data2;
    return e;
}

void HostEvent::toMidiBytes (uint8_t bytes[3]) const noexcept
{
    if (isMidi)
    {
        std::copy (midi, midi + 3, bytes);
        return;
    }

    // Rounded to nearest, halves to even, as JUCE's MIDI messages round a float velocity.
    const auto velocityByte = std::clamp ((int) std::lrint (velocity * 127.0f), 0, 127);
    // A note-on for key 60 at velocity 0.5 on channel 2 becomes 0x92, 60, 64. The masks keep data
    // bytes below 0x80 and stop a large channel from spilling into the status bits.
    bytes[0] = (uint8_t) ((on ? 0x90 : 0x80) | (channel & 0x0f));
    bytes[1] = (uint8_t) (key & 0x7f);
    bytes[2] = (uint8_t) velocityByte;
}

std::string fourCharacterCode (int32_t code)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        // The mask drops the sign bits that shifting a negative code brings in. As an example,
        // 0x41420043 reads "AB?C".
        const auto c = (char) ((code >> shift) & 0xff);
        text += c >= 32 && c < 127 ? c : '?';
    }
    return text;
}

std::string PluginInfo::describe() const
{
    return name + " by " + vendor + ", version " + version + " (" + format + ")" + (id.empty() ? "" : ", id " + id);
}

// Only the plug-in's names lose their spaces, not idText: "filtercutoff" finds "Filter Cutoff",
// but "filter cutoff" does not. When two names match, the lower index wins.
int PluginSession::findParameter (const std::string& idText) const
{
    for (int i = 0; i < parameterCount(); ++i)
        if (equalIgnoringCase (withoutSpaces (parameterName (i)), idText))
            return i;
    return -1;
}

std::vector<std::string> PluginSession::parameterIds() const
{
    std::vector<std::string> ids;
    for (int i = 0; i < parameterCount(); ++i)
        ids.push_back (withoutSpaces (parameterName (i)));
    return ids;
}

std::vector<std::string> PluginSession::takeNotices()
{
    auto taken = std::move (notices);
    // A moved-from vector has no guaranteed contents, so clear makes sure that the next call
    // starts empty.
    notices.clear();
    return taken;
}

} // namespace mivex::hosting
