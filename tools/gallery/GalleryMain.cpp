// mivex-gallery: a real window with every widget of the toolkit and the editor's own widgets,
// bound to real parameters of a MivexProcessor and drawn from the skin images.
//
//   mivex-gallery [--documents DIR] [--param ID=VALUE]... [--layout FILE] [--report FILE]
//                 [--snapshot FILE.png] [--quit-after MS]
//   mivex-gallery --check-screenshot SHOT.png --layout FILE
//
// --documents   the folder that stands in for the system's documents folder (the data root)
// --param       a parameter's normalised value before the window opens (ID: name without spaces)
// --layout      writes "knob ID x y w h frame strip frames" and "button ..." lines, screen
//               coordinates, once the window shows
// --report      rewrites "ID=value" lines of every parameter every 100 ms
// --snapshot    writes the window's content as drawn, then goes on
// --check-screenshot  compares each 129-frame knob of the layout in a screenshot with every
//               frame of its strip and prints "knob ID best=B frame=F": B the frame that fits best
#include "tools/gallery/GalleryWindow.h"

#include "core/vantle/platform/DataRoot.h"
#include "toolkit/ToolkitArt.h"

#include <X11/Xlib.h>

#include <iostream>

namespace
{
using namespace mivex;

/** Without a window manager (a bare X server in CI) the window-manager atoms that JUCE only
    looks up do not exist and it sets properties with None. Interning them first makes the
    window work there; the connection stays open so the server keeps them. */
struct WindowManagerAtoms
{
    WindowManagerAtoms()
    {
        display = XOpenDisplay (nullptr);
        if (display == nullptr)
            return;
        for (auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_PING",
                            "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_STATE",
                            "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_FULLSCREEN", "_NET_FRAME_EXTENTS", "_NET_WM_ALLOWED_ACTIONS",
                            "_NET_WORKAREA", "_MOTIF_WM_HINTS", "_WIN_HINTS", "KWM_WIN_DECORATION", "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE" })
            XInternAtom (display, name, False);
        XSync (display, False);
    }
    ~WindowManagerAtoms()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }
    Display* display = nullptr;
};

struct Options
{
    juce::File documents, layout, report, snapshot, checkScreenshot;
    juce::StringPairArray params;
    int quitAfterMs = 0;
};

class GalleryWindow : public juce::DocumentWindow
{
public:
    explicit GalleryWindow (MivexProcessor& processor)
        : juce::DocumentWindow ("MIVEX widget gallery", juce::Colours::black, juce::DocumentWindow::closeButton)
    {
        setUsingNativeTitleBar (false);
        setTitleBarHeight (0);
        setContentOwned (new gallery::GalleryContent (processor), true);
        setTopLeftPosition (0, 0);
        setVisible (true);
    }

    void closeButtonPressed() override { juce::MessageManager::getInstance()->stopDispatchLoop(); }

    gallery::GalleryContent* content() { return dynamic_cast<gallery::GalleryContent*> (getContentComponent()); }
};

class Reporter : public juce::Timer
{
public:
    Reporter (GalleryWindow& w, const Options& o) : window (w), options (o) { startTimer (100); }

    void timerCallback() override
    {
        auto* content = window.content();
        if (content == nullptr)
            return;
        if (! layoutWritten && options.layout != juce::File() && window.isShowing())
        {
            options.layout.replaceWithText (content->describeLayout());
            layoutWritten = true;
        }
        if (! snapshotWritten && options.snapshot != juce::File())
        {
            auto image = content->createComponentSnapshot (content->getLocalBounds(), true, 1.0f);
            options.snapshot.deleteFile();
            juce::FileOutputStream out (options.snapshot);
            juce::PNGImageFormat().writeImageToStream (image, out);
            snapshotWritten = true;
        }
        if (options.report != juce::File())
        {
            auto tmp = options.report.getSiblingFile (options.report.getFileName() + ".tmp");
            tmp.replaceWithText (content->describeParameters());
            tmp.moveFileTo (options.report);
        }
        if (options.quitAfterMs > 0 && juce::Time::getMillisecondCounter() - start > (juce::uint32) options.quitAfterMs)
            juce::MessageManager::getInstance()->stopDispatchLoop();
    }

private:
    GalleryWindow& window;
    const Options& options;
    bool layoutWritten = false, snapshotWritten = false;
    juce::uint32 start = juce::Time::getMillisecondCounter();
};

