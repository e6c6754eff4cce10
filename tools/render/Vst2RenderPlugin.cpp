/*
 * Hosts one VST2 module so that a render can play notes through it. load creates the instance,
 * loadState and setParameter set its sound, prepare sets the bus layout and sizes the work buffer,
 * and renderBlock then turns transport and notes into audio one block at a time. prepare has to
 * succeed before renderBlock, which renders into the channels allocated there. The play head is
 * shared: renderBlock stores the block's transport in it, and the plug-in reads it back through
 * getPosition.
 */
#include "render/Vst2RenderPlugin.h"

namespace mivex::render
{

std::unique_ptr<Vst2RenderPlugin> Vst2RenderPlugin::load (const juce::File& module, double sampleRate, int blockSize, juce::String& error)
{
    std::unique_ptr<Vst2RenderPlugin> result (new Vst2RenderPlugin());

    if (! module.existsAsFile())
    {
        error = "no VST2 plug-in at " + module.getFullPathName();
        return nullptr;
    }

    juce::OwnedArray<juce::PluginDescription> found;
    result->format.findAllTypesForFile (found, module.getFullPathName());
    if (found.isEmpty())
    {
        error = "no VST2 plug-in found in " + module.getFullPathName();
        return nullptr;
    }

    // A module can describe several plug-ins; the first one found is used.
    result->description = *found.getFirst();
    result->instance = result->format.createInstanceFromDescription (result->description, sampleRate, blockSize, error);
    if (result->instance == nullptr)
        return nullptr;

    // The instance keeps this raw pointer. The address holds when result is returned, because the
    // object stays on the heap and just the unique_ptr moves.
    result->instance->setPlayHead (&result->playHead);
    return result;
}

Vst2RenderPlugin::~Vst2RenderPlugin()
{
    release();
}

juce::String Vst2RenderPlugin::describe() const
{
    return instance->getName() + " by " + description.manufacturerName + ", version " + description.version + " (VST2)";
}

juce::StringArray Vst2RenderPlugin::parameterIds() const
{
    juce::StringArray ids;
    for (auto* p : instance->getParameters())
        ids.add (p->getName (256).removeCharacters (" "));
    return ids;
}

// The match ignores case and takes the first hit. Names are stripped of spaces but id is not, so
// "Filter Cutoff" is found as "filtercutoff", and an id with a space finds nothing.
juce::AudioProcessorParameter* Vst2RenderPlugin::findParameter (const juce::String& id) const
{
    for (auto* p : instance->getParameters())
        if (p->getName (256).removeCharacters (" ").equalsIgnoreCase (id))
            return p;
    return nullptr;
}

bool Vst2RenderPlugin::setParameter (const juce::String& id, float normalised, juce::String& error)
{
    auto* p = findParameter (id);
    if (p == nullptr)
    {
        error = "no parameter " + id;
        return false;
    }

    p->setValue (juce::jlimit (0.0f, 1.0f, normalised));
    return true;
}

float Vst2RenderPlugin::getParameter (const juce::String& id) const
{
    const auto* p = findParameter (id);
    // Normalised values lie in 0 to 1, so -1 marks an unknown id.
    return p != nullptr ? p->getValue() : -1.0f;
}

bool Vst2RenderPlugin::loadState (const juce::MemoryBlock& state, juce::String& error)
{
    // The host state is the plug-in's own chunk, handed over as a project restore would.
    if (! juce::VSTPluginFormat::setChunkData (instance.get(), state.getData(), (int) state.getSize(), false))
    {
        error = "the plug-in refused the state chunk";
        return false;
    }
    return true;
}

bool Vst2RenderPlugin::prepare (double sampleRate, int maxBlockSize, juce::String& error)
{
    auto layout = instance->getBusesLayout();
    if (! layout.outputBuses.isEmpty())
        layout.getChannelSet (false, 0) = juce::AudioChannelSet::stereo();

    if (! instance->setBusesLayout (layout))
    {
        error = "the plug-in has no stereo output";
        return false;
    }

    instance->prepareToPlay (sampleRate, maxBlockSize);
    // processBlock reads inputs and writes outputs in one buffer, so it needs the larger of both
    // counts, read after the layout is set; the 2 covers the stereo copy in renderBlock.
    work.setSize (juce::jmax (2, instance->getTotalNumInputChannels(), instance->getTotalNumOutputChannels()), maxBlockSize);
    midi.ensureSize (4096);
    prepared = true;
    return true;
}

void Vst2RenderPlugin::renderBlock (juce::AudioBuffer<float>& stereoOut, int numFrames,
                                    const TransportState& transport, const std::vector<NoteEvent>& notes)
{
    playHead.transport = transport;

    midi.clear();
    for (const auto& n : notes)
        midi.addEvent (n.on ? juce::MidiMessage::noteOn (1, n.key, n.velocity)
                            : juce::MidiMessage::noteOff (1, n.key, n.velocity),
                       n.sampleInBlock);

    // This wraps the memory of work without copying, so numFrames must not exceed the maxBlockSize
    // given to prepare. Clearing it gives silent inputs and drops the previous block.
    juce::AudioBuffer<float> block (work.getArrayOfWritePointers(), work.getNumChannels(), numFrames);
    block.clear();
    instance->processBlock (block, midi);

    for (int ch = 0; ch < 2; ++ch)
        stereoOut.copyFrom (ch, 0, block, juce::jmin (ch, block.getNumChannels() - 1), 0, numFrames);
}

void Vst2RenderPlugin::release()
{
    // The flag makes a second call do nothing, and instance is null when load gave up early and
    // the destructor runs.
    if (prepared && instance != nullptr)
        instance->releaseResources();
    prepared = false;
}

juce::Optional<juce::AudioPlayHead::PositionInfo> Vst2RenderPlugin::PlayHead::getPosition() const
{
    PositionInfo info;
    info.setBpm (transport.bpm);
    info.setPpqPosition (transport.beats);
    info.setTimeInSeconds (transport.seconds);
    info.setTimeInSamples (transport.samples);
    info.setTimeSignature (TimeSignature { transport.numerator, transport.denominator });
    info.setPpqPositionOfLastBarStart (transport.barStartBeats);
    info.setBarCount (transport.barNumber);
    info.setIsPlaying (transport.playing);
    return info;
}

} // namespace mivex::render
