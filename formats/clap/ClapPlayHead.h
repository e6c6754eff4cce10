#pragma once

#include "formats/clap/ClapInterface.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace mivex::clap
{

/** The host's CLAP transport as the processor's play head.

    The adapter hands it the block's transport, any transport event inside the block, and the
    start of each piece of the block that it renders; the position it reports is the
    transport's advanced to the start of that piece. Owned by the audio thread: everything
    here is written and read inside the process call. */
class ClapPlayHead : public juce::AudioPlayHead
{
public:
    void setSampleRate (double newSampleRate) noexcept;

    /** The block's own transport (null when the host has none), valid from sample 0. */
    void beginBlock (const clap_event_transport_t* blockTransport) noexcept;

    /** A transport event that takes over from the given sample of the block. */
    void takeTransport (const clap_event_transport_t& event, uint32_t sampleInBlock) noexcept;

    /** The processor's next call starts at this sample of the block. */
    void setRenderStart (uint32_t sampleInBlock) noexcept { renderStart = sampleInBlock; }

    juce::Optional<PositionInfo> getPosition() const override;

private:
    clap_event_transport_t transport {};
    bool hasTransport = false;
    uint32_t transportStart = 0; // sample of the block that the transport describes
    uint32_t renderStart = 0;
    double sampleRate = 44100.0;
};

} // namespace mivex::clap
