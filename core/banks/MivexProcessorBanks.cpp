/*
 * Fills the list of sample banks from the stored database or a folder scan and gets the chosen
 * bank's samples to the voice. A direct load installs its list at once, while a rescan delivers it
 * through the rescan thread for adoptRescannedBanks() to install. From then on the audio side
 * takes over: updatePulseBank() requests a bank from the loader, and adoptLoadedPulseSlots() picks
 * up the result at the start of a later block.
 */
#include "core/MivexProcessor.h"

namespace mivex
{
namespace
{
    // The samples folder as a folder; a text that is no absolute path names none.
    juce::File samplesFolderOf (vantle::PluginSettings& settings)
    {
        const auto path = settings.samplesFolder();
        return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
    }
}

void MivexProcessor::loadSampleDatabase()
{
    sampleBanks.clear();
    bankNames.clear();

    const auto folder = samplesFolderOf (settings);
    loadGlobalSettings();

    if (auto list = SampleDatabase::read (folder, settings.productName))
        installBankList (std::move (*list));
    else
        rebuildSampleDatabase (false);
}

void MivexProcessor::rebuildSampleDatabase (bool fromRescan)
{
    rescanProgress.store (0.0);

    if (! fromRescan)
    {
        sampleBanks.clear();
        bankNames.clear();
    }

    // The rescan thread reads the settings files through a record of its own: the processor's
    // record and members belong to the message thread.
    vantle::PluginSettings rescanSettings (settings.productName, settings.makerName);
    auto& folderSettings = fromRescan ? rescanSettings : settings;

    const auto folder = samplesFolderOf (folderSettings);

    if (! fromRescan)
        loadGlobalSettings();

    // Only a rescan can be stopped; a direct call scans to the end on the calling thread.
    const auto shouldStop = [this, fromRescan] { return fromRescan && rescanThread.threadShouldExit(); };
    auto list = SampleDatabase::scan (folder, shouldStop, [this] (double p) { rescanProgress.store (p); });

    if (! list)
        return;                           // stopped: the old database and lists stay as they are

    // Written before padding, so the stored database holds the list as scanned.
    SampleDatabase::write (*list, folder, settings.productName);
    SampleDatabase::pad (*list);
    rescanProgress.store (1.0);

    if (fromRescan)
    {
        rescanThread.deliver (std::move (*list));
        return;
    }

    installBankList (std::move (*list));
    bankReloadPending.store (true);
    parametersChanged.exchange (true);
}

bool MivexProcessor::adoptRescannedBanks()
{
    auto list = rescanThread.takeDelivered();

    if (list == nullptr)
        return false;

    installBankList (std::move (*list));

    // Has to follow the installation, which refills bankNames.
    if (params.pulseBank != nullptr)
        params.pulseBank->replaceChoices (bankNames);

    // The pending reload is stored before parametersChanged is raised. The other way round, a
    // block could use up the change flag, find no reload waiting, and leave the new bank
    // unrequested until the next parameter change.
    bankReloadPending.store (true);
    parametersChanged.exchange (true);
    return true;
}

void MivexProcessor::installBankList (SampleBankList list)
{
    sampleBanks = list.banks;
    bankNames = list.names;
    realBankCount = list.realBankCount;
    libraryBankIndex = list.libraryBankIndex;
    noLibrariesFound.store (list.noLibrariesFound);

    // The move comes last because the members above are copied from the same list; the loader gets
    // a shared list that is const from here on.
    bankLoader.setBankList (std::make_shared<const SampleBankList> (std::move (list)));
}

//==============================================================================
void MivexProcessor::updatePulseBank()
{
    if (params.pulseBank == nullptr)
        return;

    if (pulseStartUpdateRequested.exchange (false))
        voice.pulse.startNeedsUpdate = true;

    const int index = params.pulseBank->getIndex();
    // Taken before the test, so a request is used up once. It reloads even an unchanged index,
    // which may stand for a different bank in a new list, and it passes when no libraries were
    // found.
    const bool reloadRequested = bankReloadPending.exchange (false);

    if (reloadRequested || (index != loadedBankIndex.load() && ! noLibrariesFound.load()))
    {
        // Recorded at the request, not on arrival, so that further parameter changes during
        // loading do not request the same bank again.
        loadedBankIndex.store (index);
        bankLoader.requestBank (index);
    }
}

// Returning true makes the block processing run applyParameters() even if no parameter moved, and
// that recomputes the start for the new samples.
bool MivexProcessor::adoptLoadedPulseSlots() noexcept
{
    const auto* slots = bankLoader.takeLoadedSlots();

    if (slots == nullptr)
        return false;

    currentPulseSlots = slots;
    voice.setSampleSlots (slots);
    bankLoader.retireReplacedSlots();   // only now that no reader can find it through the voice
    voice.pulse.startNeedsUpdate = true;
    pulseWaveformChanged.store (true);
    return true;
}

} // namespace mivex
