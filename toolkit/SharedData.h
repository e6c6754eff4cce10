#pragma once

#include <functional>
#include <memory>

namespace vantle
{

// Placeholder: the process-wide skin image store comes with the GUI toolkit.
class SharedData
{
public:
    /** The one store of the process; it lives while any instance holds a share. */
    static std::shared_ptr<SharedData> getInstance()
    {
        static std::weak_ptr<SharedData> instance;
        auto shared = instance.lock();
        if (shared == nullptr)
            instance = shared = std::make_shared<SharedData>();
        return shared;
    }

    /** Re-renders every skin image for a brightness and contrast; with no completion action the
        pass runs at once on the calling thread. */
    void setBrightnessContrast (float newBrightness, float newContrast, std::function<void()> onDone = {})
    {
        brightness = newBrightness;
        contrast = newContrast;
        if (onDone)
            onDone();
    }

    float brightness = 0.0f, contrast = 0.0f;
};

} // namespace vantle
