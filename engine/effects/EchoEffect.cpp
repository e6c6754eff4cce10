/*
 * Runs a stereo echo: input plus feedback is saturated, filtered and written to a circular memory,
 * then read back at a gliding, wobbling delay. prepare sizes the memory and must come before any
 * samples. process passes processWet to the mixing helper; processWet works out levels and delays
 * first, then moves the signal through step or runSettled. These share the write index, the last
 * feedback samples, the smoothers and the filter states, so a block can change from one to the
 * other part way through.
 */
#include "engine/effects/EchoEffect.h"

#include "engine/ControlUnits.h"
#include "engine/effects/EffectMix.h"
#include "engine/units/ErrorFunction.h"
#include "engine/units/StereoSettledStep.h"

#include <algorithm>
#include <cmath>


namespace mivex
{
namespace
{
    // Both glides are slower than the 3 Hz wobbles they follow, so the random steps reach the
    // delay and level smoothed.
    constexpr float timeGlideHz = 0.46f;
    constexpr float levelGlideHz = 0.58f;
    constexpr float wobbleRateHz = 3.0f;
    constexpr float levelWobbleDepth = 0.1f;
    constexpr double ditherAmplitude = 0.001;
}

EchoEffect::EchoEffect()
{
    memory.clear();
    // A random seed per instance keeps several echoes from running the same dither sequence.
    juce::Random seeds;
    seeds.setSeedRandomly();
    ditherState = (std::uint32_t) seeds.nextInt();

    writeLowPass.mode = StateVariableFilterUnit::lowPass;
    writeLowPass.setCutoff (6600.0f);
    writeHighPass.mode = StateVariableFilterUnit::highPass;
    writeHighPass.setCutoff (200.0f);
    feedbackLowPass.mode = StateVariableFilterUnit::lowPass;
    feedbackLowPass.setCutoff (3200.0f);

    // Current value and target are set together so that no ramp is left pending.
    feedback.setCurrentAndTarget (0.0f);
}

void EchoEffect::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    timeGlide.setCutoff (timeGlideHz, sampleRate);

    // The memory holds the longest delay at this rate; at an unchanged length it keeps its
    // contents. A shorter one keeps the allocation: only a higher rate than ever allocates.
    if (const int wanted = memoryLengthFor (sampleRate); wanted != length)
    {
        // setSize is told neither to keep nor to clear the contents, so the memory is wiped
        // explicitly. The write index restarts because it could lie beyond the end of a shorter
        // memory.
        memory.setSize (2, wanted, false, false, true);
        memory.clear();
        length = wanted;
        writeIndex = 0;
    }

    writeLowPass.prepare (sampleRate);
    writeHighPass.prepare (sampleRate);
    feedbackLowPass.prepare (sampleRate);

    feedback.setSampleRate (sampleRate);
    feedback.reset (0.01);
    lastFeedbackLeft = lastFeedbackRight = 0.0f;

    // The wobble depths are set at once: a glide from the LFOs' full default depth would throw
    // the first delay time (which the time glide takes directly) far off the set time.
    for (auto* lfo : { &timeWobble, &levelWobble })
    {
        lfo->prepare (sampleRate);
        lfo->setRate (wobbleRateHz);
    }
    timeWobble.depth.setCurrentAndTarget (timeWobbleSeconds);
    levelWobble.depth.setCurrentAndTarget (levelWobbleDepth);

    levelGlide.setCutoff (levelGlideHz, sampleRate);

    enable.setSampleRate (sampleRate);
    enable.reset (0.01);

    mixGains.prepare (sampleRate);
}

// The write index may stay where it is, since every position is now silent. Setting firstSample
// makes the next delay start at the set time instead of gliding there from the old one.
void EchoEffect::reset() noexcept
{
    memory.clear();
    lastFeedbackLeft = lastFeedbackRight = 0.0f;
    firstSample = true;
}

//==============================================================================
float EchoEffect::delayTimeSeconds (float normalisedRate, bool synced) noexcept
{
    // The note the Echo Rate text shows is the note that plays.
    return synced ? (float) ControlUnits::echoNoteSeconds (ControlUnits::echoNoteIndex (normalisedRate))
                  : ControlUnits::echoFreeSeconds (normalisedRate);
}

// Stores the new time unsmoothed; nextDelaySamples passes it through the time glide.
void EchoEffect::setTiming (float normalisedRate, bool synced) noexcept
{
    sync = synced;
    delayTime = delayTimeSeconds (normalisedRate, synced);
}

void EchoEffect::setFeedback (float normalisedFeedback) noexcept
{
    // Squaring gives finer control at low settings: a half-way value of 0.5 gives a quarter of
    // maximumFeedback.
    feedback.setTarget (normalisedFeedback * normalisedFeedback * maximumFeedback);
}

