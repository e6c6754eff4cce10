#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <string>
#include <vector>

namespace mivex::windowhost
{

/** A loaded deliverable as the window host drives it: its editor embedded in a window of the
    host, its event loop pumped by the host, its parameters read through its own interface. */
class WindowPlugin
{
public:
    virtual ~WindowPlugin() = default;

    /** Loads the library and makes one instance through the format's own entry. */
    virtual bool load (const std::string& path, std::string& error) = 0;

    /** Opens the editor inside parent; returns its size. */
    virtual bool openEditor (Window parent, int& width, int& height) = 0;
    virtual void closeEditor() = 0;
    virtual bool isEditorOpen() const = 0;

    /** The editor's size as the plug-in reports it. */
    virtual bool editorSize (int& width, int& height) = 0;

    /** The host resizes the editor; returns the size the plug-in took. */
    virtual bool resizeEditor (int width, int height, int& takenWidth, int& takenHeight) = 0;

    /** Runs the plug-in's share of the event loop for up to milliseconds. */
    virtual void pump (int milliseconds) = 0;

    virtual int parameterCount() = 0;
    virtual std::string parameterName (int index) = 0;
    virtual double parameterValue (int index) = 0;

    /** Lines the plug-in's host callbacks produced since the last call (resize requests,
        parameter edits), for the script's output. */
    std::vector<std::string> takeEvents() { auto e = std::move (events); events.clear(); return e; }

    /** Set by the plug-in when it asks the host to resize its window. */
    int requestedWidth = 0, requestedHeight = 0;

protected:
    std::vector<std::string> events;
};

std::unique_ptr<WindowPlugin> makeClapPlugin (Display* display);
std::unique_ptr<WindowPlugin> makeVst2Plugin (Display* display);

} // namespace mivex::windowhost
