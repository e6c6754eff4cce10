/*
 * Turns parameter callbacks into bits, one word per parameter, and later turns those bits into
 * CLAP output events. A callback goes through mark, which sets the bits and may ask for a flush;
 * drain takes the bits and pushes the events. Only the kind of change is stored, not its value, so
 * several changes between two drains reach the host as one value event with the latest value. The
 * two scope types steer mark through per-thread counters.
 */
#include "formats/clap/ClapParameterChanges.h"

namespace mivex::clap
{
namespace
{
    // Counters rather than flags, so that scopes can nest. They are per thread, so a change on
    // another thread still asks for a flush while process runs.
    thread_local int hostCallDepth = 0;
    thread_local int silenceDepth = 0;
}

ClapParameterChanges::ScopedHostCall::ScopedHostCall() noexcept   { ++hostCallDepth; }
ClapParameterChanges::ScopedHostCall::~ScopedHostCall()           { --hostCallDepth; }
ClapParameterChanges::ScopedSilence::ScopedSilence() noexcept     { ++silenceDepth; }
ClapParameterChanges::ScopedSilence::~ScopedSilence()             { --silenceDepth; }

ClapParameterChanges::ClapParameterChanges (const ClapParameterTable& t, std::function<void()> flushRequest)
    : table (t),
      requestFlush (std::move (flushRequest)),
      pending (new std::atomic<uint32_t>[t.size()]),
      gestureOpen (new bool[t.size()])
{
    for (uint32_t i = 0; i < table.size(); ++i)
    {
        pending[i].store (0);
        gestureOpen[i] = false;
    }
}

void ClapParameterChanges::mark (int parameterIndex, uint32_t what) noexcept
{
    if (silenceDepth > 0 || ! juce::isPositiveAndBelow (parameterIndex, (int) table.size()))
        return;

    // The word is written before anyPending, and drain clears anyPending before it reads the
    // words. A mark that lands during the drain's loop therefore raises the flag again, and the
    // next drain finds it.
    pending[(size_t) parameterIndex].fetch_or (what, std::memory_order_release);
    anyPending.store (true, std::memory_order_release);

    // Inside process or flush the drain at its end takes the change.
    if (hostCallDepth == 0 && requestFlush != nullptr)
        requestFlush();
}

void ClapParameterChanges::audioProcessorParameterChanged (juce::AudioProcessor*, int parameterIndex, float)
{
    mark (parameterIndex, valueChanged);
}

void ClapParameterChanges::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int parameterIndex)
{
    mark (parameterIndex, gestureBegin);
}

void ClapParameterChanges::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int parameterIndex)
{
    mark (parameterIndex, gestureEnd);
}

void ClapParameterChanges::drain (const clap_output_events_t* out, uint32_t time) noexcept
{
    if (out == nullptr || out->try_push == nullptr || ! anyPending.exchange (false, std::memory_order_acquire))
        return;

    for (uint32_t i = 0; i < table.size(); ++i)
    {
        uint32_t what = pending[i].exchange (0, std::memory_order_acquire);
        if (what == 0)
            continue;

        const auto& entry = *table.entryAt (i);

        auto pushGesture = [&] (uint16_t type)
        {
            clap_event_param_gesture_t event {};
            event.header = { (uint32_t) sizeof (event), time, CLAP_CORE_EVENT_SPACE_ID, type, 0 };
            event.param_id = entry.id;
            return out->try_push (out, &event.header);
        };

        auto pushValue = [&]
        {
            clap_event_param_value_t event {};
            event.header = { (uint32_t) sizeof (event), time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0 };
            event.param_id = entry.id;
            event.cookie = const_cast<ClapParameterTable::Entry*> (&entry);
            // Minus one in these four fields addresses the parameter as a whole, not one note,
            // port, channel or key.
            event.note_id = -1;
            event.port_index = -1;
            event.channel = -1;
            event.key = -1;
            event.value = ClapParameterTable::currentValue (entry);
            return out->try_push (out, &event.header);
        };

        // Each step that the host takes is crossed off; what it refuses waits for the next call.
        if ((what & gestureBegin) != 0)
        {
            if (! gestureOpen[i] && ! pushGesture (CLAP_EVENT_PARAM_GESTURE_BEGIN))
            {
                pending[i].fetch_or (what);
                anyPending.store (true);
                continue;
            }

            gestureOpen[i] = true;
            what &= ~(uint32_t) gestureBegin;
        }

        if ((what & valueChanged) != 0)
        {
            if (! pushValue())
            {
                // Put back with fetch_or, since a plain store would wipe bits marked meanwhile.
                // Example: what was 7, the begin went out and the value is refused, so 6 goes back
                // and the next drain resumes at the value.
                pending[i].fetch_or (what);
                anyPending.store (true);
                continue;
            }

            what &= ~(uint32_t) valueChanged;
        }

        if ((what & gestureEnd) != 0)
        {
            // An end with no gesture open is dropped without an event, so the host gets no end
            // that lacks a begin.
            if (gestureOpen[i] && ! pushGesture (CLAP_EVENT_PARAM_GESTURE_END))
            {
                pending[i].fetch_or (what);
                anyPending.store (true);
                continue;
            }

            gestureOpen[i] = false;
        }
    }
}

} // namespace mivex::clap
