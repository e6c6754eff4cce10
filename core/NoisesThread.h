#pragma once

#include <juce_core/juce_core.h>

namespace mivex
{

// Placeholder: the sample-bank rescan comes with the core.
class NoisesThread : public juce::Thread
{
public:
    NoisesThread() : juce::Thread ("NoisesThread") {}
    ~NoisesThread() override { stopThread (-1); }

    void run() override {}
};

} // namespace mivex
