#include "engine/sequencer/SequencerVoice.h"

#include "engine/ControlUnits.h"
#include "engine/units/ErrorFunction.h"

#include <algorithm>
#include <cmath>

namespace mivex
{
namespace
{
    constexpr int highPassMode = 2, lowPassMode = 0;
    constexpr int randomEdgeShape = 9;

    // Draws closer than this to the current crossfade position are drawn again, this many times in all.
    constexpr float crossfadeMinimumDistance = 0.001f;
    constexpr int crossfadeMaximumDraws = 8;

    // Switching the voice off fades its sound out over this time instead of cutting it, and
    // switching it back on fades it in again.
    constexpr double enableFadeSeconds = 0.005;

    // Beyond this a host position no longer has a whole step number.
    constexpr double largestHostStep = 9.0e18;

    // The random noise clock is log-uniform between 20 Hz and 20 kHz.
    const float lowestClockLog = std::log (20.0f);
    const float clockLogSpan = std::log (20000.0f) - lowestClockLog;

    int wrapIndex (int64_t k, int64_t period) noexcept
    {
        const int64_t m = k % period;
        return (int) (m < 0 ? m + period : m);
    }

    /** A sample through one of the voice's filters: its settled step, without a division, while
        no ramp moves (the noise filters almost always, the pulse high-pass between its retunings). */
    template <int Mode>
    forcedinline float filterSample (StateVariableFilterUnit& filter, float x) noexcept
    {
        return filter.isSmoothing() ? filter.processSample (x, 0) : filter.tickSettled<Mode> (x, 0);
    }

    int pendulumStep (int64_t k, int count) noexcept
    {
        const int m = wrapIndex (k, 2 * (int64_t) count);
        return m < count ? m : 2 * count - m - 1;
    }
}

SequencerVoice::SequencerVoice()
{
    random.setSeedRandomly();

    pulseHighPass.mode = highPassMode;
    pulseHighPass.setCutoff (20.0f);
    noiseHighPass.mode = highPassMode;
    noiseHighPass.setCutoff (99.0f);
    noiseLowPass.mode = lowPassMode;
    noiseLowPass.setCutoff (16000.0f);

    noiseOscillator.setShape (randomEdgeShape);
    noiseOscillator.slowSmoothing = false;  // output smoothing at 20000 Hz
    noiseOscillator.bandLimitedSteps = true; // a 20 kHz clock sounds alike at every rate
    noiseOscillator.setFrequency (noiseClock);
}

void SequencerVoice::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;

    noiseOscillator.prepare (sampleRate);
    soundEnvelope.prepare (sampleRate);
    pulseHighPass.prepare (sampleRate);
    noiseHighPass.prepare (sampleRate);
    noiseLowPass.prepare (sampleRate);

    for (auto* volume : { &pulseVolume, &noiseVolume })
    {
        volume->setSampleRate (sampleRate);
        volume->reset (0.01);
    }

    pulse.prepare (sampleRate);
    enabledFadeStep = (float) (1.0 / std::max (1.0, enableFadeSeconds * sampleRate));

    // A new rate keeps the pendulum's direction; only a transport start turns it upwards.
    const int keptDirection = direction;
    restart();
    direction = keptDirection;
}

void SequencerVoice::restart() noexcept
{
    step.store (0, std::memory_order_relaxed);
    previousStep = 0;
    nextStep = 0;
    sampleCounter = 0.0;
    lastHostStepIndex = noHostStep;
    lastCrossfadeDrawStep = -1;
    direction = +1;                       // a pendulum starts going up, as it does host locked
    startPending = true;
    freshStart = true;

    pulse.stop();
    pulse.rewind();
    soundEnvelope.release();
}

void SequencerVoice::setPulseFadeout (bool on) noexcept
{
    pulse.setFadeTimes (on ? 6.0f : 0.0f, on ? 3.0f : 0.0f);
}

double SequencerVoice::sequencerRateToStepLength (float value) noexcept
{
    // The note the Sequencer Rate text shows is the note that plays.
    stepLength = ControlUnits::sequencerNoteWholeNotes[ControlUnits::sequencerNoteIndex (value)];
    return stepLength;
}

