#include "core/MivexProcessor.h"

namespace mivex
{

void MivexProcessor::applyParameters()
{
    setBypassed (! params.bypass->get());
}

} // namespace mivex
