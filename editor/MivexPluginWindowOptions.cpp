// The options menu: global settings, presets through the clipboard, shared switches, the skin's
// brightness and contrast, the window size, the web site and the about window.
#include "editor/MivexPluginWindow.h"

#include "core/MivexProcessor.h"
#include "editor/MakerLinks.h"
#include "editor/MivexEditor.h"
#include "toolkit/ToolkitArt.h"

namespace mivex
{
namespace
{
    namespace keys = vantle::settingsKeys;

    // One entry of the brightness and contrast menus: the text shown and the offset stored for it,
    // where 0 leaves the skin unchanged.
    struct LookStep { const char* label; float value; };
    const LookStep lookSteps[] = {
        { "-30%", -0.3f }, { "-25%", -0.25f }, { "-20%", -0.2f }, { "-15%", -0.15f }, { "-10%", -0.1f }, { "-5%", -0.05f },
        { "0%", 0.0f },
        { "+5%", 0.05f }, { "+10%", 0.1f }, { "+15%", 0.15f }, { "+20%", 0.2f }, { "+25%", 0.25f }, { "+30%", 0.3f },
    };

    std::unique_ptr<juce::Drawable> cogIcon (juce::Colour colour)
    {
        return vantle::ToolkitArt::loadDrawable ("cog.svg", colour);
    }
}

// Builds the menu anew, because the ticks are fixed when an item is added. Called before each
// showing, it picks up settings changed since the last one.
void MivexPluginWindow::buildOptionsMenu()
{
    optionsMenu.clear();
    juce::Component::SafePointer<MivexPluginWindow> self (this);

    // Each action runs later, from the menu: it finds the window only while it still exists.
    auto act = [self] (std::function<void (MivexPluginWindow&)> action)
    {
        // Wraps an action in a callback with its own copies of the safe pointer and the action, so
        // both outlive this function. If the window has gone by then, the callback does nothing.
        return [self, action]
        {
            if (auto* window = self.getComponent())
                action (*window);
        };
    };

    // Makes the action for one MIDI switch. The flag is captured by reference and belongs to the
    // processor, so the click changes the live switch, not a copy.
    auto toggleMidi = [act] (std::atomic<bool>& flag)
    {
        return act ([&flag] (MivexPluginWindow& w)
        {
            // Reads the flag at the time of the click, so the result does not depend on the tick
            // drawn earlier.
            flag.store (! flag.load());
            w.processor.saveGlobalSettings();
            w.processor.resendAllParameters();
        });
    };

    juce::PopupMenu midi;
    midi.addItem ("MIDI notes set the sequencer rate", true, processor.midiToRate.load(), toggleMidi (processor.midiToRate));
    midi.addItem ("MIDI notes set the pulse pitch", true, processor.midiToPulsePitch.load(), toggleMidi (processor.midiToPulsePitch));
    midi.addItem ("MIDI notes set the noise clock", true, processor.midiToNoiseClock.load(), toggleMidi (processor.midiToNoiseClock));
    midi.addItem ("MIDI notes start and stop the sequencer", true, processor.midiToStart.load(), toggleMidi (processor.midiToStart));

    juce::PopupMenu banksPath;
    banksPath.addItem ("Choose a custom banks folder...", act ([] (MivexPluginWindow& w) { w.chooseCustomBanksFolder(); }));
    banksPath.addItem ("Reset the banks folder to the default", act ([] (MivexPluginWindow& w) { w.resetBanksFolder(); }));
    banksPath.addSeparator();
    banksPath.addItem ("Open the banks folder", act ([] (MivexPluginWindow& w) { w.openBanksFolder(); }));

    juce::PopupMenu global;
    global.addSubMenu ("MIDI", midi);
    global.addSubMenu ("Banks Path", banksPath);
    // Goes through its own method because the voice has to be prepared again; the saturation
    // switch below only needs its flag flipped and saved.
    global.addItem ("Pulse fade-out", true, processor.pulseFadeout.load(), act ([] (MivexPluginWindow& w) { w.togglePulseFadeout(); }));
    global.addItem ("Output saturation", true, processor.outputSaturation.load(), act ([] (MivexPluginWindow& w)
    {
        w.processor.outputSaturation.store (! w.processor.outputSaturation.load());
        w.processor.saveGlobalSettings();
    }));

    const auto textColour = getLookAndFeel().findColour (juce::Label::textColourId);
    optionsMenu.addSubMenu ("Global Settings", global, true, cogIcon (textColour));
    optionsMenu.addSeparator();

    juce::PopupMenu presets;
    presets.addItem ("Copy preset to the clipboard", act ([] (MivexPluginWindow& w) { w.processor.copyPresetToClipboard(); }));
    presets.addItem ("Paste preset from the clipboard", act ([] (MivexPluginWindow& w) { w.processor.pastePresetFromClipboard(); }));
    optionsMenu.addSubMenu ("Presets", presets);
    optionsMenu.addSeparator();

    // The shared switches are read from the file each time: another instance may have changed them.
    settings.loadSharedSettings();
    // Captured by value: the click writes the opposite of what the menu showed, even if another
    // instance changed the switch in between.
    const bool newsOn = settings.getShared (keys::news);
    optionsMenu.addItem ("News and update notices", true, newsOn, act ([newsOn] (MivexPluginWindow& w)
    {
        // Loads again just before writing, so saving does not put back older values of the other
        // shared switches.
        w.settings.loadSharedSettings();
        w.settings.setShared (keys::news, ! newsOn);
        w.settings.saveSharedSettings();
    }));

    optionsMenu.addItem ("Left-handed mouse", true, processor.leftHandedMouse, act ([] (MivexPluginWindow& w) { w.toggleLeftHandedMouse(); }));
    optionsMenu.addSeparator();

    // The processor's copy takes over the shared value here, so the tick and the next toggle start
    // from what the file says.
    processor.accelerateGui = settings.getShared (keys::accelerateGui);
    optionsMenu.addItem ("GPU drawing (OpenGL)", true, processor.accelerateGui, act ([] (MivexPluginWindow& w) { w.toggleGpuDrawing(); }));

    // Builds both menus from the same steps; the flag picks which of the two processor values is
    // ticked and later written.
    auto lookMenu = [this, act] (bool isBrightness)
    {
        juce::PopupMenu menu;
        const float current = isBrightness ? processor.brightness : processor.contrast;

        for (const auto& step : lookSteps)
        {
            const float value = step.value;
            // The tick needs an exact match, so a stored value that is not in the table leaves
            // every entry unticked. The step's value is copied into the action, which runs after
            // this loop has ended.
            menu.addItem (step.label, true, current == value, act ([isBrightness, value] (MivexPluginWindow& w)
            {
                (isBrightness ? w.processor.brightness : w.processor.contrast) = value;
                w.processor.saveGlobalSettings();
                w.applyBrightnessContrast();
            }));
        }

        return menu;
    };

    juce::PopupMenu look;
    look.addSubMenu ("Brightness", lookMenu (true));
    look.addSubMenu ("Contrast", lookMenu (false));
    look.addSeparator();
    look.addItem ("Reset", act ([] (MivexPluginWindow& w)
    {
        w.processor.brightness = 0.0f;
        w.processor.contrast = 0.0f;
        w.processor.saveGlobalSettings();
        w.applyBrightnessContrast();
    }));
    optionsMenu.addSubMenu ("Skin", look);

    // The ticks cover ranges, so an in-between scale still marks an entry: 0.9 ticks 75% and 1.1
    // ticks 125%. Below 0.5 or above 2 nothing is ticked.
    const double scale = processor.windowScale;
    struct SizeItem { const char* text; double scale; bool ticked; };
    const SizeItem sizes[] = { { "75%", 0.75, scale >= 0.5 && scale < 0.99 },
                               { "100%", 1.0, scale >= 0.99 && scale <= 1.01 },
                               { "125%", 1.25, scale > 1.01 && scale <= 2.0 } };

    juce::PopupMenu windowSize;
    for (const auto& size : sizes)
    {
        // Copied because the table of sizes is local and gone when the action runs.
        const double s = size.scale;
        windowSize.addItem (size.text, true, size.ticked, act ([s] (MivexPluginWindow& w) { w.setWindowScale (s); }));
    }
    optionsMenu.addSubMenu ("Window size", windowSize);
    optionsMenu.addSeparator();

    // Needs nothing from the window, so it is not wrapped in the check for a living one.
    optionsMenu.addItem ("Visit the web site", [] { juce::URL (makerLinks::webSite).launchInDefaultBrowser(); });
    optionsMenu.addItem ("About", act ([] (MivexPluginWindow& w) { w.aboutWindow.show(); }));
}

void MivexPluginWindow::showOptionsMenu()
{
    buildOptionsMenu();
    // Returns at once; the chosen action is called later from the message loop, which is why the
    // actions guard their window pointer.
    optionsMenu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&optionsButton));
}

