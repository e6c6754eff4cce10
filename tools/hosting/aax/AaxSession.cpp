/*
 * Drives one plug-in instance through a table of C functions. The constructor creates the instance
 * and copies the description into pluginInfo, and the other methods pass the instance back to the
 * table. Check isValid first, since most calls hand the instance on unchecked, then prepare before
 * process. Events reach the plug-in as three-byte MIDI packets.
 */
#include "hosting/aax/AaxSession.h"

#include <algorithm>
#include <array>

namespace mivex::hosting
{

AaxSession::AaxSession (const AAXStandInPlugin& p) : plugin (p), instance (p.create())
{
    // The description belongs to the table, not the instance, so the info is filled in even when
    // create returned null.
    const auto& d = *plugin.description;
    pluginInfo.format = "AAX";
    pluginInfo.name = d.name != nullptr ? d.name : "";
    pluginInfo.vendor = d.manufacturerName != nullptr ? d.manufacturerName : "";
    // One byte for each part, the highest first: 0x010203 reads "1.2.3". Bits above the lowest 24
    // are dropped.
    pluginInfo.version = std::to_string ((d.versionCode >> 16) & 0xff) + "." + std::to_string ((d.versionCode >> 8) & 0xff)
                         + "." + std::to_string (d.versionCode & 0xff);
    pluginInfo.id = fourCharacterCode (d.productId);
    pluginInfo.category = d.category != nullptr ? d.category : "";
    pluginInfo.acceptsMidi = d.acceptsMidi != 0;
    pluginInfo.producesMidi = d.producesMidi != 0;
    pluginInfo.isInstrument = d.acceptsMidi != 0;

    // The widest stem counts: stems of 1, 2 and 6 channels give 6 outputs, and no stems leave 0.
    for (uint32_t i = 0; i < d.numStems; ++i)
        pluginInfo.numOutputs = std::max (pluginInfo.numOutputs, (int) d.stems[i].channels);
}

AaxSession::~AaxSession()
{
    if (instance != nullptr)
        plugin.destroy (instance);
}

int AaxSession::parameterCount() const              { return plugin.parameterCount (instance); }
float AaxSession::getParameter (int i) const         { return plugin.getParameter (instance, i); }
void AaxSession::setParameter (int i, float v)       { plugin.setParameter (instance, i, v); }

std::string AaxSession::parameterId (int index) const
{
    // Zero-filled, so the result is an empty string when the plug-in writes nothing.
    std::array<char, 128> text {};
    plugin.parameterId (instance, index, text.data(), (uint32_t) text.size());
    return text.data();
}

// The stand-in names its parameters by their stable IDs only.
std::string AaxSession::parameterName (int index) const { return parameterId (index); }

bool AaxSession::prepare (double sampleRate, int maxBlockSize, std::string& error)
{
    return prepare (sampleRate, maxBlockSize, 2, error);
}

bool AaxSession::prepare (double sampleRate, int maxBlockSize, uint32_t outputChannels, std::string& error)
{
    // The null check comes first, so the table is not called without an instance. Any result other
    // than 1 counts as a refusal.
    if (instance == nullptr || plugin.prepare (instance, sampleRate, maxBlockSize, outputChannels) != 1)
    {
        error = "the plug-in refused " + std::to_string (outputChannels) + " channels at " + std::to_string (sampleRate)
                + " Hz in blocks of " + std::to_string (maxBlockSize);
        return false;
    }
    return true;
}

// The call carries no channel count, so block.outputs must hold as many channels as prepare asked
// for.
void AaxSession::process (const ProcessBlock& block)
{
    std::vector<AAXStandInMidiPacket> packets;
    packets.reserve (block.events.size());
    for (const auto& e : block.events)
    {
        // The offset becomes unsigned, so sampleInBlock must not be negative: -1 would turn into
        // 4294967295.
        AAXStandInMidiPacket packet { (uint32_t) e.sampleInBlock, 3, {} };
        e.toMidiBytes (packet.data);
        packets.push_back (packet);
    }

    // The plug-in's MIDI output is declared but stays empty: nothing to collect.
    plugin.process (instance, block.outputs, block.numFrames, packets.data(), (uint32_t) packets.size(),
                    nullptr, 0, nullptr, 0);
}

std::vector<uint8_t> AaxSession::saveState()
{
    // The size is asked for first and the buffer filled second. An empty result stands both for a
    // plug-in without state and for one that failed to write it.
    std::vector<uint8_t> state (plugin.getStateSize (instance));
    if (state.empty() || plugin.getState (instance, state.data(), (uint32_t) state.size()) != 1)
        state.clear();
    return state;
}

bool AaxSession::loadState (const std::vector<uint8_t>& state, std::string& error)
{
    if (plugin.setState (instance, state.data(), (uint32_t) state.size()) != 1)
    {
        error = "the plug-in refused the state";
        return false;
    }
    return true;
}

} // namespace mivex::hosting
