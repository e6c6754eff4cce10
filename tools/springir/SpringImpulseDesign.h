#pragma once

// What the built-in spring impulse response is made to be, beyond its sound: shared by its
// generator and by the tests that check the resource against it.
namespace mivex::springir
{

constexpr int channelCount = 2;

// Sum of squared samples of each channel (samples read as value / 2^23), left louder.
constexpr double channelEnergy[channelCount] = { 18.42, 15.80 };

} // namespace mivex::springir
