#pragma once

#include <algorithm>
#include <cmath>

namespace mivex
{

/** The units of the instrument's controls, written once: the value texts show these ranges and
    note lengths, and the parameter mapping and the engine play the same ones, so a text and the
    sound cannot drift apart. Normalised values are the host's 0..1. */
namespace ControlUnits
{
    //==============================================================================
    // Sequencer Rate, free running: 1 to 5000 steps per second, 20 in the middle of the knob.
    constexpr float slowestStepRate = 1.0f, fastestStepRate = 5000.0f, centreStepRate = 20.0f;

    // Sequencer Rate, host locked: 26 note lengths, longest first, in whole notes.
    constexpr int numSequencerNotes = 26;

    constexpr const char* sequencerNoteNames[numSequencerNotes] {
        "64 BARS", "32 BARS", "16 BARS", "8 BARS", "4 BARS", "3 BARS", "2 BARS", "1 BAR",
        "1/2D", "1/1T", "1/2", "1/4D", "1/2T", "1/4", "1/8D", "1/4T", "1/8", "1/16D",
        "1/8T", "1/16", "1/32D", "1/16T", "1/32", "1/64D", "1/32T", "1/64"
    };

    constexpr double sequencerNoteWholeNotes[numSequencerNotes] {
        64.0, 32.0, 16.0, 8.0, 4.0, 3.0, 2.0, 1.0, 3.0 / 4.0, 2.0 / 3.0, 1.0 / 2.0, 3.0 / 8.0, 1.0 / 3.0,
        1.0 / 4.0, 3.0 / 16.0, 1.0 / 6.0, 1.0 / 8.0, 3.0 / 32.0, 1.0 / 12.0, 1.0 / 16.0, 3.0 / 64.0,
        1.0 / 24.0, 1.0 / 32.0, 3.0 / 128.0, 1.0 / 48.0, 1.0 / 64.0
    };

    constexpr int sequencerNoteForUnknownText = 16;     // "1/8"

    /** The note a normalised Sequencer Rate stands for: the nearest of the 26 (halves to even, so
        0.5 is "1/2T"); a value outside 0..1 is "1/8". The text and the step length both use it. */
    inline int sequencerNoteIndex (float v) noexcept
    {
        if (! (v >= 0.0f && v <= 1.0f))
            return sequencerNoteForUnknownText;

        return std::clamp ((int) std::nearbyint (v * (float) (numSequencerNotes - 1)), 0, numSequencerNotes - 1);
    }

    /** The normalised Sequencer Rate of a note: index x 0.04, as a typed note name gives. */
    inline float sequencerNoteValue (int index) noexcept { return (float) index * 0.04f; }

    //==============================================================================
    // Pulse Pitch: -36 .. +36 semitones across the knob.
    constexpr float pitchRangeSemitones = 36.0f;

    inline float pulsePitchSemitones (float v) noexcept { return v * 2.0f * pitchRangeSemitones - pitchRangeSemitones; }
    inline float pulsePitchValue (float semitones) noexcept { return (semitones + pitchRangeSemitones) / (2.0f * pitchRangeSemitones); }

    //==============================================================================
    // Noise Attack, Noise Decay and Spring PreDelay: 0 .. 500 ms across the knob.
    constexpr float maxEnvelopeMs = 500.0f;
    constexpr float maxPreDelayMs = 500.0f;

    // Noise Clock: 1 Hz .. 20 kHz.
    constexpr float lowestNoiseClock = 1.0f, highestNoiseClock = 20000.0f;

    //==============================================================================
    // Echo Rate, free: 1 s at 0 down to 1 ms at 1.
    inline float echoFreeSeconds (float v) noexcept { return 1.0f - v * 0.999f; }

    // Echo Rate, synced: 21 note lengths, longest first, in beats at the echo's own tempo.
    constexpr int numEchoNotes = 21;

    constexpr const char* echoNoteNames[numEchoNotes] {
        "2 BARS", "1 BAR", "1/2D", "1/1T", "1/2", "1/4D", "1/2T", "1/4", "1/8D", "1/4T",
        "1/8", "1/16D", "1/8T", "1/16", "1/32D", "1/16T", "1/32", "1/64D", "1/32T", "1/64", "1/64T"
    };

    // The stored beats of the triplets are shortened decimals; kept, since echoes of saved sessions use them.
    constexpr double echoNoteBeats[numEchoNotes] {
        8, 4, 3, 2.6666, 2, 1.5, 1.3332, 1, 0.75, 0.6668, 0.5, 0.375, 0.3332, 0.25, 0.1875, 0.1666,
        0.125, 0.09375, 0.0833, 0.0625, 0.0416
    };

    constexpr double echoTempo = 120.01;               // synced times never follow the host
    constexpr int echoNoteForUnknownText = 10;         // "1/8"

    /** The note a normalised Echo Rate stands for: v x 20 cut in single precision, which every typed
        name (index x 0.05) reads back exactly. The text and the delay time both use it. */
    inline int echoNoteIndex (float v) noexcept
    {
        return std::clamp ((int) (v * (float) (numEchoNotes - 1)), 0, numEchoNotes - 1);
    }

    inline float echoNoteValue (int index) noexcept { return (float) index * 0.05f; }

    inline double echoNoteSeconds (int index) noexcept { return 60.0 / echoTempo * echoNoteBeats[index]; }

    /** The longest delay any Echo Rate asks for, in seconds. */
    constexpr double longestEchoSeconds = 60.0 / echoTempo * 8.0;
}

} // namespace mivex
