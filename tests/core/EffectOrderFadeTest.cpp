#include "core/EffectOrderFade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace mivex
{
namespace
{
    using E = EffectSlot;
    const EffectOrder reversed { E::spring, E::phaser, E::octaveFilter, E::echo };

    constexpr double rate = 48000.0;
    const int fadeLength = (int) std::lround (EffectOrderFade::fadeSeconds * rate);

    /** Stand-in effects whose order matters: each scales its input by its dry gain and adds a
        fixed "wet" of its own, and remembers what it was given and in which order it ran. */
    struct AffineEffects
    {
        float dry[4] { 0.9f, 0.5f, 1.2f, 0.8f };
        float wet[4] { 0.3f, -0.2f, 0.1f, 0.25f };
        std::vector<E> calls;
        std::vector<float> inputs[4];

        void operator() (E effect, float* l, float* r, int n)
        {
            const auto k = (size_t) effect;
            calls.push_back (effect);
            for (int i = 0; i < n; ++i)
            {
                inputs[k].push_back (l[i]);
                l[i] = dry[k] * l[i] + wet[k];
                r[i] = dry[k] * r[i] + wet[k];
            }
        }

        float dryPath() const { return dry[0] * dry[1] * dry[2] * dry[3]; }

        /** The settled output for a constant input in an order. */
        float through (const EffectOrder& order, float x) const
        {
            for (auto effect : order)
                x = dry[(size_t) effect] * x + wet[(size_t) effect];
            return x;
        }
    };

    /** A constant input through the fade, one block of the given size for each order given (the
        order wanted in that block). Returns the left channel. */
    std::vector<float> render (EffectOrderFade& fade, AffineEffects& effects, const std::vector<EffectOrder>& orders,
                               int blockSize, float x = 0.5f)
    {
        std::vector<float> out;
        for (const auto& order : orders)
        {
            std::vector<float> l ((size_t) blockSize, x), r ((size_t) blockSize, x);
            fade.process (order, l.data(), r.data(), blockSize, effects, [&effects] { return effects.dryPath(); });
            out.insert (out.end(), l.begin(), l.end());
        }
        return out;
    }

    /** Where the output first moves by more than a raised cosine can between two samples (pi / 2
        of its span per fade length, for spans from the old order's level down to the dry paths'
        and up to the new one's), starting from the old order's level; -1 for nowhere. */
    long firstStep (const std::vector<float>& out, const AffineEffects& effects, const EffectOrder& from, const EffectOrder& to)
    {
        const float before = effects.through (from, 0.5f), after = effects.through (to, 0.5f);
        const float kept = effects.dryPath() * 0.5f;
        const float largestStep = 1.6f * std::max (std::abs (before - kept), std::abs (after - kept)) / (float) fadeLength;

        float previous = before;
        for (size_t i = 0; i < out.size(); ++i)
        {
            if (std::abs (out[i] - previous) > largestStep)
                return (long) i;
            previous = out[i];
        }
        return -1;
    }

    EffectOrderFade prepared (int maximumBlockSize = 256)
    {
        EffectOrderFade fade;
        fade.prepare (rate, maximumBlockSize);
        fade.jumpTo (defaultEffectOrder);
        return fade;
    }
}

TEST (EffectOrderFade, AnOrderThatStaysRunsStraight)
{
    auto fade = prepared();
    AffineEffects effects;
    const auto out = render (fade, effects, { defaultEffectOrder, defaultEffectOrder }, 100);

    EXPECT_EQ (effects.calls, (std::vector<E> { E::echo, E::octaveFilter, E::phaser, E::spring,
                                                E::echo, E::octaveFilter, E::phaser, E::spring }));
    for (float y : out)
        ASSERT_EQ (y, effects.through (defaultEffectOrder, 0.5f));
}

TEST (EffectOrderFade, TheOrderChangesWhereEveryEffectHearsSilence)
{
    auto fade = prepared();
    AffineEffects effects;
    const auto out = render (fade, effects, std::vector<EffectOrder> (4, reversed), 256);

    const float after = effects.through (reversed, 0.5f);
    const float kept = effects.dryPath() * 0.5f;

    // Down over the fade in the old order to the input through the dry paths, then up in the new.
    EXPECT_NEAR (out[(size_t) fadeLength - 1], kept, 1e-6f);
    EXPECT_EQ (fade.getSoundingOrder(), reversed);
    EXPECT_FALSE (fade.isFading());
    for (size_t i = 2 * (size_t) fadeLength; i < out.size(); ++i)
        ASSERT_NEAR (out[i], after, 1e-6f) << i;

    // No step anywhere.
    EXPECT_EQ (firstStep (out, effects, defaultEffectOrder, reversed), -1);

    // Each effect's input falls to silence before the change and rises from it after.
    for (const auto& inputs : effects.inputs)
    {
        ASSERT_GT (inputs.size(), (size_t) fadeLength);
        EXPECT_NEAR (inputs[(size_t) fadeLength - 1], 0.0f, 1e-6f);
        EXPECT_LT (std::abs (inputs[(size_t) fadeLength]), 0.01f);
    }
}

TEST (EffectOrderFade, TheDryPathStaysWholeThroughTheFade)
{
    // Effects without a wet part sound alike in every order: the fade leaves them untouched.
    auto fade = prepared();
    AffineEffects effects;
    for (auto& w : effects.wet)
        w = 0.0f;

    const auto out = render (fade, effects, std::vector<EffectOrder> (3, reversed), 256);
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_NEAR (out[i], effects.dryPath() * 0.5f, 1e-6f) << i;
}

TEST (EffectOrderFade, AnOrderTakenBackTurnsRoundWithoutAStep)
{
    // Back to the first order halfway up into the new one: down again from where it stands.
    auto fade = prepared (fadeLength + fadeLength / 2);
    AffineEffects effects;
    const auto out = render (fade, effects, { reversed, defaultEffectOrder, defaultEffectOrder, defaultEffectOrder, defaultEffectOrder },
                             fadeLength + fadeLength / 2);

    EXPECT_EQ (firstStep (out, effects, defaultEffectOrder, reversed), -1);

    EXPECT_EQ (fade.getSoundingOrder(), defaultEffectOrder);
    EXPECT_NEAR (out.back(), effects.through (defaultEffectOrder, 0.5f), 1e-6f);
}

TEST (EffectOrderFade, AnyBlockLengthGivesTheSameFade)
{
    std::vector<float> whole;
    {
        auto fade = prepared (4096);
        AffineEffects effects;
        whole = render (fade, effects, { reversed }, 4 * fadeLength);
    }

    // Host blocks of every length, some longer than the fade's scratch buffer.
    for (int blockSize : { 1, 7, 64, fadeLength - 1, fadeLength + 1, 300, 700 })
    {
        auto fade = prepared (256);
        AffineEffects effects;
        const auto out = render (fade, effects, std::vector<EffectOrder> ((size_t) (4 * fadeLength / blockSize + 1), reversed), blockSize);

        for (size_t i = 0; i < whole.size(); ++i)
            ASSERT_NEAR (out[i], whole[i], 1e-6f) << "blocks of " << blockSize << ", sample " << i;
    }
}

TEST (EffectOrderFade, UnpreparedItChangesAtOnce)
{
    EffectOrderFade fade;
    AffineEffects effects;
    const auto out = render (fade, effects, { reversed }, 16);

    EXPECT_EQ (fade.getSoundingOrder(), reversed);
    for (float y : out)
        ASSERT_EQ (y, effects.through (reversed, 0.5f));
}

} // namespace mivex
