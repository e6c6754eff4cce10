#pragma once

#include "core/EffectSlot.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>

namespace mivex
{

/** Takes the effects from one order to a new one without a click. Both orders cannot run side by
    side (each effect has one memory), so the order changes where nothing depends on it: over a
    few milliseconds every effect's input and the chain's output fade out in the old order, while
    the part of the output that is the input through every effect's dry path (the same in any
    order) is kept; at silence the order changes and everything fades back in, in the new order.
    No effect ever hears its input jump, so none keeps a jump in its memory for later either.
    An order that stays runs straight, with no copy.

    Audio thread; prepare (which allocates) runs while no audio does.
*/
class EffectOrderFade
{
public:
    static constexpr double fadeSeconds = 0.003;   // each way

    void prepare (double sampleRate, int maximumBlockSize)
    {
        fadeLength = std::max (1, (int) std::lround (fadeSeconds * sampleRate));
        level = fadeLength;
        scratch.setSize (numScratchChannels, std::max (1, maximumBlockSize), false, false, true);
    }

    /** No audio running: the order changes at once. */
    void jumpTo (const EffectOrder& order) noexcept
    {
        sounding = wanted = order;
        level = fadeLength;
    }

    /** The order the effects run in now: the last one until its fade-out has ended. */
    const EffectOrder& getSoundingOrder() const noexcept { return sounding; }
    bool isFading() const noexcept { return level < fadeLength || sounding != wanted; }

    /** Renders a block in place, heading for the wanted order. runEffect (effect, left, right,
        count) runs one effect; dryPathGain() is the share of their input that the effects pass
        straight through at the moment (the product of their dry gains). */
    template <typename RunEffect, typename DryPathGain>
    void process (const EffectOrder& newWanted, float* left, float* right, int numSamples,
                  RunEffect&& runEffect, DryPathGain&& dryPathGain) noexcept
    {
        wanted = newWanted;

        if (scratch.getNumSamples() == 0)   // not prepared: nothing to fade with
            jumpTo (wanted);

        for (int done = 0; done < numSamples;)
        {
            if (sounding != wanted && level == 0)
                sounding = wanted;

            float* const l = left + done;
            float* const r = right + done;

            if (! isFading())
            {
                for (const auto effect : sounding)
                    runEffect (effect, l, r, numSamples - done);
                return;
            }

            // Down while the order is not the wanted one, then up again.
            const int direction = sounding != wanted ? -1 : +1;
            const int count = std::min ({ numSamples - done, scratch.getNumSamples(), direction < 0 ? level : fadeLength - level });
            fadeStretch (l, r, count, direction, runEffect, dryPathGain());
            done += count;
        }
    }

private:
    template <typename RunEffect>
    void fadeStretch (float* l, float* r, int count, int direction, RunEffect& runEffect, float through) noexcept
    {
        float* const inL = scratch.getWritePointer (0);
        float* const inR = scratch.getWritePointer (1);
        float* const gain = scratch.getWritePointer (2);
        std::copy (l, l + count, inL);
        std::copy (r, r + count, inR);

        // A raised cosine: no corner where the fade starts, ends or turns.
        const double angle = juce::MathConstants<double>::pi / (double) fadeLength;
        for (int i = 0; i < count; ++i)
        {
            level += direction;
            gain[i] = (float) (0.5 - 0.5 * std::cos (angle * (double) level));
        }

        for (const auto effect : sounding)
        {
            juce::FloatVectorOperations::multiply (l, gain, count);
            juce::FloatVectorOperations::multiply (r, gain, count);
            runEffect (effect, l, r, count);
        }

        // The dry path has passed a gain before each effect and passes one more here; what it
        // lost comes straight from the input, so that it stays whole through the fade.
        for (int i = 0; i < count; ++i)
        {
            const float g = gain[i];
            const float g2 = g * g;
            const float kept = (1.0f - g2 * g2 * g) * through;
            l[i] = g * l[i] + kept * inL[i];
            r[i] = g * r[i] + kept * inR[i];
        }
    }

    static constexpr int numScratchChannels = 3;   // the input, left and right, and the fade's gains

    EffectOrder sounding = defaultEffectOrder;
    EffectOrder wanted = defaultEffectOrder;
    int fadeLength = 132;
    int level = 132;                    // steps of the fade; fadeLength while the order stays
    juce::AudioBuffer<float> scratch;
};

} // namespace mivex
