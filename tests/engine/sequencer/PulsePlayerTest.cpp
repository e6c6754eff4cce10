/*
 * Tests a player that reads a one-shot sound from a bank of slots, blends two neighbouring slots
 * and advances by an amount set by pitch and output rate. The slots are filled with constants,
 * alternating values or a sine without zeros, so that each output can be worked out by hand.
 * Playback tests call updateStart(), then start(), then next() per output sample; the start is a
 * fraction of an effective length found by scanning the blended slots for zeros. A sound ends
 * either by a requested exponential fade or by a half-cosine fade near the slot's end.
 */
#include "engine/sequencer/PulsePlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace mivex
{
namespace
{
    constexpr int slotLength = PulseSampleSlots::slotLength;
    constexpr double pi = 3.14159265358979323846;

    std::unique_ptr<PulseSampleSlots> makeSlots() { return std::make_unique<PulseSampleSlots>(); }

    // Writes the first length samples and leaves the rest as they were; on a new bank that rest
    // serves as the zero padding.
    void fill (PulseSampleSlots& slots, int slot, int length, float value)
    {
        for (int i = 0; i < length; ++i)
            slots.samples[slot].data()[i] = value;
    }

    // A slot that never holds an exact zero: a sine around 0.5.
    void fillWithoutZeros (PulseSampleSlots& slots, int slot, int length)
    {
        for (int i = 0; i < length; ++i)
            slots.samples[slot].data()[i] = 0.5f + 0.25f * (float) std::sin (0.01 * i);
    }

    struct PreparedPlayer
    {
        explicit PreparedPlayer (const PulseSampleSlots& slots, double rate = 48000.0, bool fades = true)
        {
            player.setSlots (&slots);
            // With fades off both times are 0 ms, which still gives a fade-out length of one
            // sample, as a test below shows.
            player.setFadeTimes (fades ? 6.0f : 0.0f, fades ? 3.0f : 0.0f);
            player.prepare (rate);
        }

        PulsePlayer player;
    };
}

TEST (PulsePlayer, BlendIsARaisedCosineBetweenNeighbouringSlots)
{
    auto slots = makeSlots();
    // Slot k holds the constant k + 1, so an output value tells directly which slots were mixed
    // and how much of each.
    for (int k = 0; k < PulseSampleSlots::numSlots; ++k)
        fill (*slots, k, slotLength, (float) (k + 1));

    PulsePlayer player;
    player.setSlots (slots.get());

    struct Row { float position; };
    const Row rows[] { { 0.0f }, { 1.0f / 14.0f }, { 1.0f / 7.0f }, { 0.25f }, { 0.5f }, { 0.6f }, { 0.9f }, { 1.0f } };

    for (const auto& row : rows)
    {
        const double x = 7.0 * row.position;
        // Capped at 6 so that the upper neighbour stays inside the bank: position 1 gives x = 7, a
        // = 6 and weight 1, which is slot 8.
        const int a = std::min ((int) std::floor (x), 6);
        const double w = (1.0 - std::cos (pi * (x - a))) / 2.0;
        // Position 0.25 gives x = 1.75, a = 1 and w of about 0.854, so 0.146 * 2 + 0.854 * 3 is
        // about 2.854. Position 0.5 falls midway between slots 4 and 5 and gives 4.5.
        const double expected = (1.0 - w) * (a + 1) + w * (a + 2);

        EXPECT_NEAR (player.readBlended (row.position, 1234), expected, 2e-5) << "position " << row.position;
    }
}

TEST (PulsePlayer, BlendEndsPlaySingleSlots)
{
    auto slots = makeSlots();
    for (int k = 0; k < PulseSampleSlots::numSlots; ++k)
        fill (*slots, k, slotLength, (float) (k + 1));

    PulsePlayer player;
    player.setSlots (slots.get());

    EXPECT_EQ (player.readBlended (0.0f, 0), 1.0f);
    EXPECT_EQ (player.readBlended (1.0f, 0), 8.0f);    // slot 8 alone
    EXPECT_EQ (player.readBlended (-3.0f, 0), 1.0f);   // positions are clamped
    EXPECT_EQ (player.readBlended (4.0f, 0), 8.0f);

    // The upper end is the last pair at full weight, not an eighth pair at weight 0, whose
    // neighbour would lie outside the bank.
    const auto end = PulsePlayer::blendFor (1.0f);
    EXPECT_EQ (end.slot, 6);
    EXPECT_EQ (end.weight, 1.0f);
}

TEST (PulsePlayer, EffectiveLengthFindsTheSixteenthZeroAtEvenIndicesAboveFifty)
{
    struct Row
    {
        const char* what;
        int soundingLength;      // samples before the zero padding, -1 for a sample without zeros
        bool zeroAttack;         // the first 51 samples are exact zeros
        bool oddZerosOnly;       // zeros only at odd indices
        double expected;
    };

    // The scan begins at index 52 and the sixteenth zero in a row of even indices lies 30 past the
    // first. An empty bank thus gives 52 + 30 = 82, and padding from 1001 counts from the even
    // index 1002. With fewer than sixteen such zeros the full slot length is used.
    const Row rows[] {
        { "empty bank",                        0,    false, false, 82.0 },
        { "full length, no zeros",            -1,    false, false, 48000.0 },
        { "short file, zero padded (even)",    1000, false, false, 1000.0 + 30.0 },
        { "short file, zero padded (odd)",     1001, false, false, 1002.0 + 30.0 },
        { "zeros in the first 51 samples",    -1,    true,  false, 48000.0 },
        { "zeros at odd indices only",        -1,    false, true,  48000.0 },
    };

    for (const auto& row : rows)
    {
        auto slots = makeSlots();

        if (row.soundingLength < 0)
            fillWithoutZeros (*slots, 0, slotLength);
        else
            fillWithoutZeros (*slots, 0, row.soundingLength);

        // These are indices 0 to 50, just the part that the scan passes over, so a silent
        // beginning does not shorten the sound.
        if (row.zeroAttack)
            fill (*slots, 0, 51, 0.0f);

        if (row.oddZerosOnly)
            for (int i = 1; i < slotLength; i += 2)
                slots->samples[0].data()[i] = 0.0f;

        PulsePlayer player;
        player.setSlots (slots.get());
        player.setCrossfadePosition (0.0f);
        player.updateStart (0.5);

        EXPECT_EQ (player.getEffectiveLength(), row.expected) << row.what;
        // The start is a fraction of the effective length, not of the slot: 1030 * 0.5 = 515.
        EXPECT_EQ (player.getStartPosition(), row.expected * 0.5) << row.what;
        EXPECT_FALSE (player.startNeedsUpdate);
    }
}

TEST (PulsePlayer, EffectiveLengthFollowsTheBlendedSample)
{
    auto slots = makeSlots();
    fillWithoutZeros (*slots, 0, 1000);           // slot 1: short
    fillWithoutZeros (*slots, 1, slotLength);     // slot 2: full length

    PulsePlayer player;
    player.setSlots (slots.get());

    struct Row { float position; double expected; };
    // A zero counts just where the blend itself is zero. Halfway between slots 1 and 2 the second
    // one fills the padding of the first, so the length is full; 2/7 is the empty slot 3 alone and
    // gives 82.
    const Row rows[] { { 0.0f, 1030.0 }, { 1.0f / 14.0f, 48000.0 }, { 1.0f / 7.0f, 48000.0 }, { 2.0f / 7.0f, 82.0 } };

    for (const auto& row : rows)
    {
        player.setCrossfadePosition (row.position);
        EXPECT_EQ (player.findEffectiveLength(), row.expected) << row.position;
    }
}

TEST (PulsePlayer, NewSlotsAskForANewStart)
{
    auto slots = makeSlots();
    PulsePlayer player;
    // Clears the flag first, so that the checks below can tell that setSlots() raised it.
    player.updateStart (0.0);
    ASSERT_FALSE (player.startNeedsUpdate);

    player.setSlots (slots.get());
    EXPECT_TRUE (player.startNeedsUpdate);

    player.updateStart (0.0);
    // A null bank is allowed and reads as zero.
    player.setSlots (nullptr);                    // back to silence
    EXPECT_TRUE (player.startNeedsUpdate);
    EXPECT_EQ (player.readBlended (0.0f, 100), 0.0f);
}

TEST (PulsePlayer, PitchPlusThirtySixAdvancesEightSamplesPerOutputSample)
{
    auto slots = makeSlots();
    fillWithoutZeros (*slots, 0, slotLength);
    PreparedPlayer prepared (*slots);
    auto& player = prepared.player;

    // 36 semitones are three octaves, so the ratio is 2^3 = 8. The output rate equals the slots'
    // own 48 kHz and adds no factor.
    player.setPitch (36.0f);
    EXPECT_EQ (player.getPitchRatio(), 8.0);

    player.updateStart (0.0);
    player.start();

    int sounding = 0;
    // The second condition ends the loop even if the player fails to stop.
    while (player.isPlaying() && sounding < slotLength)
    {
        EXPECT_EQ (player.getReadPosition(), 8.0 * sounding);
        player.next();
        ++sounding;
    }

    EXPECT_EQ (sounding, slotLength / 8);         // 6000 output samples at most
}

TEST (PulsePlayer, PitchIsClampedAndFollowsTheSemitoneLaw)
{
    PulsePlayer player;

    struct Row { float semitones; float pitch; double ratio; };
    // The rows at 50 and -50 are clamped to 36 semitones either way, and the ratio follows the
    // clamped pitch: 8 and 0.125.
    const Row rows[] { { 0.0f, 0.0f, 1.0 }, { 12.0f, 12.0f, 2.0 }, { -12.0f, -12.0f, 0.5 },
                       { -36.0f, -36.0f, 0.125 }, { 50.0f, 36.0f, 8.0 }, { -50.0f, -36.0f, 0.125 },
                       { 7.0f, 7.0f, std::pow (2.0, 7.0 / 12.0) } };

    for (const auto& row : rows)
    {
        player.setPitch (row.semitones);
        EXPECT_EQ (player.getPitch(), row.pitch);
        EXPECT_NEAR (player.getPitchRatio(), row.ratio, 1e-12);
    }
}

TEST (PulsePlayer, LinearInterpolationBetweenSourceSamples)
{
    auto slots = makeSlots();
    for (int i = 0; i < slotLength; ++i)
        slots->samples[0].data()[i] = 1.0f + (float) (i % 2);  // 1, 2, 1, 2, ...

    // No crossfade position is set, so the test also relies on a new player starting with the
    // first slot alone.
    PreparedPlayer prepared (*slots);
    auto& player = prepared.player;
    player.setPitch (-12.0f);                      // half speed: every other output lies halfway
    player.updateStart (0.0);
    player.start();

    // The read positions are 0, 0.5, 1, 1.5 and so on, and each half position gives the mean of 1
    // and 2.
    const float expected[] { 1.0f, 1.5f, 2.0f, 1.5f, 1.0f, 1.5f };
    for (float e : expected)
        EXPECT_FLOAT_EQ (player.next(), e);
}

TEST (PulsePlayer, FadeOutFallsSixtyDecibelsOverSixMilliseconds)
{
    auto slots = makeSlots();
    for (int k = 0; k < PulseSampleSlots::numSlots; ++k)
        fill (*slots, k, slotLength, 1.0f);

    const double rate = 48000.0;
    PreparedPlayer prepared (*slots, rate);
    auto& player = prepared.player;

    // 288 samples at 48 kHz, and 144 for the end fade. The sound is at most 388 samples in when
    // the fade-out is over, so the end fade plays no part here.
    const int length = (int) std::lround (0.006 * rate);
    EXPECT_EQ (player.getFadeOutLength(), length);
    EXPECT_EQ (player.getEndFadeLength(), (int) std::lround (0.003 * rate));

    player.updateStart (0.0);
    player.start();
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ (player.next(), 1.0f);

    player.beginFadeOut();
    ASSERT_TRUE (player.isFading());

    for (int j = 0; j < length; ++j)
    {
        // Starts at 1 for j = 0, passes about 0.0316 at j = 144 and nears 0.001 at the end. The
        // tolerance is relative, or the quiet last samples would hardly be checked.
        const double expected = std::pow (0.001, (double) j / length);
        ASSERT_NEAR (player.next(), expected, expected * 1e-4) << "fade sample " << j;
    }

    EXPECT_FALSE (player.isPlaying());
    EXPECT_EQ (player.next(), 0.0f);

    // A second fade request while fading restarts nothing.
    player.start();
    player.next();
    player.beginFadeOut();
    player.next();
    // One fade step leaves the gain at about 0.976. A restart would give that value again after
    // the next step, whereas a fade that goes on gives about 0.953.
    const float gainAfterOneStep = player.getGain();
    player.beginFadeOut();
    player.next();
    EXPECT_NEAR (player.getGain(), gainAfterOneStep * player.getFadeOutFactor(), 1e-7);
}

TEST (PulsePlayer, WithoutFadesAStepWithoutPulseCutsWithinOneSample)
{
    auto slots = makeSlots();
    fill (*slots, 0, slotLength, 1.0f);
    PreparedPlayer prepared (*slots, 48000.0, false);
    auto& player = prepared.player;

    // The length is at least one even for a time of 0 ms, so a cut still plays one sample, at gain
    // 0.001^0 = 1, before it stops.
    EXPECT_EQ (player.getFadeOutLength(), 1);
    player.updateStart (0.0);
    player.start();
    player.next();

    player.beginFadeOut();
    EXPECT_EQ (player.next(), 1.0f);              // the sample in flight
    EXPECT_FALSE (player.isPlaying());
    EXPECT_EQ (player.next(), 0.0f);
}

TEST (PulsePlayer, EndFadeIsAHalfCosineOverTheLastThreeMilliseconds)
{
    auto slots = makeSlots();
    fill (*slots, 0, slotLength, 1.0f);
    PreparedPlayer prepared (*slots);
    auto& player = prepared.player;

    const double endFade = player.getEndFadeLength();
    // A fraction with a power of two below the line is exact in floating point, so the loop below
    // can follow the player's position without drift. It leaves 187.5 source samples, of which the
    // last 144 are faded.
    player.updateStart (255.0 / 256.0);           // 47812.5, exactly
    ASSERT_EQ (player.getStartPosition(), 47812.5);
    player.start();

    for (double position = 47812.5; position < slotLength; position += 1.0)
    {
        const double remaining = slotLength - position;
        // With 72 samples remaining the fade is halfway and the gain is 0.5.
        const double expected = remaining < endFade ? (1.0 + std::cos ((1.0 - remaining / endFade) * pi)) / 2.0 : 1.0;
        ASSERT_TRUE (player.isPlaying());
        ASSERT_NEAR (player.next(), expected, 1e-6) << "position " << position;
    }

    EXPECT_FALSE (player.isPlaying());

    // A pulse that ran out starts no fade at the next step without pulse.
    player.beginFadeOut();
    EXPECT_FALSE (player.isFading());
}

TEST (PulsePlayer, StartAtTheVeryEndReadsNothingPastTheSlot)
{
    auto slots = makeSlots();
    fillWithoutZeros (*slots, 0, slotLength);
    fill (*slots, 1, slotLength, 100.0f);         // what lies right behind slot 1 in memory

    PreparedPlayer prepared (*slots);
    auto& player = prepared.player;
    player.setCrossfadePosition (0.0f);
    // A fraction of 1 puts the start at index 48000, one past the last sample. The first next()
    // must give silence and end the sound there.
    player.updateStart (1.0);
    ASSERT_EQ (player.getStartPosition(), (double) slotLength);

    player.start();
    EXPECT_EQ (player.next(), 0.0f);
    EXPECT_FALSE (player.isPlaying());
    EXPECT_EQ (player.next(), 0.0f);
}

TEST (PulsePlayer, ANewPulseStepRestartsAtOnce)
{
    auto slots = makeSlots();
    fill (*slots, 0, slotLength, 1.0f);
    PreparedPlayer prepared (*slots);
    auto& player = prepared.player;
    player.updateStart (0.25);

    player.start();
    for (int i = 0; i < 10; ++i)
        player.next();
    player.beginFadeOut();
    for (int i = 0; i < 10; ++i)
        player.next();
    ASSERT_LT (player.getGain(), 1.0f);

    // A start during a fade drops the fade, restores full gain and jumps back to 0.25 * 48000 =
    // 12000. The start position is kept from before, so no new updateStart() is needed.
    player.start();
    EXPECT_EQ (player.getGain(), 1.0f);
    EXPECT_FALSE (player.isFading());
    EXPECT_EQ (player.getReadPosition(), 12000.0);
}

// The slots are read at their own 48 kHz over the output rate, faster or slower by the pitch; the
// end fade is a half-cosine over the last 3 ms of output, whatever the pitch and the rate.
TEST (PulsePlayer, TheEndFadeLastsThreeMillisecondsAtEveryPitchAndRate)
{
    auto slots = makeSlots();
    fill (*slots, 0, slotLength, 1.0f);

    struct Row { double rate; float semitones; };
    const Row rows[] = {
        { 44100.0, 0.0f },  { 48000.0, 0.0f },  { 96000.0, 0.0f },   { 192000.0, 0.0f },
        { 48000.0, 36.0f }, { 44100.0, 36.0f }, { 96000.0, 36.0f },  { 192000.0, 24.0f },
        { 48000.0, 12.0f }, { 44100.0, 7.5f },  { 48000.0, -36.0f }, { 96000.0, -12.0f },
    };

    for (const auto& row : rows)
    {
        PreparedPlayer prepared (*slots, row.rate);
        auto& player = prepared.player;
        player.setPitch (row.semitones);
        player.updateStart (0.9);                  // the last tenth of the slot
        player.start();

        // Source samples per output sample: 36 semitones at 96 kHz give 8 * 0.5 = 4, so a fade of
        // 288 output samples covers 1152 source samples.
        const double increment = std::pow (2.0, row.semitones / 12.0) * 48000.0 / row.rate;
        const double fadeLength = std::round (0.003 * row.rate);   // output samples
        const auto where = [&row] { return std::to_string (row.rate) + " Hz, " + std::to_string (row.semitones) + " st"; };

        int played = 0, fading = 0;
        // The cap of ten seconds of output is well above the longest row, 38400 samples at -36
        // semitones, and ends the loop if the player does not stop.
        for (double position = 0.9 * slotLength; player.isPlaying() && played < 10 * (int) row.rate; position += increment)
        {
            // Output samples left until the slot's end, counting this one.
            const double remaining = ((double) slotLength - position) / increment;
            const double expected = remaining < fadeLength ? (1.0 + std::cos ((1.0 - remaining / fadeLength) * pi)) / 2.0 : 1.0;
            const float out = player.next();
            ASSERT_NEAR (out, expected, 1e-5) << where() << ", sample " << played;
            // The slot holds ones, so an output below 1 can come from the fade alone and the count
            // measures its length.
            fading += out < 1.0f ? 1 : 0;
            ++played;
        }

        // One sample of slack, as the slot's end need not fall on a whole output step.
        EXPECT_NEAR (played, 0.1 * slotLength / increment, 1.0) << where();
        EXPECT_NEAR (fading, fadeLength, 1.0) << where();
    }
}

TEST (PulsePlayer, AShortStoredSlotPlaysAsTheSameSlotPaddedWithSilence)
{
    // The loader stores a slot only up to its last sound; the player must not hear the difference.
    auto padded = makeSlots();
    PulseSampleSlots stored { PulseSampleSlots::Silent {} };
    std::vector<float> hit ((size_t) slotLength, 0.0f);

    for (int i = 0; i < 700; ++i)
        hit[(size_t) i] = 0.9f * (float) std::sin (0.05 * i) * (1.0f - (float) i / 700.0f);

    // Two slots are needed because position 0.07 gives 7 * 0.07 = 0.49, almost an even blend of
    // the first pair.
    for (int k = 0; k < 2; ++k)
    {
        std::copy (hit.begin(), hit.end(), padded->samples[k].begin());
        stored.samples[k].adoptTrimmed (hit);
    }

    // The sound's last sample, index 699, is scaled by 1/700 but is not zero, so trimming must
    // stop right behind it and keep the zero at index 0.
    ASSERT_EQ (stored.samples[0].size(), 700);

    // The effective length is 700 + 30 = 730, so a start of 1 lies beyond the 700 stored samples
    // and the player has to supply silence there.
    for (const float start : { 0.0f, 0.5f, 1.0f })
    {
        PreparedPlayer a (*padded, 44100.0), b (stored, 44100.0);

        for (auto* p : { &a.player, &b.player })
        {
            p->setCrossfadePosition (0.07f);
            p->setPitch (-7.0f);
            p->updateStart (start);
            p->start();
        }

        EXPECT_EQ (a.player.getStartPosition(), b.player.getStartPosition()) << start;

        // Each output advances by about 0.726 source samples, so 4000 outputs run far past the
        // stored end, including a read that interpolates across it. The match is exact.
        for (int n = 0; n < 4000; ++n)
            ASSERT_EQ (a.player.next(), b.player.next()) << start << " " << n;

        EXPECT_EQ (a.player.isPlaying(), b.player.isPlaying());
    }
}

} // namespace mivex
