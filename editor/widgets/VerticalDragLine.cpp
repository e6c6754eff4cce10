#include "editor/widgets/VerticalDragLine.h"

#include "toolkit/ToolkitArt.h"

namespace mivex
{

VerticalDragLine::VerticalDragLine()
{
    state.randomizerLockable = true;
    setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
    lockIcon.setImage (vantle::ToolkitArt::loadImage ("lockClosed.png"), juce::RectanglePlacement::centred);
    lockIcon.setInterceptsMouseClicks (false, false);
    lockIcon.setAlwaysOnTop (true);
    addChildComponent (lockIcon);
    lockIcon.setBounds (2, 2, 13, 13);
}

VerticalDragLine::~VerticalDragLine() = default;

void VerticalDragLine::setValue (float newValue)
{
    newValue = juce::jlimit (0.0f, maximumValue, newValue);
    if (newValue != value)
    {
        value = newValue;
        repaint();
    }
}

void VerticalDragLine::paint (juce::Graphics& g)
{
    juce::Path clip;
    clip.addRoundedRectangle ((float) insetLeft, (float) insetTop, (float) (getWidth() - insetRight - insetLeft),
                              (float) (getHeight() - insetBottom - insetTop), cornerRadius);
    g.reduceClipRegion (clip);
    const int x = juce::roundToInt ((float) getWidth() * value);
    if (x > 0)
    {
        g.setColour (lineColour);
        g.fillRect ((float) x - lineWidth / 2.0f, 0.0f, lineWidth, (float) getHeight());
    }
}

void VerticalDragLine::mouseDown (const juce::MouseEvent& e)
{
    const auto mods = vantle::ParameterMenus::pressModifiers (e, state.leftHandedMouse);
    if (mods.isRightButtonDown() && (state.lockable || state.randomizerLockable || state.midiLearnable))
    {
        buildContextMenu();
        vantle::ParameterMenus::show (contextMenu, *this, *this, 24, [this] (int r) { handleMenuResult (r); });
    }
    dragging = true;
    valueAtPress = value;
    xAtPress = e.position.x;
}

void VerticalDragLine::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging || getWidth() <= 0)
        return;
    const float v = juce::jlimit (0.0f, maximumValue, (e.position.x - xAtPress) / (float) getWidth() + valueAtPress);
    if (! juce::approximatelyEqual (v, value))
    {
        value = v;
        repaint();
        if (onValueChange)
            onValueChange();
    }
}

void VerticalDragLine::mouseUp (const juce::MouseEvent&) { dragging = false; }

void VerticalDragLine::resized() { value = juce::jlimit (0.0f, maximumValue, value); }

void VerticalDragLine::visibilityChanged() { lockIcon.setVisible (isVisible() && state.locked); }

void VerticalDragLine::lookAndFeelChanged() { contextMenu.setLookAndFeel (&getLookAndFeel()); }

void VerticalDragLine::setLocked (bool shouldBeLocked)
{
    if (state.lockable)
    {
        state.locked = shouldBeLocked;
        lockIcon.setVisible (shouldBeLocked && isVisible());
        repaint();
    }
    else
    {
        lockIcon.setVisible (false);
    }
    if (state.randomizerLockable)
        state.randomizerLock = shouldBeLocked;
}

void VerticalDragLine::buildContextMenu()
{
    contextMenu.clear();
    const auto& ids = vantle::ParameterMenus::knobAndButtonIds;
    if (state.midiLearnable)
    {
        juce::PopupMenu learn;
        vantle::ParameterMenus::addLearnItems (learn, state, ids);
        contextMenu.addSubMenu ("MIDI Learn", learn);
        contextMenu.addSeparator();
    }
    if (state.lockable)
    {
        juce::PopupMenu lock;
        vantle::ParameterMenus::addLockItems (lock, state, *this, ids);
        contextMenu.addSubMenu ("Parameter Lock", lock);
    }
}

void VerticalDragLine::handleMenuResult (int result)
{
    using namespace vantle::WidgetActions;
    switch (result)
    {
        case 1: setLocked (true); sendActionMessage (lockParameterUpdate); break;
        case 2: setLocked (false); sendActionMessage (lockParameterUpdate); break;
        case 3: sendActionMessage (lockParameterAll); break;
        case 4: sendActionMessage (unlockParameterAll); break;
        case 5: state.midiLearnState = 1; sendActionMessage (midiLearning); break;
        case 6: state.midiLearnState = 0; sendActionMessage (midiLearnCancel); break;
        case 7:
            state.midiLearnState = 0;
            state.removeLearnedMark = true;
            sendActionMessage (removeMidiLearned);
            break;
        default: break;
    }
}

} // namespace mivex
