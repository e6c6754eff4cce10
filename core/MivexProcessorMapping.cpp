#include "core/MivexProcessor.h"

namespace mivex
{

void MivexProcessor::applyParameters()
{
    updatePulseBank();

    setBypassed (! params.bypass->get());
}

} // namespace mivex
