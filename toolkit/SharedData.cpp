/*
 * Keeps one current skin set and replaces it either on the caller's thread or, for a request with
 * a completion, on the store's own thread in run. Each pass pairs its values with a request number
 * and goes through renderSet and install, so a slow pass cannot overwrite a newer one. setLock
 * guards the installed state and requestLock the queue; the two are never held together, and
 * neither is held while images are decoded. firstSetLock is taken before setLock.
 */
#include "toolkit/SharedData.h"

namespace vantle
{
namespace
{
    const char* const productName = "MIVEX";
}

std::shared_ptr<SharedData> SharedData::getInstance()
{
    // Serialises the look-up and the construction (which decodes nothing: the images are made
    // when first asked for).
    static std::mutex instanceLock;
    static std::weak_ptr<SharedData> instance;

    const std::lock_guard<std::mutex> lock (instanceLock);
    if (auto live = instance.lock())
        return live;
    auto created = std::make_shared<SharedData>();
    instance = created;
    return created;
}

SharedData::SharedData()
    : juce::Thread (juce::String (productName) + "GraphicUpdate")
{
}

SharedData::~SharedData()
{
    signalThreadShouldExit();
    // run waits on wake without a time limit, so the exit flag alone would not be noticed there.
    wake.signal();
    stopThread (destructorWaitMs);
}

std::shared_ptr<const SkinImages> SharedData::getImages()
{
    {
        const std::lock_guard<std::mutex> lock (setLock);
        if (current != nullptr)
            return current;
    }

    // Other callers wait here while one decodes, then find its set at the top of the loop. setLock
    // cannot be held for this, because renderSet and install take it themselves.
    const std::lock_guard<std::mutex> making (firstSetLock);

    for (;;)
    {
        float brightness, contrast;
        juce::uint64 request;
        {
            const std::lock_guard<std::mutex> lock (setLock);
            if (current != nullptr)
                return current;
            brightness = currentBrightness;
            contrast = currentContrast;
            // Example: this call reads request 0 and renders while setBrightnessContrast records
            // request 1; install refuses 0, current is still null, and the next turn renders for
            // request 1.
            request = currentRequest;
        }

        // A request that came in meanwhile wins over this set; the loop then makes one for it.
        install (renderSet (brightness, contrast, [] { return false; }), brightness, contrast, request);
    }
}

bool SharedData::hasImages() const
{
    const std::lock_guard<std::mutex> lock (setLock);
    return current != nullptr;
}

juce::uint64 SharedData::nextRequest()
{
    const std::lock_guard<std::mutex> lock (requestLock);
    return ++lastRequest;
}

void SharedData::loadImages()
{
    const auto request = nextRequest();
    install (renderSet (0.0f, 0.0f, [] { return false; }), 0.0f, 0.0f, request);
}

float SharedData::getBrightness() const
{
    const std::lock_guard<std::mutex> lock (setLock);
    return currentBrightness;
}

float SharedData::getContrast() const
{
    const std::lock_guard<std::mutex> lock (setLock);
    return currentContrast;
}

bool SharedData::isRendering() const
{
    const std::lock_guard<std::mutex> lock (requestLock);
    return pending || running;
}

void SharedData::setBrightnessContrast (float brightness, float contrast, std::function<void()> onFinished,
                                        juce::Component* waiter)
{
    if (! onFinished)
    {
        const auto request = nextRequest();
        {
            // Before anything has asked for the images there is nothing to render: the first set
            // is made for these values.
            const std::lock_guard<std::mutex> lock (setLock);
            if (current == nullptr)
            {
                // Another thread may have recorded a later request between nextRequest and this
                // lock; its values then stay.
                if (request > currentRequest)
                {
                    currentBrightness = brightness;
                    currentContrast = contrast;
                    currentRequest = request;
                }
                return;
            }
        }
        install (renderSet (brightness, contrast, [] { return false; }), brightness, contrast, request);
        return;
    }

    {
        const std::lock_guard<std::mutex> lock (requestLock);
        // Number, values and waiter change under one lock, so run takes a matching group. Requests
        // for 0.1 and then 0.3 during a pass leave one further pass at 0.3 that serves both
        // waiters.
        pendingRequest = ++lastRequest;
        pendingBrightness = brightness;
        pendingContrast = contrast;
        pending = true;
        Waiter w;
        // A null window alone could mean that none was given or that it has been deleted; this
        // flag tells the two apart.
        w.hasWindow = waiter != nullptr;
        w.window = waiter;
        w.onFinished = std::move (onFinished);
        waiters.push_back (std::move (w));
    }

    if (! isThreadRunning())
        startThread (juce::Thread::Priority::normal);
    // The event holds a signal until a wait consumes it, so one sent before run reaches its wait
    // is not lost.
    wake.signal();
}

void SharedData::run()
{
    while (! threadShouldExit())
    {
        float brightness = 0.0f, contrast = 0.0f;   // set with the waiters they serve
        juce::uint64 request = 0;
        std::vector<Waiter> served;
        {
            const std::lock_guard<std::mutex> lock (requestLock);
            if (! pending)
            {
                running = false;
            }
            else
            {
                pending = false;
                running = true;
                brightness = pendingBrightness;
                contrast = pendingContrast;
                request = pendingRequest;
                served.swap (waiters);
            }
        }

        // A waiter is added whenever pending is set, so an empty list means there is no pass to
        // make.
        if (served.empty())
        {
            wake.wait (-1);
            continue;
        }

        auto set = renderSet (brightness, contrast, [this] { return threadShouldExit(); });
        // A null set means exit was asked for; the waiters taken for this pass are dropped
        // uncalled.
        if (set == nullptr)
            break;
        install (std::move (set), brightness, contrast, request);

        // Completions go to the message thread; a closed window's completion is dropped there.
        for (auto& w : served)
            juce::MessageManager::callAsync ([w = std::move (w)]
            {
                if (w.hasWindow && w.window == nullptr)
                    return;
                w.onFinished();
            });
    }

    const std::lock_guard<std::mutex> lock (requestLock);
    running = false;
}

std::shared_ptr<const SkinImages> SharedData::renderSet (float brightness, float contrast,
                                                          const std::function<bool()>& shouldStop) const
{
    {
        // The set in use already shows these values (the decoded pictures for 0 and 0).
        const std::lock_guard<std::mutex> lock (setLock);
        if (current != nullptr && currentBrightness == brightness && currentContrast == contrast)
            return current;
    }

    // At 0 and 0 the mapping is the identity (factor 1, offset 0); skipping it also spares
    // translucent pixels the rounding of unpremultiplying and premultiplying.
    const bool unadjusted = brightness == 0.0f && contrast == 0.0f;

    // Each image is decoded and adjusted in turn: the pass holds one image beside the new set.
    auto set = std::make_shared<SkinImages>();
    for (int i = 0; i < SkinImages::count; ++i)
    {
        if (shouldStop())
            return nullptr;
        auto& image = (*set)[i];
        image = SkinImages::decode (i);
        if (image.isValid() && ! unadjusted)
            adjustInPlace (image, brightness, contrast);
    }
    return set;
}

void SharedData::install (std::shared_ptr<const SkinImages> set, float brightness, float contrast, juce::uint64 request)
{
    const std::lock_guard<std::mutex> lock (setLock);
    // Passes can finish out of order (a settings pass beside a thread pass): the latest request wins.
    if (request < currentRequest)
        return;
    current = std::move (set);
    currentBrightness = brightness;
    currentContrast = contrast;
    currentRequest = request;
}

juce::Image SharedData::applyBrightnessContrast (const juce::Image& source, float brightness, float contrast)
{
    // Copies of a juce::Image share their pixels, so without createCopy the mapping would change
    // the source.
    auto result = source.createCopy();
    adjustInPlace (result, brightness, contrast);
    return result;
}

void SharedData::adjustInPlace (juce::Image& image, float brightness, float contrast)
{
    // With contrast 0.5 and brightness 0.25, factor is about 1.482 and offset 32: 100 becomes 118,
    // 200 reaches 266.7 and is held at 255, and 0 falls below zero and is held at 0. Contrast
    // within -0.5..0.5 keeps the divisor well above zero.
    const float factor = 259.0f * (100.0f * contrast + 255.0f) / (255.0f * (259.0f - 100.0f * contrast));
    const float offset = 128.0f * brightness;

    juce::Image::BitmapData data (image, juce::Image::BitmapData::readWrite);

    // The mapping depends on the component alone: one table per pass.
    juce::uint8 table[256];
    for (int v = 0; v < 256; ++v)
    {
        float out = ((float) v - 128.0f) * factor + 128.0f + offset;
        // The negated test also turns NaN into 0; converting NaN to an integer would be undefined.
        if (! (out > 0.0f))
            out = 0.0f;
        out = juce::jmin (255.0f, out);
        table[v] = (juce::uint8) out;
    }

    for (int y = 0; y < data.height; ++y)
    {
        if (image.getFormat() == juce::Image::ARGB)
        {
            // What getPixelColour and setPixelColour do, without their per-pixel overhead:
            // components are mapped unpremultiplied and stored premultiplied again.
            auto* pixel = reinterpret_cast<juce::PixelARGB*> (data.getLinePointer (y));
            for (int x = 0; x < data.width; ++x, ++pixel)
            {
                auto p = *pixel;
                // Stored components are scaled by alpha, so looking them up directly would map a
                // translucent pixel as if it were darker.
                p.unpremultiply();
                p.setARGB (p.getAlpha(), table[p.getRed()], table[p.getGreen()], table[p.getBlue()]);
                p.premultiply();
                *pixel = p;
            }
        }
        else
        {
            for (int x = 0; x < data.width; ++x)
            {
                const auto c = data.getPixelColour (x, y);
                data.setPixelColour (x, y, juce::Colour (table[c.getRed()], table[c.getGreen()], table[c.getBlue()], c.getAlpha()));
            }
        }
    }
}

} // namespace vantle
