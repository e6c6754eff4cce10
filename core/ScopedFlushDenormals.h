#pragma once

#include <juce_core/juce_core.h>

#if JUCE_INTEL
 #include <xmmintrin.h>
#endif

namespace mivex
{

/** Switches on flush-to-zero and denormals-are-zero for its lifetime and then restores the caller's
    floating-point control state exactly, whatever mode the host thread used. */
class ScopedFlushDenormals
{
public:
   #if JUCE_INTEL
    static constexpr unsigned int flushBits = 0x8040; // FTZ and DAZ of the SSE control and status register

    ScopedFlushDenormals() noexcept : saved (_mm_getcsr()) { _mm_setcsr (saved | flushBits); }
    ~ScopedFlushDenormals() noexcept { _mm_setcsr (saved); }

   private:
    const unsigned int saved;
   #else
   private:
    const juce::ScopedNoDenormals noDenormals;
   #endif

    JUCE_DECLARE_NON_COPYABLE (ScopedFlushDenormals)
};

} // namespace mivex