// This gain acts on what is written to the memory, not on what is read. After switching off, input
// and feedback fade out while echoes already stored still play.
void EchoEffect::setEnabled (bool enabled) noexcept
{
    enable.setTarget (enabled ? 1.0f : 0.0f);
}

//==============================================================================
int EchoEffect::memoryLengthFor (double rate) noexcept
{
    // Room for the longest echo plus the wobble. The two extra samples keep the longest read, with
    // its interpolation neighbour, from running into the write point: a total of 2 s at 48000 Hz
    // would give 96002.
    const double longest = ControlUnits::longestEchoSeconds + (double) timeWobbleSeconds;
    return juce::jmax (1, (int) std::ceil (longest * rate) + 2);
}

EchoEffect::ReadPoint EchoEffect::readPointFor (int writeIndex, double delaySamples, int memorySamples) noexcept
{
    // In double precision and wrapped both ways: in single precision a position just below
    // the memory's end rounds up to the end itself, one past the last sample.
    // The read point lies within one memory length behind the write point but for the longest
    // delays: there one addition does what the library's remainder does.
    const double length = (double) memorySamples;
    // Worked through with 1000 samples, write index 10 and delay 20.25: position -10.25 becomes
    // 989.75, which gives index 989, next 990 and fraction 0.75.
    double position = (double) writeIndex - delaySamples;

    if (position < -length || position >= length)
        position = std::fmod (position, length);

    if (position < 0.0)
        position += memorySamples;
    // Adding the length to a tiny negative position can round to the length itself: -1e-14 + 1000
    // gives 1000, which is the same place as 0.
    if (position >= memorySamples)
        position = 0.0;

    ReadPoint point;
    point.index = std::min ((int) position, memorySamples - 1);
    // The last sample's neighbour is the first, so interpolation runs on across the end of the
    // memory.
    point.next = point.index + 1 < memorySamples ? point.index + 1 : 0;
    point.fraction = position - (double) point.index;
    return point;
}

inline float EchoEffect::nextLevel() noexcept
{
    // The result scales the signal inside the erf in step, so the wobble changes the amount of
    // saturation as well as the loudness.
    return 1.0f - (float) levelGlide.process (levelWobble.nextRandomStep());
}

inline double EchoEffect::nextDelaySamples() noexcept
{
    // The wobble is added before the glide, so its steps and any change of the set time are
    // smoothed together.
    const float delaySamples = (timeWobble.nextRandomStepBipolar() + delayTime) * (float) sampleRate;

    // At a cut-off below 1 Hz the glide would take long to arrive, so the first sample after a
    // reset takes the target directly.
    if (firstSample)
    {
        timeGlide.reset (delaySamples);
        firstSample = false;
        return delaySamples;
    }

    return timeGlide.process (delaySamples);
}

// Guards the settled steps, which are valid only while no filter is ramping.
bool EchoEffect::filtersSettled() const noexcept
{
    // The filters' cutoffs are fixed: they only ramp before the first prepare.
    return ! (writeHighPass.isSmoothing() || writeLowPass.isSmoothing() || feedbackLowPass.isSmoothing());
}

namespace
{
    using Filter = StateVariableFilterUnit;

    /** The three filters stepped through their ramps. */
    struct RampingFilters
    {
        // References, so the filters' own states advance and nothing has to be copied back.
        Filter& writeHighPass;
        Filter& writeLowPass;
        Filter& feedbackLowPass;

        float highPass (float x, int c) noexcept { return writeHighPass.processSample (x, c); }
        float lowPass (float x, int c) noexcept  { return writeLowPass.processSample (x, c); }
        float feedback (float x, int c) noexcept { return feedbackLowPass.processSample (x, c); }
    };

    /** The three filters' settled steps, on the filters themselves. */
    struct SettledFilters
    {
        // The mode is a template argument in these steps and must match the mode set on each
        // filter in the constructor.
        Filter& writeHighPass;
        Filter& writeLowPass;
        Filter& feedbackLowPass;

        float highPass (float x, int c) noexcept { return writeHighPass.tickSettled<Filter::highPass> (x, c); }
        float lowPass (float x, int c) noexcept  { return writeLowPass.tickSettled<Filter::lowPass> (x, c); }
        float feedback (float x, int c) noexcept { return feedbackLowPass.tickSettled<Filter::lowPass> (x, c); }
    };

    /** The same settled steps on copies held in locals over a block. */
    struct LocalFilters
    {
        // Being copies, their states reach the real filters only when runSettled hands them back
        // after its loop.
        Filter::SettledStep writeHighPass, writeLowPass, feedbackLowPass;

