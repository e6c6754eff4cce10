#pragma once

#include "toolkit/ParameterBinding.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace mivex
{

class MivexProcessor;

/** What the sequencer and effects panels do to the processor when the user edits: steps of the
    selected pattern, whole-lane edits, the pattern clipboard, the FX master switch and parameter
    changes wrapped in a change gesture. Message thread only. Every pattern edit writes the
    processor's pattern table one byte at a time and then copies the pattern into the voice, so the
    change sounds at the next step. */
namespace sequencerEditing
{
    /** The step of lane (0 pulse, 1 noise) in the selected pattern. */
    void setStep (MivexProcessor& processor, int lane, int step, bool on);

    /** Both lanes of the selected pattern into the processor's pattern clipboard. */
    void copyPattern (MivexProcessor& processor);

    /** The clipboard into the selected pattern (all steps off before anything was copied). */
    void pastePattern (MivexProcessor& processor);

    void clearLane (MivexProcessor& processor, int lane);

    /** Every step of the lane: off becomes on, anything else off. */
    void invertLane (MivexProcessor& processor, int lane);

    /** The FX master switch. Off: remembers which effects are on, then switches all four off.
        On: brings back the remembered effects, or all four when none was remembered. */
    void switchEffects (MivexProcessor& processor, bool on);

    // Parameter changes inside a change gesture, as the widgets' bindings make them.
    using vantle::setWithGesture;
    using vantle::setChoiceWithGesture;

    /** The library picture's choice: the library bank as the Pulse Bank, inside a change gesture.
        Does nothing when no library bank is known. */
    void selectLibraryBank (MivexProcessor& processor);
}

} // namespace mivex
