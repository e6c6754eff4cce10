#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace mivex::test
{

/** One convolution run: block sizes, response length, and the size of every call (0: random). */
struct ConvolverCase
{
    int headBlockSize;
    int tailBlockSize;
    int responseLength;
    int callSize;
};

constexpr int fullResponseLength = 288000;   // six seconds at 48 kHz

/** Every response length around the partition edges, each with every call pattern. */
inline std::vector<ConvolverCase> convolverCases()
{
    std::vector<ConvolverCase> cases;

    for (auto [B, T] : { std::pair { 16, 64 }, std::pair { 256, 8192 } })
        for (int length : { 1, B - 1, B, B + 1, T, T + 1, 2 * T, 2 * T + 1, fullResponseLength })
            for (int call : { 1, 300, B, 0 })
                cases.push_back ({ B, T, length, call });

    return cases;
}

inline std::string convolverCaseName (const ConvolverCase& c)
{
    return "head" + std::to_string (c.headBlockSize) + "_tail" + std::to_string (c.tailBlockSize)
         + "_length" + std::to_string (c.responseLength)
         + (c.callSize > 0 ? "_calls" + std::to_string (c.callSize) : std::string ("_randomCalls"));
}

// gtest prints a case by its name, not as the bytes of the struct.
inline void PrintTo (const ConvolverCase& c, std::ostream* os) { *os << convolverCaseName (c); }

/** At least twenty tail blocks, ending inside a block. */
inline size_t convolverInputLength (const ConvolverCase& c)
{
    return (size_t) (21 * c.tailBlockSize + 37);
}

} // namespace mivex::test
