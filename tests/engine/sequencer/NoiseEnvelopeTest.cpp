/*
 * Tests an attack and decay envelope that next() advances by one sample and onStep() steers once
 * per sequencer step. The first tests check how settings become a curve exponent and sample
 * counts, the next ones the values of each phase, and the last ones the changes of state. A
 * trigger starts the attack, which leads to a hold or straight to the decay, and the decay ends in
 * idle. State, position and hold flag are public, so the rule table sets them directly instead of
 * playing up to them.
 */
#include "engine/sequencer/NoiseEnvelope.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mivex
{
namespace
{
    NoiseEnvelope makeEnvelope (double rate, float attackMs, float decayMs, float shape, bool legato = false)
    {
        NoiseEnvelope e;
        e.prepare (rate);
        e.setTimes (attackMs, decayMs);
        e.setShape (shape);
        e.legato = legato;
        return e;
    }
}

TEST (NoiseEnvelope, ShapeGivesTheCurveExponent)
{
    struct Row { float shape; float curve; };
    // Two straight lines meet at shape 0.5: 0.05 + 1.9 * shape below and 1 + 14 * (shape - 0.5)
    // above, so 0.25 gives 0.525 and 0.75 gives 4.5. The last two rows show that shapes outside 0
    // to 1 are clamped.
    const Row rows[] { { 0.0f, 0.05f }, { 0.25f, 0.525f }, { 0.5f, 1.0f }, { 0.75f, 4.5f }, { 1.0f, 8.0f },
                       { -1.0f, 0.05f }, { 2.0f, 8.0f } };

    for (const auto& row : rows)
    {
        NoiseEnvelope e;
        e.setShape (row.shape);
        EXPECT_FLOAT_EQ (e.curve, row.curve) << row.shape;
    }
}

TEST (NoiseEnvelope, LengthsAreTruncatedSampleCounts)
{
    struct Row { double rate; float attackMs, decayMs; int attack, decay; };
    // In the third row 0.03 ms is 1.323 samples and 0.05 ms is 2.205, which become 1 and 2. A time
    // of zero gives a length of zero.
    const Row rows[] { { 48000.0, 10.0f, 100.0f, 480, 4800 }, { 44100.0, 10.0f, 100.0f, 441, 4410 },
                       { 44100.0, 0.03f, 0.05f, 1, 2 }, { 96000.0, 0.0f, 500.0f, 0, 48000 } };

    for (const auto& row : rows)
    {
        auto e = makeEnvelope (row.rate, row.attackMs, row.decayMs, 0.5f);
        EXPECT_EQ (e.attackLength, row.attack);
        EXPECT_EQ (e.decayLength, row.decay);
    }
}

TEST (NoiseEnvelope, AttackAndDecayFollowThePowerCurve)
{
    const float shapes[] { 0.0f, 0.2f, 0.5f, 0.8f, 1.0f };

    for (float shape : shapes)
    {
        auto e = makeEnvelope (48000.0, 1.0f, 2.0f, shape);  // 48 and 96 samples
        // The exponent is worked out here from the shape, independently of the envelope's own
        // field: 0.2 gives 0.43 and 0.8 gives 5.2.
        const double curve = shape < 0.5f ? 0.05 + 1.9 * shape : 1.0 + 14.0 * (shape - 0.5);
        const int attack = 48, decay = 96;

        e.trigger (false);

        // The curve would give (47/48)^curve for the last attack sample, so the loop stops one
        // short and that sample is checked on its own. The decay is treated in the same way.
        for (int j = 0; j < attack - 1; ++j)
            ASSERT_NEAR (e.next(), std::pow ((double) j / attack, curve), 2e-6) << "attack " << j << " shape " << shape;

        ASSERT_EQ (e.next(), 1.0f);  // the last attack sample is exactly full level
        // The state changes within the call that returns the last attack sample, not at the start
        // of the following one.
        EXPECT_EQ (e.state, NoiseEnvelope::decaying);

        // The first decay sample is 1 - 0 = 1, so full level is heard twice in a row.
        for (int j = 0; j < decay - 1; ++j)
            ASSERT_NEAR (e.next(), 1.0 - std::pow ((double) j / decay, curve), 2e-6) << "decay " << j << " shape " << shape;

        ASSERT_EQ (e.next(), 0.0f);  // and the last decay sample exactly silent
        EXPECT_EQ (e.state, NoiseEnvelope::idle);
        EXPECT_EQ (e.next(), 0.0f);
    }
}

TEST (NoiseEnvelope, ZeroTimesJumpAtOnce)
{
    auto e = makeEnvelope (48000.0, 0.0f, 0.0f, 0.5f);

    e.trigger (false);
    EXPECT_EQ (e.next(), 1.0f);  // attack 0: full level on the first sample, then decay
    EXPECT_EQ (e.state, NoiseEnvelope::decaying);
    EXPECT_EQ (e.next(), 0.0f);  // decay 0: silent at once
    EXPECT_EQ (e.state, NoiseEnvelope::idle);

    // With legato and the hold flag both set, even a zero-length attack ends in the hold, and the
    // zero decay then waits for the release.
    auto held = makeEnvelope (48000.0, 0.0f, 0.0f, 0.5f, true);
    held.trigger (true);
    EXPECT_EQ (held.next(), 1.0f);
    EXPECT_EQ (held.state, NoiseEnvelope::holding);
    held.release();
    EXPECT_EQ (held.next(), 0.0f);
}

TEST (NoiseEnvelope, ReleaseDuringTheAttackDecaysFromFullLevel)
{
    auto e = makeEnvelope (48000.0, 10.0f, 1.0f, 0.5f);
    e.trigger (false);

    for (int i = 0; i < 100; ++i)
        e.next();
    // The attack lasts 480 samples and shape 0.5 is linear, so this call returns 100/480, about
    // 0.21. The decay after the release nevertheless starts from 1.
    ASSERT_LT (e.next(), 0.5f);

    e.release();
    EXPECT_EQ (e.state, NoiseEnvelope::decaying);
    EXPECT_EQ (e.next(), 1.0f);
    EXPECT_NEAR (e.next(), 1.0 - 1.0 / 48.0, 1e-6);

    // A decaying or idle envelope ignores a release.
    const int position = e.position;
    e.release();
    EXPECT_EQ (e.position, position);
}

TEST (NoiseEnvelope, HoldNeedsLegatoAndANextNoiseStep)
{
    struct Row { bool legato; bool holdFlag; int stateAfterAttack; };
    const Row rows[] { { true, true, NoiseEnvelope::holding }, { true, false, NoiseEnvelope::decaying },
                       { false, true, NoiseEnvelope::decaying }, { false, false, NoiseEnvelope::decaying } };

    for (const auto& row : rows)
    {
        // 0.1 ms is 4.8 samples, truncated to 4, so the four calls below end exactly on the last
        // attack sample.
        auto e = makeEnvelope (48000.0, 0.1f, 1.0f, 0.5f, row.legato);
        e.trigger (row.holdFlag);
        for (int i = 0; i < 4; ++i)
            e.next();
        EXPECT_EQ (e.state, row.stateAfterAttack) << row.legato << row.holdFlag;
    }
}

TEST (NoiseEnvelope, StepRuleTable)
{
    constexpr int idle = NoiseEnvelope::idle, attacking = NoiseEnvelope::attacking,
                  decaying = NoiseEnvelope::decaying, holding = NoiseEnvelope::holding;
    // Any value but 0 would do: it lets a row tell a phase that was started again, at position 0,
    // from one left alone.
    constexpr int untouched = 7; // the position the envelope stood at before the step

    struct Row
    {
        bool legato, prev, cur, next, special;
        int stateBefore;
        int stateAfter;
        bool holdAfter;
        int positionAfter;
    };

    // A step with noise starts an attack unless legato joins it to a step before that had noise
    // too, and special overrides that joining. Such a start sets hold when legato is on and the
    // next step has noise. A step without noise sends an attack or a hold into the decay but
    // leaves a decaying or idle envelope alone.
    const Row rows[] {
        // legato prev   cur    next   special  before     after      hold   position
        { true,  false, false, false, false,   idle,      idle,      false, untouched },
        { true,  false, true,  true,  false,   idle,      attacking, true,  0 },
        { true,  false, true,  false, false,   idle,      attacking, false, 0 },
        { false, false, true,  true,  false,   idle,      attacking, false, 0 },
        { true,  true,  false, false, false,   attacking, decaying,  false, 0 },
        { true,  true,  false, false, false,   holding,   decaying,  false, 0 },
        { true,  true,  false, false, false,   decaying,  decaying,  false, untouched },
        { true,  true,  false, true,  false,   idle,      idle,      false, untouched },
        { true,  true,  true,  true,  false,   holding,   holding,   false, untouched },
        { true,  true,  true,  false, false,   attacking, attacking, false, untouched },
        { false, true,  true,  true,  false,   attacking, attacking, false, 0 },
        { false, true,  true,  true,  false,   decaying,  attacking, false, 0 },
        { true,  true,  true,  true,  true,    holding,   attacking, true,  0 },  // a cycle end restarts the run, still held
        { true,  false, true,  true,  true,    idle,      attacking, true,  0 },
        { true,  true,  true,  false, true,    holding,   attacking, false, 0 },  // ... unless the run ends here
        { false, true,  true,  true,  true,    attacking, attacking, false, 0 },
        { true,  true,  false, true,  true,    holding,   decaying,  false, 0 },
        { true,  false, false, true,  true,    idle,      idle,      false, untouched },
    };

    for (const auto& row : rows)
    {
        NoiseEnvelope e;
        e.legato = row.legato;
        e.state = row.stateBefore;
        e.position = untouched;
        // Starts false, so a true in the hold column can come from this step alone.
        e.hold = false;

        e.onStep (row.prev, row.cur, row.next, row.special);

        EXPECT_EQ (e.state, row.stateAfter) << "row " << (&row - rows);
        EXPECT_EQ (e.hold, row.holdAfter) << "row " << (&row - rows);
        EXPECT_EQ (e.position, row.positionAfter) << "row " << (&row - rows);
    }
}

TEST (NoiseEnvelope, LegatoRunIsOneNote)
{
    // Noise on two successive steps and off on the third: one attack, hold, decay from the third.
    auto e = makeEnvelope (48000.0, 1.0f, 1.0f, 0.5f, true);
    // Longer than the 48-sample attack, so the hold is reached within the first step.
    const int stepLength = 200;

    e.onStep (false, true, true, false);
    for (int i = 0; i < stepLength; ++i)
        e.next();
    EXPECT_EQ (e.state, NoiseEnvelope::holding);

    // The next step has no noise, yet this one is still held at full level to its end: the release
    // comes with the silent step, not with the news of it.
    e.onStep (true, true, false, false);
    for (int i = 0; i < stepLength; ++i)
        ASSERT_EQ (e.next(), 1.0f);

    e.onStep (true, false, false, false);
    EXPECT_EQ (e.next(), 1.0f);
    EXPECT_LT (e.next(), 1.0f);
}

} // namespace mivex
