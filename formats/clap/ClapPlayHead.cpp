/*
 * Answers JUCE's position queries from the host's latest transport, moved on to the sample where
 * rendering starts. beginBlock takes the transport for the block and resets both offsets;
 * takeTransport replaces it when an event arrives within the block. getPosition changes nothing
 * and works out the distance from transportStart to renderStart on each call.
 */
#include "formats/clap/ClapPlayHead.h"

#include <cmath>

namespace mivex::clap
{

void ClapPlayHead::setSampleRate (double newSampleRate) noexcept
{
    // The rate is a divisor in getPosition, so zero, negative and NaN values all fall back to the
    // default.
    sampleRate = newSampleRate > 0.0 ? newSampleRate : 44100.0;
}

void ClapPlayHead::beginBlock (const clap_event_transport_t* blockTransport) noexcept
{
    // A null transport leaves the old copy in place but marks it unusable, until takeTransport or
    // a later block supplies a new one.
    hasTransport = blockTransport != nullptr;
    if (hasTransport)
        transport = *blockTransport;

    transportStart = 0;
    renderStart = 0;
}

void ClapPlayHead::takeTransport (const clap_event_transport_t& event, uint32_t sampleInBlock) noexcept
{
    transport = event;
    hasTransport = true;
    transportStart = sampleInBlock;
}

juce::Optional<juce::AudioPlayHead::PositionInfo> ClapPlayHead::getPosition() const
{
    if (! hasTransport)
        return {};

    const auto flags = transport.flags;
    const bool playing = (flags & CLAP_TRANSPORT_IS_PLAYING) != 0;

    // A stopped transport stands still; a playing one has moved on since the sample it describes.
    const double elapsedSamples = playing && renderStart > transportStart ? (double) (renderStart - transportStart) : 0.0;
    const double elapsedSeconds = elapsedSamples / sampleRate;

    PositionInfo info;
    info.setIsPlaying (playing);
    info.setIsRecording ((flags & CLAP_TRANSPORT_IS_RECORDING) != 0);
    info.setIsLooping ((flags & CLAP_TRANSPORT_IS_LOOP_ACTIVE) != 0);

    double elapsedBeats = 0.0;

    if ((flags & CLAP_TRANSPORT_HAS_TEMPO) != 0)
    {
        // The tempo ramps by tempo_inc per sample; the beats covered use the mean tempo.
        const double tempoNow = transport.tempo + transport.tempo_inc * elapsedSamples;
        info.setBpm (tempoNow);
        // Example: a ramp from 110 to 130 over one second has a mean of 120, so 2 beats pass.
        // Without a tempo elapsedBeats stays 0 and the beat position is the host's own.
        elapsedBeats = elapsedSeconds * 0.5 * (transport.tempo + tempoNow) / 60.0;
    }

    if ((flags & CLAP_TRANSPORT_HAS_SECONDS_TIMELINE) != 0)
    {
        // Song positions are fixed-point integers; converting before the division keeps the
        // fraction.
        const double seconds = (double) transport.song_pos_seconds / (double) CLAP_SECTIME_FACTOR + elapsedSeconds;
        info.setTimeInSeconds (seconds);
        info.setTimeInSamples ((int64_t) std::llround (seconds * sampleRate));
    }

    if ((flags & CLAP_TRANSPORT_HAS_BEATS_TIMELINE) != 0)
    {
        const double beats = (double) transport.song_pos_beats / (double) CLAP_BEATTIME_FACTOR + elapsedBeats;
        info.setPpqPosition (beats);

        double barStart = (double) transport.bar_start / (double) CLAP_BEATTIME_FACTOR;
        int64_t barNumber = transport.bar_number;

        if ((flags & CLAP_TRANSPORT_HAS_TIME_SIGNATURE) != 0 && transport.tsig_num > 0 && transport.tsig_denom > 0)
        {
            // Bars crossed since the described sample move the bar start on.
            const double barLength = 4.0 * transport.tsig_num / transport.tsig_denom;
            // Example in 4/4: with the bar start at 8 and beats at 12.5, one bar is crossed, so
            // the start becomes 12 and the number rises by one. Lengths are in quarter notes, so a
            // 6/8 bar is 3 long.
            if (beats >= barStart + barLength)
            {
                const double barsCrossed = std::floor ((beats - barStart) / barLength);
                barStart += barsCrossed * barLength;
                barNumber += (int64_t) barsCrossed;
            }
        }

        info.setPpqPositionOfLastBarStart (barStart);
        info.setBarCount (barNumber);

        // Loop points are given in beats, so they are reported only along with a beats timeline.
        if ((flags & CLAP_TRANSPORT_IS_LOOP_ACTIVE) != 0)
            info.setLoopPoints (LoopPoints { (double) transport.loop_start_beats / (double) CLAP_BEATTIME_FACTOR,
                                             (double) transport.loop_end_beats / (double) CLAP_BEATTIME_FACTOR });
    }

    if ((flags & CLAP_TRANSPORT_HAS_TIME_SIGNATURE) != 0)
        info.setTimeSignature (TimeSignature { (int) transport.tsig_num, (int) transport.tsig_denom });

    // Fields whose flags were missing stay unset, so a reader can tell unknown from zero.
    return info;
}

} // namespace mivex::clap