//==============================================================================
void MivexPluginWindow::startBankRescan()
{
    // Set even when a scan is already running, in which case no second one is started.
    bankListPending = true;
    if (! processor.rescanThread.isThreadRunning())
        processor.rescanThread.startThread (juce::Thread::Priority::low);
}

void MivexPluginWindow::openBanksFolder()
{
    folderOpener.open (juce::File (processor.settings.samplesFolder()));
}

void MivexPluginWindow::chooseCustomBanksFolder()
{
    // The chooser is limited to existing folders, and the result arrives in
    // customBanksFolderChosen.
    launchFileChooser (std::make_unique<juce::FileChooser> ("Choose the banks folder", juce::File (processor.settings.samplesFolder())),
                       juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectDirectories,
                       &MivexPluginWindow::customBanksFolderChosen);
}

void MivexPluginWindow::customBanksFolderChosen (const juce::File& folder)
{
    // An empty file means the chooser was cancelled: the old path stays and no rescan starts.
    if (folder == juce::File())
        return;

    // The path is stored and saved before the rescan starts at the end.
    processor.customBanksPath = folder.getFullPathName();
    processor.saveGlobalSettings();
    tellUser ("Custom Banks Folder saved!", "The Custom Banks Folder has been saved.");
    startBankRescan();
}

