/*
 * Keeps a two-way table between MIDI controllers and parameters and stores it in a file. A binding
 * made while learning changes only atomics and raises savePending; the timer later sees that flag
 * on the message thread and writes the file. setProcessor and then resizeToParameters must run
 * before bindings can be made, since the parameter table starts empty.
 */
#include "core/vantle/MidiLearnMap.h"

#include "core/vantle/XmlFiles.h"

namespace vantle
{
namespace
{
    // How often the message thread looks for a binding made on the audio thread.
    constexpr int saveCheckIntervalMs = 200;
}

MidiLearnMap::MidiLearnMap (const juce::String& productName, const juce::String& makerName)
    : settings (productName, makerName)
{
    for (auto& slot : parameterOfController)
        slot.store (-1);

    startTimer (saveCheckIntervalMs);
}

MidiLearnMap::~MidiLearnMap()
{
    // The timer stops first so that no callback runs during destruction. The last save catches a
    // binding made since the latest tick.
    stopTimer();
    savePendingChanges();
}

void MidiLearnMap::setProcessor (juce::AudioProcessor& owner)
{
    processor = &owner;
}

void MidiLearnMap::resizeToParameters()
{
    const int count = processor != nullptr ? processor->getParameters().size() : 0;

    // Atomics cannot be copied or moved, so the vector cannot grow in place. A new one is filled
    // and takes over the storage, which is why no other thread may be using the table now.
    std::vector<std::atomic<int>> resized ((size_t) count);
    for (int i = 0; i < count; ++i)
        resized[(size_t) i].store (i < numParameterEntries() ? controllerOfParameter[(size_t) i].load() : -1);

    controllerOfParameter = std::move (resized);

    // A slot pointing past the new list would name no parameter.
    for (auto& slot : parameterOfController)
        if (slot.load() >= count)
            slot.store (-1);
}

//==============================================================================
void MidiLearnMap::bind (int parameterIndex, int controller) noexcept
{
    if (! juce::isPositiveAndBelow (parameterIndex, numParameterEntries()))
        return;

    // Binding works on both tables in steps. If parameter 2 has controller 7 and parameter 5 has
    // controller 9, bind (5, 7) frees slot 9, gives slot 7 to parameter 5, clears parameter 2's
    // entry and finally stores 7 for parameter 5.
    const int previous = controllerOfParameter[(size_t) parameterIndex].exchange (-1);

    if (juce::isPositiveAndBelow (previous, numControllers))
    {
        int expected = parameterIndex;
        // The slot is cleared only if it still names this parameter; another thread may have given
        // it to a different one.
        parameterOfController[previous].compare_exchange_strong (expected, -1);
    }

    if (juce::isPositiveAndBelow (controller, numControllers))
    {
        // The controller moves to the new parameter.
        const int owner = parameterOfController[controller].exchange (parameterIndex);

        // Binding the same pair again finds the parameter itself as owner, and there is nothing to
        // clear.
        if (owner != parameterIndex && juce::isPositiveAndBelow (owner, numParameterEntries()))
        {
            int expected = controller;
            controllerOfParameter[(size_t) owner].compare_exchange_strong (expected, -1);
        }

        controllerOfParameter[(size_t) parameterIndex].store (controller);
    }

    changed.store (true);
    savePending.store (true);
}

void MidiLearnMap::learnController (int controller) noexcept
{
    // A plain read handles the usual case of no learning without writing to the atomic.
    if (learningIndex.load() < 0)
        return;

    // The exchange takes the index and ends the learning in one step. If learning was cancelled
    // since the read above, it returns -1 and nothing is bound.
    const int parameterIndex = learningIndex.exchange (-1);

    if (parameterIndex >= 0)
        bind (parameterIndex, controller);
}

int MidiLearnMap::parameterForController (int controller) const noexcept
{
    return juce::isPositiveAndBelow (controller, numControllers) ? parameterOfController[controller].load() : -1;
}

int MidiLearnMap::controllerForParameter (int parameterIndex) const noexcept
{
    return juce::isPositiveAndBelow (parameterIndex, numParameterEntries())
               ? controllerOfParameter[(size_t) parameterIndex].load()
               : -1;
}

//==============================================================================
juce::String MidiLearnMap::parameterKey (juce::AudioProcessorParameter& parameter)
{
    if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (&parameter))
        return ranged->getParameterID();

    return parameter.getName (64).removeCharacters (" ");
}

void MidiLearnMap::load (const juce::XmlElement& root)
{
    // Both tables are emptied together, so parameters that the document does not mention end up
    // unbound.
    for (auto& entry : controllerOfParameter)
        entry.store (-1);

    for (auto& slot : parameterOfController)
        slot.store (-1);

    if (processor == nullptr)
        return;

    bool boundAny = false;
    const auto& parameters = processor->getParameters();

    // The parameter list and the table may differ in length, so the shorter one sets the limit.
    for (int i = 0; i < juce::jmin (parameters.size(), numParameterEntries()); ++i)
    {
        auto& parameter = *parameters.getUnchecked (i);
        const auto key = parameterKey (parameter);
        const auto name = parameter.getName (64).removeCharacters (" ");

        int controller = -1;

        // The key that save writes is tried first; the name without spaces is accepted as a second
        // choice.
        if (root.hasAttribute (key))
            controller = readIntAttribute (root, key, -1);
        else if (root.hasAttribute (name))
            controller = readIntAttribute (root, name, -1);
        else
            continue;

        if (controller < 0)
            continue;

        bind (i, controller);
        boundAny = true;
    }

    // One write leaves the same file as a write after every binding would.
    if (boundAny)
        save();
}

bool MidiLearnMap::loadFile()
{
    const juce::File file (settings.midiLearnFile());
    removeStaleTemporaries (file);

    if (! file.existsAsFile())
        return false;

    const auto root = readXmlFile (file);

    if (root == nullptr)
        return false;

    load (*root);
    return true;
}

bool MidiLearnMap::save()
{
    // The flag is lowered before the entries are read. A binding made during the write raises it
    // again and is saved at the next tick.
    savePending.store (false);
    changed.store (true);

    juce::XmlElement root (settings.productName + "_MidiLearn");

    if (processor != nullptr)
    {
        const auto& parameters = processor->getParameters();

        for (int i = 0; i < juce::jmin (parameters.size(), numParameterEntries()); ++i)
        {
            const int controller = controllerOfParameter[(size_t) i].load();

            // Unbound parameters are left out of the file, and load treats a missing attribute as
            // unbound.
            if (controller >= 0)
                root.setAttribute (parameterKey (*parameters.getUnchecked (i)), controller);
        }
    }

    return writeXmlAtomically (juce::File (settings.midiLearnFile()), root);
}

void MidiLearnMap::savePendingChanges()
{
    // Taking the flag with an exchange means one request leads to one save.
    if (savePending.exchange (false))
        save();
}

void MidiLearnMap::remove (juce::AudioProcessorParameter& parameter)
{
    if (processor == nullptr)
        return;

    const int index = processor->getParameters().indexOf (&parameter);

    if (! juce::isPositiveAndBelow (index, numParameterEntries()))
        return;

    const int controller = controllerOfParameter[(size_t) index].exchange (-1);

    if (juce::isPositiveAndBelow (controller, numControllers))
    {
        int expected = index;
        // As in bind, the slot is left alone if it has meanwhile passed to another parameter.
        parameterOfController[controller].compare_exchange_strong (expected, -1);
    }

    // Saving directly is possible because remove runs on the message thread; save also raises
    // changed for the editor.
    save();
}

void MidiLearnMap::timerCallback()
{
    savePendingChanges();
}

} // namespace vantle
