/*
 * Maps effect records to event queues through a linked list that grows only at its head. Claiming
 * takes over an entry whose effect is null or pushes a new one; releasing just nulls the effect.
 * No entry is unlinked before the module unloads, so walks need no lock.
 */
#include "Vst2EventQueues.h"

#include <atomic>
#include <new>
#include <utility>

namespace mivex::vst2
{
namespace
{
    struct Entry
    {
        std::atomic<const AEffect*> effect { nullptr };   // written on a host's main thread
        Vst2EventQueue events;                           // the instance's audio thread
        Entry* next = nullptr;                           // set once, before the entry is published
    };

    struct Entries
    {
        ~Entries()
        {
            // The module is unloaded: no instance is left.
            for (auto* entry = head.load(); entry != nullptr;)
                delete std::exchange (entry, entry->next);
        }

        std::atomic<Entry*> head { nullptr };
    };

    Entries entries;
}

void Vst2EventQueues::claim (const AEffect* effect)
{
    for (auto* entry = entries.head.load (std::memory_order_acquire); entry != nullptr; entry = entry->next)
    {
        // Reset for each entry, because a failed exchange overwrites it with the owner it found.
        const AEffect* unused = nullptr;
        if (entry->effect.compare_exchange_strong (unused, effect))
        {
            // The previous owner's leftover events must not reach this instance; its dropped count
            // stays.
            entry->events.clear();
            return;
        }
    }

    auto* entry = new (std::nothrow) Entry();
    if (entry == nullptr)
        return;

    entry->effect.store (effect, std::memory_order_relaxed);
    entry->next = entries.head.load (std::memory_order_relaxed);
    // A failed exchange reloads entry->next with the current head, so the empty body suffices.
    // Release ordering makes effect and next visible to walkers that acquire head.
    while (! entries.head.compare_exchange_weak (entry->next, entry, std::memory_order_release, std::memory_order_relaxed)) {}
}

void Vst2EventQueues::release (const AEffect* effect) noexcept
{
    for (auto* entry = entries.head.load (std::memory_order_acquire); entry != nullptr; entry = entry->next)
    {
        const AEffect* owner = effect;
        entry->effect.compare_exchange_strong (owner, nullptr);
    }
}

Vst2EventQueue* Vst2EventQueues::find (const AEffect* effect) noexcept
{
    for (auto* entry = entries.head.load (std::memory_order_acquire); entry != nullptr; entry = entry->next)
        if (entry->effect.load (std::memory_order_acquire) == effect)
            return &entry->events;

    return nullptr;
}

} // namespace mivex::vst2