void MivexPluginWindow::resetBanksFolder()
{
    processor.customBanksPath = {};
    processor.saveGlobalSettings();
    tellUser ("Banks Folder reset!", "The Banks Folder has been reset to default.");
    startBankRescan();
}

// Everything between the two suspendProcessing calls runs with audio held off. A new early return
// in between would leave the plug-in silent, so the second call must be reached on every path.
void MivexPluginWindow::togglePulseFadeout()
{
    // The audio thread never sees half-changed fade times: it is held off meanwhile.
    processor.suspendProcessing (true);
    processor.pulseFadeout.store (! processor.pulseFadeout.load());
    processor.saveGlobalSettings();
    // The voice gets the new switch before prepare, so that it is prepared with the new setting.
    processor.voice.setPulseFadeout (processor.pulseFadeout.load());
    processor.voice.prepare (processor.sampleRate);
    processor.suspendProcessing (false);
}

void MivexPluginWindow::toggleLeftHandedMouse()
{
    // Loaded first so that the save below writes this switch together with the current values of
    // the others.
    settings.loadSharedSettings();
    processor.leftHandedMouse = ! processor.leftHandedMouse;
    settings.setShared (keys::leftHandedMouse, processor.leftHandedMouse);
    settings.saveSharedSettings();
    // The widgets hold their own copies of the setting and would keep the old one without this.
    applyLeftHandedMouse();
}

void MivexPluginWindow::toggleGpuDrawing()
{
    processor.accelerateGui = ! processor.accelerateGui;
    settings.loadSharedSettings();
    settings.setShared (keys::accelerateGui, processor.accelerateGui);
    settings.saveSharedSettings();

    if (processor.accelerateGui)
    {
        // Attached to the top-level component, so the whole window is drawn through OpenGL, and
        // only if the context is not attached already.
        if (! openGLContext.isAttached())
            openGLContext.attachTo (*getTopLevelComponent());
    }
    else
    {
        openGLContext.detach();
    }
}

void MivexPluginWindow::setWindowScale (double scale)
{
    processor.windowScale = scale;
    // Keeps the editor's position and scales the design size. The casts drop fractions: a design
    // length of 501 at 0.75 gives 375.75 and becomes 375.
    editor.setBounds (editor.getX(), editor.getY(), (int) (scale * MivexEditor::designWidth), (int) (scale * MivexEditor::designHeight));
    processor.saveGlobalSettings();
}

void MivexPluginWindow::applyLeftHandedMouse()
{
    forEachBinding (false, [this] (vantle::ParameterBinding&, vantle::ParameterWidgetState& state)
    {
        // Copies the processor's switch into the state of each widget visited, so this has to run
        // again whenever the switch changes.
        state.leftHandedMouse = processor.leftHandedMouse;
    });
}

} // namespace mivex
