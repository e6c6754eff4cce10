#pragma once

#include "toolkit/SkinImages.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace vantle
{

/** The process-wide store of the 39 skin images, shared by every plug-in instance, and their
    re-render for the user's brightness and contrast.

    The store holds one set at rest: the images as decoded from the PNG data compiled into the
    plug-in when brightness and contrast are 0, or as re-rendered for the values in use. The set
    is made when something first asks for it (an editor opening), so an instance whose editor is
    never opened decodes nothing; from then on it lives as long as the store. A re-render decodes
    each image afresh from the PNG data and adjusts it, building a whole fresh set from one copy
    of (brightness, contrast), then swaps the set in under a lock; readers take the current set
    under the same lock (getImages) and keep it as long as they like. Passes therefore never
    share images, no set ever mixes two settings, and the set a pass replaces is freed as soon as
    its last reader lets go of it.

    Requests with a completion run on the store's own thread ("<product>GraphicUpdate").
    Requests that arrive while a pass runs collapse into one next pass with the latest values;
    every requester is told when the pass that covers its request is done. The thread never
    touches a component and never waits for the message thread: it posts each completion to the
    message thread, where it runs only if its window (held by a weak reference) still exists.
    A pass checks for exit between images, and the destructor waits for it at most
    destructorWaitMs. */
class SharedData : private juce::Thread
{
public:
    /** The live store of the process, or a new one; safe to call from any thread. The store is
        destroyed when the last holder lets go. */
    static std::shared_ptr<SharedData> getInstance();

    SharedData();
    ~SharedData() override;

    /** The current set, made on the first call for the values of the latest request; hold on to
        it while drawing from it. Any thread. */
    std::shared_ptr<const SkinImages> getImages();

    /** True once a set has been made. */
    bool hasImages() const;

    /** Installs the unadjusted pictures: the set in use when it is unadjusted, else one decoded
        afresh from the embedded PNG data. */
    void loadImages();

    /** Re-renders every image for these values (each held in -0.5..0.5 by the callers).
        Without onFinished the pass runs at once on the calling thread; before any set has been
        made it only records the values, which the first set is then made for; for the values of
        the set in use it has nothing to render. With onFinished, the pass runs on the store's
        thread and onFinished is called on the message thread when it is done: when a waiter
        component is given, only while that component still exists. */
    void setBrightnessContrast (float brightness, float contrast, std::function<void()> onFinished = {},
                                juce::Component* waiter = nullptr);

    /** The values of the installed set (or of the set to be made). */
    float getBrightness() const;
    float getContrast() const;

    /** True while a pass of the store's thread is pending or running. */
    bool isRendering() const;

    /** One image adjusted: every R, G, B component v becomes (v - 128) F + 128 + 128 b, limited to
        0..255 and truncated, with F = 259 (100 c + 255) / (255 (259 - 100 c)); alpha is kept. */
    static juce::Image applyBrightnessContrast (const juce::Image& source, float brightness, float contrast);

    /** How long the destructor waits for a running pass. */
    static constexpr int destructorWaitMs = 4000;

private:
    struct Waiter
    {
        bool hasWindow = false;
        juce::Component::SafePointer<juce::Component> window;
        std::function<void()> onFinished;
    };

    void run() override;

    /** A set for these values: the set in use when it has them, else one decoded from the
        embedded PNG data; nullptr when shouldStop answered true between two images. */
    std::shared_ptr<const SkinImages> renderSet (float brightness, float contrast, const std::function<bool()>& shouldStop) const;
    void install (std::shared_ptr<const SkinImages> set, float brightness, float contrast, juce::uint64 request);
    juce::uint64 nextRequest();

    /** Maps every R, G, B component of the image in place (see applyBrightnessContrast). */
    static void adjustInPlace (juce::Image& image, float brightness, float contrast);

    // Guarded by setLock (any thread).
    mutable std::mutex setLock;
    std::shared_ptr<const SkinImages> current;   // null until the first set is made
    float currentBrightness = 0.0f, currentContrast = 0.0f;
    juce::uint64 currentRequest = 0;        // the request whose values the set in use (or to be made) has

    // Held by getImages while it makes the first set, so that callers on several threads decode once.
    std::mutex firstSetLock;

    // Guarded by requestLock: written by requesters (any thread), taken by the store's thread.
    mutable std::mutex requestLock;
    juce::uint64 lastRequest = 0;
    bool pending = false;                    // a threaded pass is wanted
    bool running = false;                    // the store's thread is in a pass
    float pendingBrightness = 0.0f, pendingContrast = 0.0f;
    juce::uint64 pendingRequest = 0;
    std::vector<Waiter> waiters;

    juce::WaitableEvent wake;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SharedData)
};

} // namespace vantle
