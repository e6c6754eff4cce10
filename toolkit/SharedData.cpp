#include "toolkit/SharedData.h"

namespace vantle
{
namespace
{
#ifdef JucePlugin_Name
    const char* const productName = JucePlugin_Name;
#else
    const char* const productName = "MIVEX";
#endif
}

std::shared_ptr<SharedData> SharedData::getInstance()
{
    // A mutex rather than a spin lock: the first caller decodes all images while it holds it.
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
    : juce::Thread (juce::String (productName) + "GraphicUpdate"),
      decoded (std::make_shared<const SkinImages> (SkinImages::decodeEmbedded())),
      current (decoded)
{
}

SharedData::~SharedData()
{
    signalThreadShouldExit();
    wake.signal();
    stopThread (destructorWaitMs);
}

std::shared_ptr<const SkinImages> SharedData::getImages() const
{
    const std::lock_guard<std::mutex> lock (setLock);
    return current;
}

void SharedData::loadImages()
{
    juce::uint64 request;
    {
        const std::lock_guard<std::mutex> lock (requestLock);
        request = ++lastRequest;
    }
    install (std::make_shared<const SkinImages> (SkinImages::decodeEmbedded()), 0.0f, 0.0f, request);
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
        juce::uint64 request;
        {
            const std::lock_guard<std::mutex> lock (requestLock);
            request = ++lastRequest;
        }
        install (renderSet (brightness, contrast, [] { return false; }), brightness, contrast, request);
        return;
    }

    {
        const std::lock_guard<std::mutex> lock (requestLock);
        pendingRequest = ++lastRequest;
        pendingBrightness = brightness;
        pendingContrast = contrast;
        pending = true;
        Waiter w;
        w.hasWindow = waiter != nullptr;
        w.window = waiter;
        w.onFinished = std::move (onFinished);
        waiters.push_back (std::move (w));
    }

    if (! isThreadRunning())
        startThread (juce::Thread::Priority::normal);
    wake.signal();
}

void SharedData::run()
{
    while (! threadShouldExit())
    {
        float brightness, contrast;
        juce::uint64 request;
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

        if (served.empty())
        {
            wake.wait (-1);
            continue;
        }

        auto set = renderSet (brightness, contrast, [this] { return threadShouldExit(); });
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
    if (brightness == 0.0f && contrast == 0.0f)
        return decoded;

    auto set = std::make_shared<SkinImages>();
    for (int i = 0; i < SkinImages::count; ++i)
    {
        if (shouldStop())
            return nullptr;
        const auto& source = (*decoded)[i];
        (*set)[i] = source.isValid() ? applyBrightnessContrast (source, brightness, contrast) : source;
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
    const float factor = 259.0f * (100.0f * contrast + 255.0f) / (255.0f * (259.0f - 100.0f * contrast));
    const float offset = 128.0f * brightness;

    auto result = source.createCopy();
    juce::Image::BitmapData data (result, juce::Image::BitmapData::readWrite);

    // The mapping depends on the component alone: one table per pass.
    juce::uint8 table[256];
    for (int v = 0; v < 256; ++v)
    {
        float out = ((float) v - 128.0f) * factor + 128.0f + offset;
        if (! (out > 0.0f))
            out = 0.0f;
        out = juce::jmin (255.0f, out);
        table[v] = (juce::uint8) out;
    }

    for (int y = 0; y < data.height; ++y)
    {
        if (result.getFormat() == juce::Image::ARGB)
        {
            // What getPixelColour and setPixelColour do, without their per-pixel overhead:
            // components are mapped unpremultiplied and stored premultiplied again.
            auto* pixel = reinterpret_cast<juce::PixelARGB*> (data.getLinePointer (y));
            for (int x = 0; x < data.width; ++x, ++pixel)
            {
                auto p = *pixel;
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
    return result;
}

} // namespace vantle
