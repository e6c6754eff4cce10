// The VST2 side of the window host: MIVEX.so (or any VST2 plug-in) loaded through
// VSTPluginMain, its editor opened with effEditOpen on the host's window, its event loop run
// by effEditIdle, and audioMasterSizeWindow answered by resizing the host's window.

#include "WindowPlugin.h"

#include "hosting/SharedLibrary.h"
#include "pluginterfaces/vst2.x/aeffectx.h"


#include <chrono>
#include <cstring>
#include <thread>

namespace mivex::windowhost
{
namespace
{
using Clock = std::chrono::steady_clock;
using EntryProc = AEffect* (*) (audioMasterCallback);

// Upper bound in milliseconds on the sleep between two effEditIdle calls in pump().
constexpr int idleIntervalMs = 20;

// Drives one VST2 effect through its dispatcher. Calls must come in the order load, openEditor,
// closeEditor; the callback finds the object through the static current, so a second instance
// alive at the same time would take over the first one's callbacks.
class Vst2WindowPlugin final : public WindowPlugin
{
public:
    explicit Vst2WindowPlugin (Display* d) : display (d) { current = this; }

    ~Vst2WindowPlugin() override
    {
        // The editor goes first, then processing is switched off, then effClose, after which the
        // effect must not be used. current is cleared last, so callbacks made during these calls
        // still reach this object.
        closeEditor();
        if (effect != nullptr)
        {
            dispatch (effMainsChanged, 0, 0);
            dispatch (effClose, 0, 0);
        }
        current = nullptr;
    }

    bool load (const std::string& path, std::string& error) override
    {
        // Mapped by the host library for the rest of the process, as hosts keep plug-in modules.
        void* library = hosting::openSharedLibrary (path, "VST2 plug-in", error);
        if (library == nullptr)
            return false;

        auto entry = reinterpret_cast<EntryProc> (hosting::findSymbol (library, "VSTPluginMain"));
        // "main" is the entry name of older VST2 plug-ins, tried only when VSTPluginMain is
        // absent.
        if (entry == nullptr)
            entry = reinterpret_cast<EntryProc> (hosting::findSymbol (library, "main"));
        if (entry == nullptr)
            return fail (error, "no VSTPluginMain");

        effect = entry (hostCallback);
        if (effect == nullptr || effect->magic != kEffectMagic)
            return fail (error, "the entry returned no effect");
        if ((effect->flags & effFlagsHasEditor) == 0)
            return fail (error, "the plug-in has no editor");

        dispatch (effOpen, 0, 0);
        // Rate and block size are set before effMainsChanged switches processing on, and must
        // match what hostCallback answers for them.
        dispatch (effSetSampleRate, 0, 0, nullptr, 48000.0f);
        dispatch (effSetBlockSize, 0, 512);
        dispatch (effMainsChanged, 0, 1);
        return true;
    }

    bool openEditor (Window parent, int& width, int& height) override
    {
        if (open)
            return false;

        // Stored before effEditOpen because the plug-in may send audioMasterSizeWindow while
        // opening, and the callback resizes this window.
        parentWindow = parent;
        ERect* rect = nullptr;
        dispatch (effEditGetRect, 0, 0, &rect);
        if (dispatch (effEditOpen, 0, 0, reinterpret_cast<void*> (parent)) == 0)
            return false;

        // Set before the size is known: if the rectangle is missing, this method returns false but
        // closeEditor() still sends effEditClose.
        open = true;
        // Asked again because the size may only be settled once the editor exists; the reset keeps
        // the earlier pointer from passing as a fresh answer.
        rect = nullptr;
        dispatch (effEditGetRect, 0, 0, &rect);
        if (rect == nullptr)
            return false;

        width = rect->right - rect->left;
        height = rect->bottom - rect->top;
        return true;
    }

    void closeEditor() override
    {
        if (! open)
            return;
        dispatch (effEditClose, 0, 0);
        open = false;
    }

    bool isEditorOpen() const override { return open; }

    // Returns false and leaves width and height untouched when the editor is closed or the plug-in
    // gives no rectangle.
    bool editorSize (int& width, int& height) override
    {
        ERect* rect = nullptr;
        if (! open || dispatch (effEditGetRect, 0, 0, &rect) == 0 || rect == nullptr)
            return false;
        width = rect->right - rect->left;
        height = rect->bottom - rect->top;
        return true;
    }

