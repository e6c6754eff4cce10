#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vantle
{

// Placeholder: the in-house look-and-feel comes with the GUI toolkit.
class VantleLookAndFeel : public juce::LookAndFeel_V4
{
};

} // namespace vantle
