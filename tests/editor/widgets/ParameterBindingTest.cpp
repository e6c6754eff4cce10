// The binding that ties every parameter widget to its parameter, through the product's own
// widgets: the gestures the host sees and the refresh without notification.
#include "editor/widgets/CustomSlider.h"
#include "editor/widgets/VerticalDragLine.h"
#include "support/GestureRecorder.h"
#include "support/StubAudioProcessor.h"
#include "../../toolkit/ToolkitTestSupport.h"

#include <gtest/gtest.h>

namespace
{
/** A processor that only holds parameters, so that they can tell a host of gestures. */
class ParameterHolder : public mivex::test::StubAudioProcessor
{
public:
    ParameterHolder() : StubAudioProcessor ("Holder")
    {
        addParameter (level = new juce::AudioParameterFloat ("Level", "Level", 0.0f, 1.0f, 0.25f));
        addParameter (length = new juce::AudioParameterChoice ("Length", "Length", juce::StringArray { "1", "2", "3", "4" }, 0));
    }

    juce::AudioParameterFloat* level = nullptr;
    juce::AudioParameterChoice* length = nullptr;
};

const juce::ModifierKeys leftButton (juce::ModifierKeys::leftButtonModifier);
}

TEST (ParameterBinding, EditsReachTheHostInsideOneGestureAndTheRefreshWritesNothing)
{
    ParameterHolder holder;
    mivex::test::GestureRecorder host (holder);

    // The stepped slider's press picks the third position; the Pulse Start line is dragged.
    mivex::CustomSlider slider;
    slider.setBounds (0, 0, 200, 20);
    slider.setNumPositions (4);
    slider.setParameter (holder.length);
    slider.mouseDown (vantle::test::mouseEventOn (slider, { (float) slider.positionCentreX (2), 10.0f }, leftButton));

    mivex::VerticalDragLine line;
    line.setBounds (0, 0, 100, 60);
    line.setParameter (holder.level);
    line.mouseDown (vantle::test::mouseEventOn (line, { 50.0f, 30.0f }, leftButton));
    line.mouseDrag (vantle::test::mouseEventOn (line, { 60.0f, 30.0f }, leftButton));

    const std::vector<juce::String> expected { "begin 1", "set 1 0.6667", "end 1", "begin 0", "set 0 0.6000", "end 0" };
    EXPECT_EQ (host.events, expected);

    // The host moves both; the widgets follow without telling it anything back.
    host.events.clear();
    holder.length->setValueNotifyingHost (holder.length->convertTo0to1 (3.0f));
    holder.level->setValueNotifyingHost (0.9f);
    host.events.clear();
    slider.updateFromParameter();
    line.updateFromParameter();
    EXPECT_EQ (slider.getPosition(), 3);
    EXPECT_FLOAT_EQ (line.getValue(), 0.9f);
    EXPECT_TRUE (host.events.empty());
}
