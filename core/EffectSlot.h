#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace mivex
{

/** The four re-orderable effects by their effect number: the values an effect order holds, one
    per slot, each once. The numbers are what the routing window writes; they never change. */
enum class EffectSlot : uint32_t
{
    echo = 0,
    octaveFilter = 1,
    phaser = 2,
    spring = 3
};

constexpr int numEffectSlots = 4;

/** Which effect each slot runs, slot 0 first. */
using EffectOrder = std::array<EffectSlot, numEffectSlots>;

constexpr EffectOrder defaultEffectOrder { EffectSlot::echo, EffectSlot::octaveFilter, EffectSlot::phaser, EffectSlot::spring };

/** An order as one word, one effect number a byte (slot 0 lowest). */
constexpr uint32_t packEffectOrder (const EffectOrder& order) noexcept
{
    uint32_t packed = 0;
    for (int slot = 0; slot < numEffectSlots; ++slot)
        packed |= ((uint32_t) order[(size_t) slot] & 0xffu) << (8 * slot);
    return packed;
}

/** Unpacks a word into an order; false (and order untouched) unless it holds each effect once. */
constexpr bool unpackEffectOrder (uint32_t packed, EffectOrder& order) noexcept
{
    EffectOrder unpacked {};
    uint32_t seen = 0;

    for (int slot = 0; slot < numEffectSlots; ++slot)
    {
        const auto number = (packed >> (8 * slot)) & 0xffu;
        if (number >= (uint32_t) numEffectSlots)
            return false;

        unpacked[(size_t) slot] = (EffectSlot) number;
        seen |= 1u << number;
    }

    if (seen != (1u << numEffectSlots) - 1u)
        return false;

    order = unpacked;
    return true;
}

} // namespace mivex
