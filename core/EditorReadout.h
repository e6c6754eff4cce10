#pragma once

#include <atomic>

namespace mivex
{

/** What the editor shows of the sound engine's running state. The audio thread publishes it at the
    end of every block (MivexProcessor::publishEditorReadout); the editor's refresh reads it and never
    the engine's own fields. Each value is a relaxed atomic of its own: the editor wants the latest of
    each, and nothing orders one against another. */
struct EditorReadout
{
    std::atomic<float> pulseCrossfade { 0.0f };   // the position the pulse player reads, 0..1
    std::atomic<float> noiseClock { 20000.0f };   // Hz, the clock the noise oscillator runs at
};

} // namespace mivex
