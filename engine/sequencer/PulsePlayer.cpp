#include "engine/sequencer/PulsePlayer.h"

#include "engine/ControlUnits.h"

#include <algorithm>
#include <cmath>

namespace mivex
{
namespace
{
    constexpr float floatPi = 3.14159265358979323846f;
    constexpr double doublePi = 3.14159265358979323846;

    // Indices up to this one belong to the attack of every sample and never count as its end.
    constexpr int firstCountedIndex = 52;
    constexpr int zerosThatEndASample = 16;

    // Played until a bank arrives; stores nothing.
    const PulseSampleSlots silentSlots { PulseSampleSlots::Silent {} };

    float blendSamples (const PulseSampleSlots& slots, PulsePlayer::Blend b, int index) noexcept
    {
        return (1.0f - b.weight) * slots.samples[b.slot][index] + b.weight * slots.samples[b.slot + 1][index];
    }
}

PulsePlayer::PulsePlayer() noexcept
    : slots (&silentSlots)
{
}

void PulsePlayer::setSlots (const PulseSampleSlots* newSlots) noexcept
{
    // Sequentially consistent: the bank loader frees a replaced set only when no reader that could
    // still find it through this pointer is in (PulseBankLoader::ReadScope).
    slots.store (newSlots != nullptr ? newSlots : &silentSlots);
    startNeedsUpdate = true;
}

PulsePlayer::Blend PulsePlayer::blendFor (float crossfadePosition) noexcept
{
    const float x = 7.0f * std::clamp (crossfadePosition, 0.0f, 1.0f);
    const int a = std::min ((int) std::floor (x), numSlots - 2);
    const float f = std::clamp (x - (float) a, 0.0f, 1.0f);
    return { a, (1.0f - std::cos (floatPi * f)) * 0.5f };
}

float PulsePlayer::readBlended (float position, int index) const noexcept
{
    return blendSamples (getSlots(), blendFor (position), std::clamp (index, 0, slotLength - 1));
}

void PulsePlayer::setFadeTimes (float fadeOutMs, float endFadeMs) noexcept
{
    fadeOutTimeMs = fadeOutMs;
    endFadeTimeMs = endFadeMs;
}

void PulsePlayer::prepare (double sampleRate) noexcept
{
    fadeOutLength = std::max (1, (int) std::lround (fadeOutTimeMs * sampleRate * 0.001));
    endFadeLength = std::max (1, (int) std::lround (endFadeTimeMs * sampleRate * 0.001));

    // The gain falls by 60 dB over the fade-out time; a time of 0 stops at once.
    fadeOutFactor = (float) std::pow (0.001, 1.0 / (std::max (fadeOutTimeMs * 0.001, 0.000001) * sampleRate));

    // The slots are read at their own rate whatever the output rate, so a sample keeps its pitch.
    rateRatio = sampleRate > 0.0 ? PulseSampleSlots::slotSampleRate / sampleRate : 1.0;
    updateIncrement();

    stop();
    rewind();
}

void PulsePlayer::setCrossfadePosition (float position) noexcept
{
    crossfadePosition = position;
    blend = blendFor (position);
}

void PulsePlayer::setPitch (float semitones) noexcept
{
    pitch = std::clamp (semitones, -ControlUnits::pitchRangeSemitones, ControlUnits::pitchRangeSemitones);
    pitchRatio = std::pow (2.0, pitch / 12.0);
    updateIncrement();
}

void PulsePlayer::updateIncrement() noexcept
{
    increment = pitchRatio * rateRatio;

    // The end fade lasts its time in output samples at every pitch and rate: the slot samples
    // that the player passes in that time.
    endFadeSpan = (double) endFadeLength * increment;
}

double PulsePlayer::findEffectiveLength() const noexcept
{
    // The weights are computed once; the walk then costs two reads per index.
    const auto b = blend;
    const auto& samples = getSlots();
    int zeros = 0;

    for (int index = firstCountedIndex; index < slotLength; index += 2)
        if (blendSamples (samples, b, index) == 0.0f && ++zeros == zerosThatEndASample)
            return index;

    return slotLength;
}

void PulsePlayer::updateStart (double newStartSetting) noexcept
{
    startSetting = newStartSetting;
    effectiveLength = findEffectiveLength();
    startPosition = effectiveLength * startSetting;
    startNeedsUpdate = false;
}

void PulsePlayer::start() noexcept
{
    readPosition = startPosition;
    playing = true;
    gain = 1.0f;
    fadeCountdown = 0;
}

void PulsePlayer::beginFadeOut() noexcept
{
    if (playing && fadeCountdown == 0)
        fadeCountdown = fadeOutLength;
}

void PulsePlayer::stop() noexcept
{
    playing = false;
    gain = 0.0f;
    fadeCountdown = 0;
}

float PulsePlayer::next() noexcept
{
    if (! playing)
        return 0.0f;

    // A start at the very end (Pulse Start 1.0 on a full-length sample) has nothing left to read.
    if (readPosition >= (double) slotLength)
    {
        stop();
        return 0.0f;
    }

    const auto& samples = getSlots();
    const int i = (int) readPosition;
    const float a = blendSamples (samples, blend, i);
    const float b = blendSamples (samples, blend, std::min (i + 1, slotLength - 1));
    float s = a + (b - a) * (float) (readPosition - i);

    // A half-cosine to zero over the last output samples, so a sample cut by the slot end does not click.
    const double remaining = (double) slotLength - readPosition;
    if (remaining > 0.0 && endFadeSpan > remaining)
        s *= (float) (1.0 - (1.0 - std::cos ((1.0 - remaining / endFadeSpan) * doublePi)) * 0.5);

    readPosition += increment;

    const float out = gain * s;

    if (fadeCountdown > 0)
    {
        gain *= fadeOutFactor;

        if (--fadeCountdown == 0 || gain < 0.0001f)
            stop();
    }

    if (readPosition >= (double) slotLength)
        stop();

    return out;
}

} // namespace mivex
