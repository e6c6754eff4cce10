#pragma once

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
};

} // namespace vantle