void SequencerVoice::setStepCount (int count) noexcept
{
    stepCount = std::clamp (count, 1, maxSteps);

    int current = step.load (std::memory_order_relaxed);
    if (current >= stepCount)
    {
        current = stepCount - 1;
        step.store (current, std::memory_order_relaxed);
        direction = -1;
    }

    nextStep = std::clamp (current + direction, 0, stepCount - 1);
}

void SequencerVoice::setNoiseClock (float hz) noexcept
{
    noiseClock = hz;
    noiseOscillator.setFrequency (hz);
}

void SequencerVoice::setNoiseTone (float tone) noexcept
{
    if (tone >= 0.5f)
    {
        noiseHighPass.setCutoff (99.0f + 7802.0f * (tone - 0.5f));
        noiseLowPass.setCutoff (16000.0f);
    }
    else
    {
        noiseHighPass.setCutoff (99.0f);
        noiseLowPass.setCutoff (16000.0f + 24000.0f * (tone - 0.5f));
    }
}

//==============================================================================
float SequencerVoice::renderSample() noexcept
{
    // Switched off, time stands still while the sound fades out over a few milliseconds; switched
    // back on, what stood still fades in over the same time.
    if (! enabled && enabledGain <= 0.0f)
        return 0.0f;

    // The first step after a start takes effect on its first sample, as every later step does. A
    // fresh start has nothing in flight to fade in: it sounds at once.
    if (enabled && startPending)
    {
        startPending = false;
        enabledGain = 1.0f;

        if (! hostLocked)   // host locked, the host's position makes the first step
            onStepChange (0, std::min (1, stepCount - 1), false, false);
    }

    const float pulseSample = filterSample<highPassMode> (pulseHighPass, pulse.next() * pulseVolume.next());

    const int current = step.load (std::memory_order_relaxed);
    if (noiseRandomStep && current != lastClockDrawStep && noiseStepOn (current))
    {
        lastClockDrawStep = current;
        drawNoiseClock();
    }

    const float n = noiseOscillator.next();
    const float e = soundEnvelope.next();
    float noise = e * (n * 0.5f + 0.5f) * noiseVolume.next();
    noise = filterSample<lowPassMode> (noiseLowPass, filterSample<highPassMode> (noiseHighPass, noise));

    // The soft saturation: the inline cubic-table erf, within 4e-7 of the exact value.
    float out = ErrorFunction::approximateErf (pulseSample + noise);

    if (! enabled)
    {
        out *= enabledGain;
        enabledGain = std::max (0.0f, enabledGain - enabledFadeStep);
        return out;
    }

    if (enabledGain < 1.0f)
    {
        out *= enabledGain;
        enabledGain = std::min (1.0f, enabledGain + enabledFadeStep);
    }

    sampleCounter += 1.0;

    if (! hostLocked && sampleCounter >= samplesPerStep)
    {
        advanceFreeRunning();
        sampleCounter -= samplesPerStep;

        // After a jump from a slow to a fast rate the counter may still hold many steps: one step
        // change per sample at most, and the rest of the old step is dropped.
        if (sampleCounter >= samplesPerStep)
            sampleCounter = std::fmod (sampleCounter, samplesPerStep);
    }

    return out;
}

void SequencerVoice::advanceFreeRunning() noexcept
{
    const int count = stepCount;
    const int current = step.load (std::memory_order_relaxed);
    int newStep, newNext;
    bool reversed = false, wrapped = false;

    if (! pendulum)
    {
        wrapped = current + 1 >= count;
        newStep = wrapped ? 0 : current + 1;
        newNext = newStep + 1 >= count ? 0 : newStep + 1;
    }
    else if ((current == count - 1 && direction == +1) || (current == 0 && direction == -1))
    {
        // A turn: the end step plays twice; turning at step 0 ends the cycle.
        wrapped = current == 0 && direction == -1;
        direction = -direction;
        reversed = true;
        newStep = current;
        newNext = current;
    }
    else
    {
        newStep = current + direction;
        newNext = newStep + direction;
    }

    onStepChange (std::clamp (newStep, 0, count - 1), std::clamp (newNext, 0, std::max (count, 1) - 1), reversed, wrapped);
}

