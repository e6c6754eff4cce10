#include "core/MivexProcessor.h"

namespace mivex
{

// Placeholder: bank loading comes with the sample database.
void MivexProcessor::updatePulseBank() {}

} // namespace mivex
