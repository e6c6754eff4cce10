#include "core/banks/PulseBankLoader.h"

#include "core/banks/SampleFile.h"
#include "core/banks/SlotResampler.h"

namespace mivex
{

PulseBankLoader::PulseBankLoader()
    : juce::Thread ("MIVEX bank loader")
{
    formats.registerBasicFormats();
    startThread();
}

PulseBankLoader::~PulseBankLoader()
{
    signalThreadShouldExit();
    wakeup.signal();
    stopThread (-1);

    freeChain (finished.exchange (nullptr));
    freeChain (retired.exchange (nullptr));
    freeChain (awaitingFree);
    delete replaced;
    delete inUse;
}

void PulseBankLoader::setBankList (std::shared_ptr<const SampleBankList> list)
{
    const juce::ScopedLock lock (listLock);
    bankList = std::move (list);
}

void PulseBankLoader::requestBank (int bankIndex) noexcept
{
    auto current = request.load();
    uint64_t next = 0;

    do
    {
        const auto serial = (uint32_t) (current >> 32) + 1u;
        next = ((uint64_t) serial << 32) | (uint32_t) bankIndex;
    }
    while (! request.compare_exchange_weak (current, next));

    wakeup.signal();
}

const PulseSampleSlots* PulseBankLoader::takeLoadedSlots() noexcept
{
    auto* fresh = finished.exchange (nullptr);

    if (fresh == nullptr)
        return nullptr;

    // A set replaced before and never retired is two sets old: no voice plays it any more.
    retireReplacedSlots();

    replaced = inUse;
    inUse = fresh;
    return &inUse->slots;
}

void PulseBankLoader::retireReplacedSlots() noexcept
{
    if (replaced == nullptr)
        return;

    auto* set = std::exchange (replaced, nullptr);
    set->nextRetired = retired.load();
    while (! retired.compare_exchange_weak (set->nextRetired, set)) {}
    wakeup.signal();
}

const PulseSampleSlots* PulseBankLoader::currentSlots() const noexcept
{
    return inUse != nullptr ? &inUse->slots : nullptr;
}

bool PulseBankLoader::waitUntilLoaded (int timeoutMs) const
{
    const auto wanted = (uint32_t) (request.load() >> 32);
    const auto until = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, timeoutMs);

    while ((int32_t) (completedSerial.load() - wanted) < 0)
    {
        if (juce::Time::getMillisecondCounter() >= until)
            return false;

        juce::Thread::sleep (1);
    }

    return true;
}

void PulseBankLoader::readBank (const SampleBank& bank, PulseSampleSlots& slots, juce::AudioFormatManager& formatManager,
                                const std::function<bool()>& shouldStop)
{
    for (int k = 0; k < PulseSampleSlots::numSlots; ++k)
    {
        auto& slot = slots.samples[k];
        slot = PulseSlot();

        if (shouldStop != nullptr && shouldStop())
            continue;

        const auto path = bank.samplePaths[k];

        if (! juce::File::isAbsolutePath (path))
            continue;

        // No reader for the file's extension (".zvw" among them), a file that is not a regular
        // one, or a layout out of bounds leaves the slot silent.
        auto reader = SampleFile::open (juce::File (path), formatManager, shouldStop);

        if (reader == nullptr)
            continue;

        // The slots hold the slots' own rate: a file recorded at another rate is converted here, so
        // that the player, which steps through the slots at their rate, plays it at its own pitch.
        const double fileRate = reader->sampleRate;
        const bool convert = std::isfinite (fileRate) && fileRate > 0.0 && fileRate != PulseSampleSlots::slotSampleRate;
        const int wanted = convert ? SlotResampler::sourceLengthFor (PulseSampleSlots::slotLength, fileRate, PulseSampleSlots::slotSampleRate)
                                   : PulseSampleSlots::slotLength;
        const int length = (int) juce::jmin ((juce::int64) juce::jmin (wanted, SampleFile::maximumFramesRead), reader->lengthInSamples);

        // Read into memory of the file's own length, which a slot at the file's rate then keeps:
        // a short hit costs its length, not a whole slot, even while it is being read.
        std::vector<float> samples ((size_t) length);
        float* channels[] = { samples.data() };
        juce::AudioBuffer<float> channel (channels, 1, length);

        if (! reader->read (&channel, 0, length, 0, true, false))
            continue;

        if (convert)
        {
            std::vector<float> converted ((size_t) PulseSampleSlots::slotLength);
            SlotResampler::resample (samples.data(), length, fileRate, converted.data(), PulseSampleSlots::slotLength,
                                     PulseSampleSlots::slotSampleRate);
            samples = std::move (converted);
        }

        slot.adoptTrimmed (std::move (samples));
    }
}

void PulseBankLoader::run()
{
    uint32_t servedSerial = 0;

    while (! threadShouldExit())
    {
        wakeup.wait (500);
        freeRetired();

        const auto wanted = request.load();
        const auto serial = (uint32_t) (wanted >> 32);

        if (serial == servedSerial || threadShouldExit())
            continue;

        std::shared_ptr<const SampleBankList> list;
        {
            const juce::ScopedLock lock (listLock);
            list = bankList;
        }

        // A bank index without an entry (no banks found, a list that shrank) gives silent slots.
        std::unique_ptr<LoadedSet> set (new LoadedSet());
        const auto bankIndex = (int) (uint32_t) wanted;

        if (list != nullptr)
            if (const auto* bank = list->bankAt (bankIndex))
                readBank (*bank, set->slots, formats, [this] { return threadShouldExit(); });

        if (threadShouldExit())
            break;

        freeChain (finished.exchange (set.release()));   // a set the audio thread never took
        servedSerial = serial;
        completedSerial.store (serial);
    }
}

void PulseBankLoader::freeRetired() noexcept
{
    // Sequentially consistent on both sides: a reader that enters after the count below was read
    // loads the voice's pointer after the audio thread replaced it, so it cannot hold a set of
    // this chain; one that entered before keeps the chain alive until a later pass.
    if (auto* chain = retired.exchange (nullptr))
    {
        auto* last = chain;
        while (last->nextRetired != nullptr)
            last = last->nextRetired;

        last->nextRetired = awaitingFree;
        awaitingFree = chain;
    }

    if (awaitingFree != nullptr && readers.load() == 0)
        freeChain (std::exchange (awaitingFree, nullptr));
}

void PulseBankLoader::freeChain (LoadedSet* set) noexcept
{
    while (set != nullptr)
        delete std::exchange (set, set->nextRetired);
}

} // namespace mivex