void SequencerVoice::syncToHostPosition (double ppq) noexcept
{
    hostPosition = ppq;

    if (ppq < 0.0)
    {
        step.store (std::max (stepCount - 1, 0), std::memory_order_relaxed);
        return;
    }

    const double x = ppq * 0.25 / stepLength;  // a step length is in whole notes, of four quarters

    if (! (x < largestHostStep))                // also refuses NaN and infinity from a host
        return;

    const double whole = std::floor (x);
    const auto k = (int64_t) whole;

    if (k != lastHostStepIndex)
    {
        const bool firstAfterStart = lastHostStepIndex == noHostStep;
        lastHostStepIndex = k;
        const int count = std::max (stepCount, 1);
        int newStep, newNext;
        bool reversed = false, wrapped = false;

        if (! pendulum)
        {
            newStep = wrapIndex (k, count);
            newNext = wrapIndex (k + 1, count);
            wrapped = count >= 2 && newStep == 0;
        }
        else
        {
            // The pendulum cycle is 2 x count steps: 0 1 2 3 3 2 1 0, then 0 again. As free running,
            // the turn is on the second of each pair of equal end steps, and the cycle ends on the
            // second 0; the first step after a start is neither.
            const int m = wrapIndex (k, 2 * (int64_t) count);
            newStep = pendulumStep (k, count);
            newNext = pendulumStep (k + 1, count);
            wrapped = m == 0 && ! firstAfterStart;
            reversed = m == count || wrapped;
        }

        onStepChange (newStep, newNext, reversed, wrapped);
    }

    hostStepPhase = x - whole;
    sampleCounter = hostStepPhase * samplesPerStep;
}

void SequencerVoice::onStepChange (int newStep, int newNextStep, bool reversed, bool wrapped) noexcept
{
    jassert (newStep >= 0 && newStep < maxSteps && newNextStep >= 0 && newNextStep < maxSteps);

    previousStep = step.load (std::memory_order_relaxed);
    step.store (newStep, std::memory_order_relaxed);

    if (wrapped)
    {
        // Before the new step's lanes are read, so a lane drawn now already sounds on this step.
        if (pulseRandomCycle && randomisePulseLane)
            randomisePulseLane();

        if (noiseRandomCycle && randomiseNoiseLane)
            randomiseNoiseLane();

        lastCrossfadeDrawStep = -1;
        lastClockDrawStep = -1;
    }

    nextStep = newNextStep;

    if (pulseStepOn (newStep))
    {
        if (pulseRandomStep)
            drawCrossfadePosition();
        else if (pulse.getCrossfadePosition() != crossfadeSetting)
            pulse.setCrossfadePosition (crossfadeSetting);

        pulse.start();
    }
    else
    {
        pulse.beginFadeOut();
    }

    pulseHighPass.setCutoff (15.0f + 15.0f * random.nextFloat());

    // Nothing sounded before the first step after a start: its noise begins a note.
    const bool previousOn = ! freshStart && noiseStepOn (previousStep);
    freshStart = false;

    soundEnvelope.onStep (previousOn, noiseStepOn (newStep), noiseStepOn (nextStep), reversed || wrapped);
}

void SequencerVoice::drawCrossfadePosition() noexcept
{
    const int current = step.load (std::memory_order_relaxed);
    if (current == lastCrossfadeDrawStep)
        return;  // a pendulum's repeated end step keeps its position

    lastCrossfadeDrawStep = current;

    const float now = pulse.getCrossfadePosition();
    float r = random.nextFloat();

    for (int draws = 1; draws < crossfadeMaximumDraws && std::abs (r - now) < crossfadeMinimumDistance; ++draws)
        r = random.nextFloat();

    pulse.setCrossfadePosition (r);
}

void SequencerVoice::drawNoiseClock() noexcept
{
    noiseClock = std::exp (lowestClockLog + clockLogSpan * random.nextFloat());
    noiseOscillator.setFrequency (noiseClock);
}

} // namespace mivex
