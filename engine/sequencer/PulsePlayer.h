#pragma once

#include "engine/sequencer/PulseSampleSlots.h"

#include <atomic>

namespace mivex
{

/** The pulse lane's sample player: a blend of two neighbouring slots out of eight, read from a start
    point at a pitch, faded out when a step without pulse comes and faded to zero before the slot end.

    Audio thread, except the editor's waveform view, which only calls readBlended.
*/
class PulsePlayer
{
public:
    static constexpr int slotLength = PulseSampleSlots::slotLength;
    static constexpr int numSlots = PulseSampleSlots::numSlots;

    /** The raised-cosine blend of one crossfade position: slot a and slot a + 1 at weight w. */
    struct Blend
    {
        int slot = 0;
        float weight = 0.0f;
    };

    PulsePlayer() noexcept;

    /** The samples to play; null means silence. The slots must outlive their use here. */
    void setSlots (const PulseSampleSlots* newSlots) noexcept;
    const PulseSampleSlots& getSlots() const noexcept { return *slots.load (std::memory_order_acquire); }

    static Blend blendFor (float crossfadePosition) noexcept;

    /** The blended sample at index (clamped into the slot); the editor's waveform view calls it too. */
    float readBlended (float crossfadePosition, int index) const noexcept;

    /** Fade times in milliseconds: 6 and 3 with the pulse fade-out setting on, 0 and 0 off. */
    void setFadeTimes (float fadeOutMs, float endFadeMs) noexcept;

    /** Derives the fade lengths and factor for the rate, stops the pulse and rewinds it. */
    void prepare (double sampleRate) noexcept;

    /** The position of the blend that the player reads; the cached weights follow it. */
    void setCrossfadePosition (float position) noexcept;
    float getCrossfadePosition() const noexcept { return crossfadePosition; }

    void setPitch (float semitones) noexcept;

    /** Effective length: the even index above 50 at which the 16th exact zero of the blended sample
        lies, or the slot length when there are fewer. */
    double findEffectiveLength() const noexcept;

    /** Recomputes the effective length and the start position for a start setting (0..1). */
    void updateStart (double newStartSetting) noexcept;

    void start() noexcept;         // a pulse step
    void beginFadeOut() noexcept;  // a step without pulse
    void stop() noexcept;          // silent at once, keeps the read position
    void rewind() noexcept { readPosition = startPosition; }

    /** The next sample, before the volume and the high-pass. */
    float next() noexcept;

    bool isPlaying() const noexcept    { return playing; }
    bool isFading() const noexcept     { return fadeCountdown > 0; }
    float getGain() const noexcept     { return gain; }
    double getReadPosition() const noexcept { return readPosition; }
    double getStartPosition() const noexcept { return startPosition; }
    double getEffectiveLength() const noexcept { return effectiveLength; }
    double getStartSetting() const noexcept { return startSetting; }
    float getPitch() const noexcept { return pitch; }
    double getPitchRatio() const noexcept { return pitchRatio; }
    double getReadIncrement() const noexcept { return increment; }
    int getFadeOutLength() const noexcept { return fadeOutLength; }
    int getEndFadeLength() const noexcept { return endFadeLength; }   // output samples
    float getFadeOutFactor() const noexcept { return fadeOutFactor; }

    /** Set when anything that changes the blended sample or its length changes. */
    bool startNeedsUpdate = true;

private:
    void updateIncrement() noexcept;

    std::atomic<const PulseSampleSlots*> slots;  // written by the audio thread, read by the editor too

    double effectiveLength = 0.0;
    double startPosition = 0.0;
    double startSetting = 0.0;
    double readPosition = 0.0;

    float pitch = 0.0f;
    double pitchRatio = 1.0;
    double rateRatio = 1.0;          // the slots' rate over the output rate
    double increment = 1.0;          // read-position step per output sample: pitch ratio x rate ratio

    float crossfadePosition = 0.0f;
    Blend blend;

    bool playing = false;
    float gain = 0.0f;

    float fadeOutTimeMs = 6.0f;
    float endFadeTimeMs = 3.0f;
    int fadeOutLength = 256;
    int endFadeLength = 128;         // output samples
    double endFadeSpan = 128.0;      // slot samples read over the end fade: its length x the increment
    float fadeOutFactor = 0.999f;
    int fadeCountdown = 0;
};

} // namespace mivex