    bool resizeEditor (int width, int height, int& takenWidth, int& takenHeight) override
    {
        // VST2 has no host-side resize call: a host resizes the plug-in's window, which the
        // plug-in follows, as when the user drags the frame of a host's editor window.
        if (! open)
            return false;

        Window root, parent, *children = nullptr;
        unsigned count = 0;
        if (XQueryTree (display, parentWindow, &root, &parent, &children, &count) == 0 || count == 0)
            return false;

        // XQueryTree lists children from bottom to top, so the last one is the topmost window,
        // taken here as the editor's.
        XResizeWindow (display, children[count - 1], (unsigned) width, (unsigned) height);
        XFree (children);
        XSync (display, False);

        // Gives the plug-in time to notice its new window size; the size then read back may differ
        // from the one asked for.
        pump (300);
        return editorSize (takenWidth, takenHeight);
    }

    // Runs at least one round, even for 0 ms, and may overrun by a sleep: pump (30) idles, sleeps
    // 20, idles and sleeps 20 again, about 40 ms. With the editor closed it only waits.
    void pump (int milliseconds) override
    {
        const auto end = Clock::now() + std::chrono::milliseconds (milliseconds);
        do
        {
            if (open)
                dispatch (effEditIdle, 0, 0);
            std::this_thread::sleep_for (std::chrono::milliseconds (std::min (idleIntervalMs, std::max (1, milliseconds))));
        }
        while (Clock::now() < end);
    }

    int parameterCount() override { return effect != nullptr ? effect->numParams : 0; }

    std::string parameterName (int index) override
    {
        // Zeroed, so a plug-in that writes nothing yields an empty name.
        char name[256] = {};
        dispatch (effGetParamName, index, 0, name);
        return name;
    }

    double parameterValue (int index) override
    {
        return effect != nullptr ? (double) effect->getParameter (effect, index) : -1.0;
    }

private:
    // Always returns false, so load() can set the error and leave in one statement.
    static bool fail (std::string& error, const char* text) { error = text != nullptr ? text : "unknown"; return false; }

    // Needs a non-null effect, so callers check it or rely on a successful load().
    VstIntPtr dispatch (VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr = nullptr, float opt = 0.0f)
    {
        return effect->dispatcher (effect, opcode, index, value, ptr, opt);
    }

    // Runs inside the plug-in's calls, possibly already during its entry function, before effect
    // is assigned; it therefore works through current and ignores the AEffect argument.
    static VstIntPtr VSTCALLBACK hostCallback (AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt)
    {
        auto* s = current;
        switch (opcode)
        {
            case audioMasterVersion: return 2400;
            case audioMasterCurrentId: return 0;
            case audioMasterGetSampleRate: return 48000;
            case audioMasterGetBlockSize: return 512;
            case audioMasterGetCurrentProcessLevel: return 1; // the user interface thread
            case audioMasterGetProductString:
                if (ptr != nullptr) std::strcpy (static_cast<char*> (ptr), "mivex-window-host");
                return 1;
            case audioMasterCanDo:
                return ptr != nullptr && std::strcmp (static_cast<const char*> (ptr), "sizeWindow") == 0 ? 1 : 0;
            case audioMasterSizeWindow:
                if (s == nullptr) return 0;
                // Width arrives in index and height in value: 800 and 600 log "request_resize 800
                // 600". The window is resized at once, while the requested fields let the host's
                // loop apply the size again after its next pump.
                s->requestedWidth = index;
                s->requestedHeight = (int) value;
                s->events.push_back ("request_resize " + std::to_string (index) + " " + std::to_string (value));
                XResizeWindow (s->display, s->parentWindow, (unsigned) index, (unsigned) value);
                // Waits until the server has handled the resize, so the plug-in sees the new size
                // when the callback returns.
                XSync (s->display, False);
                return 1;
            case audioMasterAutomate:
                // The new value comes in opt; parameter 3 set to 0.5 logs "param_value 3
                // 0.500000".
                if (s != nullptr) s->events.push_back ("param_value " + std::to_string (index) + " " + std::to_string (opt));
                return 1;
            case audioMasterBeginEdit:
                if (s != nullptr) s->events.push_back ("gesture_begin " + std::to_string (index));
                return 1;
            case audioMasterEndEdit:
                if (s != nullptr) s->events.push_back ("gesture_end " + std::to_string (index));
                return 1;
            case audioMasterUpdateDisplay:
            case audioMasterIOChanged:
                return 1;
            default:
                return 0;
        }
    }

    // The callback carries no host pointer before the effect exists; one plug-in per host.
    static inline Vst2WindowPlugin* current = nullptr;

    Display* display;
    // The window last passed to openEditor(), which the caller owns; it is not reset on close.
    Window parentWindow = 0;
    AEffect* effect = nullptr;
    bool open = false;
};

} // namespace

// The display is borrowed and must stay open while the plug-in lives. The result needs a
// successful load() before its editor is opened.
std::unique_ptr<WindowPlugin> makeVst2Plugin (Display* display)
{
    return std::make_unique<Vst2WindowPlugin> (display);
}

} // namespace mivex::windowhost
