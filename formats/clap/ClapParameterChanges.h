#pragma once

#include "formats/clap/ClapParameterTable.h"

#include <atomic>
#include <functional>
#include <memory>

namespace mivex::clap
{

/** Collects the parameter changes that the plug-in makes itself (editor, learned MIDI
    controllers, presets) and hands them to the host as events.

    The processor's listener callbacks run on whichever thread changed the parameter and only
    set atomic flags; the drain runs inside process (audio thread) or flush (main thread while
    inactive), which the host never calls at the same time, and owns the gesture record. Changes
    that the host made itself are never reported back: the adapter applies them with
    setValue, which does not notify listeners. */
class ClapParameterChanges : public juce::AudioProcessorListener
{
public:
    /** requestFlush is called when a change arrives outside process and flush. */
    ClapParameterChanges (const ClapParameterTable& table, std::function<void()> requestFlush);

    /** Inside process or flush (audio thread or main thread while inactive): pushes every pending
        change as gesture-begin, value and gesture-end events at the given sample of the block.
        A change that the host's queue refuses stays pending for the next call. */
    void drain (const clap_output_events_t* out, uint32_t time) noexcept;

    /** Marks the calling thread as inside process or flush for the scope's lifetime. */
    struct ScopedHostCall
    {
        ScopedHostCall() noexcept;
        ~ScopedHostCall();
    };

    /** Changes made on the calling thread during the scope's lifetime are not reported
        (a state load by the host, which reads the values back itself). */
    struct ScopedSilence
    {
        ScopedSilence() noexcept;
        ~ScopedSilence();
    };

    void audioProcessorParameterChanged (juce::AudioProcessor*, int parameterIndex, float newValue) override;
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int parameterIndex) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int parameterIndex) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

private:
    enum : uint32_t { gestureBegin = 1u, valueChanged = 2u, gestureEnd = 4u };

    void mark (int parameterIndex, uint32_t what) noexcept;

    const ClapParameterTable& table;
    std::function<void()> requestFlush;

    std::unique_ptr<std::atomic<uint32_t>[]> pending; // one word per parameter, set by any thread
    std::atomic<bool> anyPending { false };
    std::unique_ptr<bool[]> gestureOpen;              // owned by the draining call
};

} // namespace mivex::clap
