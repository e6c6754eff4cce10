/*
 * Returns the embedded spring impulse data together with its size.
 */
#include "engine/convolution/SpringImpulse.h"

#include "MivexBinaryData.h"

namespace mivex
{

SpringImpulseData builtInSpringImpulse() noexcept
{
    return { MivexBinaryData::SpringImpulse_wav, (size_t) MivexBinaryData::SpringImpulse_wavSize };
}

} // namespace mivex
