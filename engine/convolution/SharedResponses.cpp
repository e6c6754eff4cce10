/*
 * Looks up a prepared response by key in one process-wide list under one lock, and runs the
 * builder only when no live copy is found. The list holds weak references, so the shared pointers
 * handed out decide how long an entry lives.
 */
#include "engine/convolution/SharedResponses.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace mivex
{
namespace
{
    struct Entries
    {
        std::mutex lock;
        std::vector<std::pair<SharedResponses::Key, std::weak_ptr<const PreparedResponse>>> list;

        void forgetExpired()
        {
            list.erase (std::remove_if (list.begin(), list.end(), [] (const auto& e) { return e.second.expired(); }),
                        list.end());
        }
    };

    Entries& entries()
    {
        static Entries instance;
        return instance;
    }
}

std::shared_ptr<const PreparedResponse> SharedResponses::findOrBuild (const Key& key, const Builder& build)
{
    auto& shared = entries();
    const std::lock_guard<std::mutex> guard (shared.lock);
    shared.forgetExpired();

    // lock() can still return null after the purge: the last owner may let go meanwhile, since
    // releasing takes no mutex.
    for (const auto& [k, entry] : shared.list)
        if (k == key)
            if (auto found = entry.lock())
                return found;

    auto built = build();

    if (built != nullptr)
        shared.list.emplace_back (key, built);

    return built;
}

} // namespace mivex