        float highPass (float x, int c) noexcept { return writeHighPass.tick<Filter::highPass> (x, c); }
        float lowPass (float x, int c) noexcept  { return writeLowPass.tick<Filter::lowPass> (x, c); }
        float feedback (float x, int c) noexcept { return feedbackLowPass.tick<Filter::lowPass> (x, c); }
    };
}

// The one-sample form of processWet: it draws one level and one delay, and checks the filters anew
// on every call.
void EchoEffect::processSample (float& left, float& right) noexcept
{
    const float level = nextLevel();
    const double delaySamples = nextDelaySamples();
    float* const memoryLeft = memory.getWritePointer (0);
    float* const memoryRight = memory.getWritePointer (1);

    if (filtersSettled())
    {
        SettledFilters filters { writeHighPass, writeLowPass, feedbackLowPass };
        step (left, right, memoryLeft, memoryRight, level, delaySamples, filters);
    }
    else
    {
        RampingFilters filters { writeHighPass, writeLowPass, feedbackLowPass };
        step (left, right, memoryLeft, memoryRight, level, delaySamples, filters);
    }
}

// Moves one stereo sample through the echo with whichever filter set the caller supplies. The
// vector loop in runSettled repeats this arithmetic, so a change here has to be made there as
// well.
template <typename Filters>
inline void EchoEffect::step (float& left, float& right, float* const memoryLeft, float* const memoryRight,
                              float level, double delaySamples, Filters& filters) noexcept
{
    // Advances before writing, so between calls writeIndex points at the newest sample.
    if (++writeIndex >= length)
        writeIndex = 0;

    const int w = writeIndex;

    const float fb = feedback.next();
    float writtenLeft = fb * lastFeedbackLeft + left;
    float writtenRight = fb * lastFeedbackRight + right;

    const float e = enable.next();
    writtenLeft *= e;
    writtenRight *= e;

    // Soft saturation with a little dither: erf keeps the loop inside -1..1 before the filters.
    const auto saturate = [this, level] (float x)
    {
        // The cubic-table erf in single precision: within 4e-7 of the double-precision value,
        // far below the dither.
        const float dither = (nextDitherUniform() - 0.5f) * (float) ditherAmplitude;
        return ErrorFunction::approximateErf (level * x + dither);
    };
    writtenLeft = saturate (writtenLeft);
    writtenRight = saturate (writtenRight);

    writtenLeft = filters.highPass (writtenLeft, 0);
    writtenRight = filters.highPass (writtenRight, 1);
    // The gain follows the erf, so it raises the stored level without driving this pass's
    // saturation harder.
    writtenLeft = filters.lowPass (writtenLeft * inputGain, 0);
    writtenRight = filters.lowPass (writtenRight * inputGain, 1);

    memoryLeft[w] = writtenLeft;
    memoryRight[w] = writtenRight;

    // The read comes after the write because short delays need the new value: a delay of 0.5
    // interpolates between w - 1 and w.
    const auto point = readPointFor (w, delaySamples, length);
    readPosition = (double) point.index + point.fraction;

    const auto read = [&point] (const float* channel)
    {
        const double a = channel[point.index];
        const double b = channel[point.next];
        return (float) (a + (b - a) * point.fraction);
    };
    const float outLeft = read (memoryLeft);
    const float outRight = read (memoryRight);

    // The low-pass sits in the feedback path only: the output of this pass is unfiltered by it,
    // while each further repeat goes through it once more. The result waits for the next sample's
    // write.
    lastFeedbackLeft = filters.feedback (outLeft, 0);
    lastFeedbackRight = filters.feedback (outRight, 1);

    left = outLeft;
    right = outRight;
}

// numSamples must not exceed wetBlockLength, the size of the two local arrays.
void EchoEffect::processWet (float* left, float* right, int numSamples) noexcept
{
    // The wobbles and glides first, each in a loop of its own (they are independent of the
    // signal), so the loop that writes and reads the memory makes no calls.
    float levels[wetBlockLength];
    double delays[wetBlockLength];

    for (int i = 0; i < numSamples; ++i)
        levels[i] = nextLevel();
    for (int i = 0; i < numSamples; ++i)
        delays[i] = nextDelaySamples();

    float* const memoryLeft = memory.getWritePointer (0);
    float* const memoryRight = memory.getWritePointer (1);
    int i = 0;

    // Goes sample by sample only until the last ramp ends; i then marks where runSettled takes
    // over the rest of the block.
    for (; i < numSamples && ! filtersSettled(); ++i)
    {
        RampingFilters filters { writeHighPass, writeLowPass, feedbackLowPass };
        step (left[i], right[i], memoryLeft, memoryRight, levels[i], delays[i], filters);
    }

    if (i < numSamples)
        runSettled (left + i, right + i, levels + i, delays + i, numSamples - i);
}


