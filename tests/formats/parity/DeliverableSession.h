#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mivex::test
{

/** A short MIDI message at a sample offset of a block. */
struct MidiEvent
{
    int offset;
    uint8_t bytes[3];
};

/** One plug-in instance driven only through a deliverable's own entry point and calls,
    the way a host of that format drives it. Parameters are addressed by their index in the
    host's list and by normalised values (0..1). */
class DeliverableSession
{
public:
    virtual ~DeliverableSession() = default;

    virtual bool prepare (double sampleRate, int blockSize) = 0;
    virtual int parameterCount() = 0;
    virtual float getParameter (int index) = 0;
    virtual void setParameter (int index, float normalisedValue) = 0;

    /** Renders one stereo block of numSamples (at most the prepared size). */
    virtual void process (const std::vector<MidiEvent>& midi, float* left, float* right, int numSamples) = 0;

    virtual std::vector<uint8_t> saveState() = 0;
    virtual bool loadState (const std::vector<uint8_t>& state) = 0;
};

/** Opens a deliverable's library (loaded once per process) and makes instances of it. */
class Deliverable
{
public:
    virtual ~Deliverable() = default;
    virtual std::string name() const = 0;
    virtual std::unique_ptr<DeliverableSession> createSession() = 0;
};

std::unique_ptr<Deliverable> openVst2 (const std::string& path);
std::unique_ptr<Deliverable> openClap (const std::string& path);
std::unique_ptr<Deliverable> openAax (const std::string& path);

} // namespace mivex::test