int checkScreenshot (const Options& options)
{
    auto shot = juce::ImageFileFormat::loadFrom (options.checkScreenshot);
    if (! shot.isValid())
    {
        std::cerr << "cannot read " << options.checkScreenshot.getFullPathName() << "\n";
        return 1;
    }
    juce::StringArray lines;
    lines.addLines (options.layout.loadFileAsString());
    int checked = 0;
    for (auto& line : lines)
    {
        auto f = juce::StringArray::fromTokens (line, " ", "");
        if (f.size() < 9 || f[0] != "knob" || f[8].getIntValue() != 129)
            continue;
        const juce::Rectangle<int> r (f[2].getIntValue(), f[3].getIntValue(), f[4].getIntValue(), f[5].getIntValue());
        const auto strip = vantle::ToolkitArt::loadImage (f[7].toRawUTF8());
        if (! strip.isValid() || ! shot.getBounds().contains (r))
            continue;
        const int frameH = strip.getHeight() / 129;

        int best = -1;
        double bestScore = 1.0e30;
        for (int frame = 0; frame < 129; ++frame)
        {
            juce::Image scaled (juce::Image::ARGB, r.getWidth(), r.getHeight(), true, juce::SoftwareImageType());
            {
                juce::Graphics g (scaled);
                g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
                g.drawImage (strip.getClippedImage ({ 0, frame * frameH, strip.getWidth(), frameH }), scaled.getBounds().toFloat());
            }
            double score = 0;
            int n = 0;
            for (int y = 0; y < r.getHeight(); ++y)
                for (int x = 0; x < r.getWidth(); ++x)
                {
                    const auto a = scaled.getPixelAt (x, y);
                    if (a.getAlpha() < 250)
                        continue;
                    const auto b = shot.getPixelAt (r.getX() + x, r.getY() + y);
                    score += std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
                    ++n;
                }
            score /= juce::jmax (1, n);
            if (score < bestScore)
            {
                bestScore = score;
                best = frame;
            }
        }
        std::cout << "knob " << f[1] << " best=" << best << " frame=" << f[6] << " score=" << bestScore << "\n";
        ++checked;
    }
    return checked > 0 ? 0 : 1;
}
}

int main (int argc, char* argv[])
{
    Options options;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const juce::String key (argv[i]), value (argv[i + 1]);
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (value);
        if (key == "--documents") options.documents = file;
        else if (key == "--layout") options.layout = file;
        else if (key == "--report") options.report = file;
        else if (key == "--snapshot") options.snapshot = file;
        else if (key == "--check-screenshot") options.checkScreenshot = file;
        else if (key == "--param") options.params.set (value.upToFirstOccurrenceOf ("=", false, false), value.fromFirstOccurrenceOf ("=", false, false));
        else if (key == "--quit-after") options.quitAfterMs = value.getIntValue();
        else
        {
            std::cerr << "unknown option " << key << "\n";
            return 2;
        }
    }

    WindowManagerAtoms atoms;
    juce::ScopedJuceInitialiser_GUI juce;

    if (options.checkScreenshot != juce::File())
        return checkScreenshot (options);

    if (options.documents != juce::File())
    {
        options.documents.createDirectory();
        vantle::platform::overrideCommonDocumentsFolder (options.documents);
    }

    int result = 0;
    {
        MivexProcessor processor;
        for (auto& id : options.params.getAllKeys())
        {
            bool found = false;
            for (auto* p : processor.getParameters())
                if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p); ranged != nullptr && ranged->getParameterID() == id)
                {
                    ranged->setValueNotifyingHost (options.params[id].getFloatValue());
                    found = true;
                }
            if (! found)
            {
                std::cerr << "no parameter " << id << "\n";
                result = 2;
            }
        }

        if (result == 0)
        {
            auto window = std::make_unique<GalleryWindow> (processor);
            Reporter reporter (*window, options);
            juce::MessageManager::getInstance()->runDispatchLoop();
            reporter.stopTimer();
            window.reset();
        }
    }
    return result;
}