// Needs settled filters and at least one sample, since the vector version takes readPosition from
// the loop's last read point.
void EchoEffect::runSettled (float* left, float* right, const float* levels, const double* delays, int numSamples) noexcept
{
    float* const memoryLeft = memory.getWritePointer (0);
    float* const memoryRight = memory.getWritePointer (1);
    LocalFilters filters { writeHighPass.settledStep(), writeLowPass.settledStep(), feedbackLowPass.settledStep() };

#if MIVEX_STEREO_VECTORS
    // step's arithmetic with both channels side by side: the samples are step's.
    StereoSettledStep highPass (filters.writeHighPass), lowPass (filters.writeLowPass), feedbackPass (filters.feedbackLowPass);
    const __m128 gain = _mm_set1_ps (inputGain);
    // Lane 0 holds left and lane 1 holds right throughout; the upper two lanes carry no signal.
    __m128 last = _mm_setr_ps (lastFeedbackLeft, lastFeedbackRight, 0.0f, 0.0f);
    int w = writeIndex;
    ReadPoint point;

    for (int i = 0; i < numSamples; ++i)
    {
        if (++w >= length)
            w = 0;

        const __m128 fb = _mm_set1_ps (feedback.next());
        const __m128 in = loadStereo (left, right, i);
        const __m128 e = _mm_set1_ps (enable.next());
        const __m128 written = _mm_mul_ps (_mm_add_ps (_mm_mul_ps (fb, last), in), e);

        const float level = levels[i];
        // Left draws its dither before right, as in step, so both versions use the random values
        // in the same order.
        const float ditherLeft = (nextDitherUniform() - 0.5f) * (float) ditherAmplitude;
        const float ditherRight = (nextDitherUniform() - 0.5f) * (float) ditherAmplitude;
        const float saturatedLeft = ErrorFunction::approximateErf (level * _mm_cvtss_f32 (written) + ditherLeft);
        const float saturatedRight = ErrorFunction::approximateErf (level * _mm_cvtss_f32 (_mm_shuffle_ps (written, written, 1)) + ditherRight);

        // The erf works on single values, so its two results are packed back into lanes 0 and 1
        // for the filters.
        const __m128 high = highPass.tick<Filter::highPass> (_mm_unpacklo_ps (_mm_set_ss (saturatedLeft), _mm_set_ss (saturatedRight)));
        const __m128 low = lowPass.tick<Filter::lowPass> (_mm_mul_ps (high, gain));
        storeStereo (low, memoryLeft, memoryRight, w);

        point = readPointFor (w, delays[i], length);
        // Interpolates in double precision and rounds once at the end, as step does, to give the
        // same samples.
        const __m128d a = _mm_cvtps_pd (loadStereo (memoryLeft, memoryRight, point.index));
        const __m128d b = _mm_cvtps_pd (loadStereo (memoryLeft, memoryRight, point.next));
        const __m128 out = _mm_cvtpd_ps (_mm_add_pd (a, _mm_mul_pd (_mm_sub_pd (b, a), _mm_set1_pd (point.fraction))));

        last = feedbackPass.tick<Filter::lowPass> (out);
        storeStereo (out, left, right, i);
    }

    // The loop ran on local copies. Without handing them back, the next block would overwrite the
    // same memory and continue from stale feedback and filter states.
    writeIndex = w;
    readPosition = (double) point.index + point.fraction;
    lastFeedbackLeft = _mm_cvtss_f32 (last);
    lastFeedbackRight = _mm_cvtss_f32 (_mm_shuffle_ps (last, last, 1));
    highPass.giveBack (writeHighPass);
    lowPass.giveBack (writeLowPass);
    feedbackPass.giveBack (feedbackLowPass);
#else
    for (int i = 0; i < numSamples; ++i)
        step (left[i], right[i], memoryLeft, memoryRight, levels[i], delays[i], filters);

    // step has already updated the write index and feedback members here, so only the filter
    // copies need handing back.
    writeHighPass.takeStates (filters.writeHighPass);
    writeLowPass.takeStates (filters.writeLowPass);
    feedbackLowPass.takeStates (filters.feedbackLowPass);
#endif
}

void EchoEffect::process (float* left, float* right, int numSamples, LinearSmoother& mix, LinearSmoother& enableParameter) noexcept
{
    // mix and enableParameter are the caller's smoothers, passed on by reference. enableParameter
    // is separate from the member enable, which gates what enters the memory.
    processBlocksMixedWithEnable (left, right, numSamples, mix, enableParameter, mixGains,
                                  [this] (float* l, float* r, int n) { processWet (l, r, n); });
}

} // namespace mivex
