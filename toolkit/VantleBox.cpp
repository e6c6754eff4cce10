/*
 * Keeps a combo box in step with a parameter and lets the user change it by chevron clicks, the
 * wheel or the list. Chevron clicks go through step, which spaces out selections; the wheel
 * selects directly. The timers carry the shared state: 0 dims a pressed chevron, 1 waits for the
 * list to close, 2 marks recent user activity, 10 spaces steps and 11 delivers a delayed one. Item
 * pictures must be added before attachToParameter, and createArrowButtons called once the box has
 * its size.
 */
#include "toolkit/VantleBox.h"

#include "toolkit/ToolkitArt.h"

namespace vantle
{

VantleBox::VantleBox()
    : juce::ComboBox (juce::String())
{
    lockPicture = ToolkitArt::loadImage ("lockClosed.png");
    lockIcon.setImage (lockPicture, juce::RectanglePlacement::centred);
    lockIcon.setAlwaysOnTop (true);
    lockIcon.setInterceptsMouseClicks (false, false);
    addChildComponent (lockIcon);
    lockIcon.setBounds (2, 2, 13, 13);

    binding.showParameter = [this] (const juce::RangedAudioParameter& p, bool force)
    {
        // An unforced refresh must not pull the selection back while the user is stepping or has
        // the list open.
        if (! force && (isTimerRunning (0) || isTimerRunning (1) || isTimerRunning (2) || isPopupActive()))
            return;
        // Ids start at 1 because juce::ComboBox uses 0 for no selection: choice 2 has id 3.
        const int id = choiceIndexOf (p) + 1;
        if (getSelectedId() == id && lastShownId == id)
            return;
        lastShownId = id;
        setSelectedId (id, juce::dontSendNotification);
        showSelectedPicture();
        repaint();
    };
}

VantleBox::~VantleBox()
{
    animator.cancelAllAnimations (false);
}

void VantleBox::attachToParameter (juce::RangedAudioParameter* newParameter, int x, int y, int width)
{
    binding.setParameter (newParameter);
    setBounds (x, y, width, 25);
    setJustificationType (juce::Justification::centred);
    setScrollWheelEnabled (true);
    wheelStepping = true;
    updateFromParameter (false);
    state.lockable = true;
    state.randomizerLockable = true;
    if (! itemPictures.isEmpty())
    {
        showItemPictures = true;
        addAndMakeVisible (itemPictureView);
        itemPictureView.setBounds (0, 0, width, 25);
        itemPictureView.setInterceptsMouseClicks (false, false);
        itemPictureView.setMouseCursor (juce::MouseCursor::PointingHandCursor);
        // The refresh above ran before showItemPictures was set here, so the picture still has to
        // be shown.
        showSelectedPicture();
    }
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
}

void VantleBox::addExtraItem (const juce::String& text, const juce::Image& picture)
{
    if (text.isNotEmpty())
        addItem (text, extraItemId);
    if (picture.isValid())
        itemPictures.add (picture);
    hasExtraItem = true;
}

void VantleBox::clearItems()
{
    itemPictures.clear();
    clear (juce::dontSendNotification);
    hasExtraItem = false;
    lastShownId = -1;
}

void VantleBox::updateFromParameter (bool force)
{
    binding.refresh (force);
}

float VantleBox::getParameterValueForSelection() const
{
    auto* parameter = getParameter();
    if (parameter == nullptr)
        return 0.0f;
    const auto& range = parameter->getNormalisableRange();
    // In a linear range of 0 to 4 with step 1, id 3 gives index 2 and a result of 0.5. With
    // nothing selected, id 0 gives start - 1, which snaps back to start.
    const float index = range.start + (float) (getSelectedId() - 1);
    return range.convertTo0to1 (range.snapToLegalValue (index));
}

int VantleBox::lastRegularIndex() const
{
    // The extra item is taken to be the last row: 5 choices and an extra one make 6 rows and give
    // 4.
    return getNumItems() - (hasExtraItem ? 2 : 1);
}

void VantleBox::selectPreviousItem() { step (-1); }
void VantleBox::selectNextItem() { step (1); }

void VantleBox::step (int direction)
{
    startTimer (2, 1000);
    const int n = getNumItems();
    const int last = lastRegularIndex();
    auto wrap = [last] (int i) { return i < 0 ? last : (i > last ? 0 : i); };

    // Quick steps go on from the one still waiting to be selected.
    const int from = (isTimerRunning (10) || isTimerRunning (11)) ? pendingIndex : getSelectedItemIndex();
    int i = wrap (from + direction);
    // Disabled items are passed over; the guard ends the search when every item is disabled.
    if (n > 1)
        for (int guard = 0; guard < 2 * n && ! isItemEnabled (getItemId (i)); ++guard)
            i = wrap (i + direction);

    pendingIndex = i;
    // Steps at 0, 40 and 80 ms from item 2: 3 is selected at once, while 4 and 5 only move
    // pendingIndex and restart timer 11, which selects 5 at about 180 ms. Listeners never hear of
    // 4.
    if (! isTimerRunning (10))
    {
        setSelectedItemIndex (i, juce::sendNotificationAsync);
        startTimer (10, 100);
    }
    else
    {
        startTimer (11, 100);
    }

    showSelectedPicture();

    if (chevrons)
    {
        auto* pressed = direction < 0 ? leftChevron.get() : rightChevron.get();
        if (pressed != nullptr)
        {
            animator.cancelAnimation (pressed, false);
            pressed->setVisible (true);
            pressed->setAlpha (229.0f / 255.0f);
        }
        repaint();
        startTimer (0, 250);
    }
}

void VantleBox::timerCallback (int timerID)
{
    switch (timerID)
    {
        case 0:
            for (auto* c : { leftChevron.get(), rightChevron.get() })
                if (c != nullptr && c->isVisible())
                    c->setAlpha (107.0f / 255.0f);
            stopTimer (0);
            break;
        case 1:
            if (! isPopupActive())
            {
                // Parameter updates stay held off for 50 ms after the list is seen to be closed.
                startTimer (2, 50);
                stopTimer (1);
            }
            break;
        case 2:
        case 10:
            stopTimer (timerID);
            break;
        case 11:
            setSelectedItemIndex (pendingIndex, juce::sendNotificationAsync);
            showSelectedPicture();
            // Opens a new interval, so steps that follow this delayed selection are held back too.
            startTimer (10, 100);
            stopTimer (11);
            break;
        default:
            break;
    }
}

void VantleBox::showSelectedPicture()
{
    if (! showItemPictures)
        return;
    const int index = getSelectedItemIndex();
    // Pictures are matched to rows by position; no selection (-1) or a row without a picture shows
    // an empty image.
    itemPictureView.setImage (juce::isPositiveAndBelow (index, itemPictures.size()) ? itemPictures[index] : juce::Image());
}

void VantleBox::createArrowButtons (bool withChevrons, bool middle)
{
    chevrons = withChevrons;
    middleOpensList = middle;
    if (! chevrons)
        return;
    // At height 25 each chevron is a 17 pixel square; in a box 120 wide the right one starts at
    // 103.
    const int s = getHeight() - 8;
    const auto ink = findColour (juce::ComboBox::arrowColourId);
    leftChevron = ToolkitArt::loadDrawable ("chevronLeft.svg", ink);
    rightChevron = ToolkitArt::loadDrawable ("chevronRight.svg", ink);
    int index = 0;
    for (auto* c : { leftChevron.get(), rightChevron.get() })
    {
        if (c == nullptr)
            continue;
        addChildComponent (c);
        c->setTransformToFit (juce::Rectangle<int> (index == 0 ? 0 : getWidth() - s, 4, s, s).toFloat(), juce::RectanglePlacement::centred);
        c->setInterceptsMouseClicks (false, false);
        c->setMouseCursor (juce::MouseCursor::PointingHandCursor);
        c->setAlpha (0.0f);
        c->setVisible (false);
        ++index;
    }
}

void VantleBox::fadeChevrons (float alpha)
{
    for (auto* c : { leftChevron.get(), rightChevron.get() })
        if (c != nullptr)
        {
            if (alpha > 0.0f)
                c->setVisible (true);
            // Fading out animates a proxy snapshot in the chevron's place, so the chevron itself
            // can be hidden at once.
            animator.animateComponent (c, c->getBounds(), alpha, 70, alpha == 0.0f, 1.0, 1.0);
            if (alpha == 0.0f)
                c->setVisible (false);
        }
}

void VantleBox::mouseMove (const juce::MouseEvent&)
{
    if (chevrons && leftChevron != nullptr && ! leftChevron->isVisible() && ! animator.isAnimating())
        fadeChevrons (0.42f);
}

void VantleBox::mouseEnter (const juce::MouseEvent& e) { mouseMove (e); }

void VantleBox::mouseExit (const juce::MouseEvent&)
{
    if (chevrons)
        fadeChevrons (0.0f);
}

void VantleBox::mouseDown (const juce::MouseEvent& e)
{
    if (binding.isMenuPress (e))
    {
        if (binding.offersMenu())
            binding.showMenu();
        // The press is used up even when no menu is offered, so it neither steps nor opens the
        // list.
        return;
    }

    if (chevrons)
    {
        // At width 100, f is 20: x up to 20 steps back, 80 and above steps forward, and the middle
        // opens the list. When middleOpensList is false, x under 50 steps back and the rest
        // forward.
        const int x = e.getPosition().x, w = getWidth(), f = w / 5;
        if (middleOpensList)
        {
            if (x >= 4 * f) { selectNextItem(); return; }
            if (x <= f) { selectPreviousItem(); return; }
        }
        else
        {
            if (x < w / 2) selectPreviousItem(); else selectNextItem();
            return;
        }
    }

    // Timer 1 starts before the list opens, so unforced updates are held off from the press on.
    startTimer (1, 100);
    juce::ComboBox::mouseDown (e.withNewPosition (e.position));
}

void VantleBox::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (isPopupActive() || ! wheelStepping || e.eventComponent != this || std::abs (wheel.deltaY) < 1.0e-6f)
    {
        juce::Component::mouseWheelMove (e, wheel);
        return;
    }

    // One item per accumulated unit, skipping disabled items, without wrapping.
    auto nudge = [this] (int delta)
    {
        // Unlike step, this can also reach the extra item.
        for (int i = getSelectedItemIndex() + delta; i >= 0 && i < getNumItems(); i += delta)
            if (isItemEnabled (getItemId (i)))
            {
                setSelectedItemIndex (i, juce::sendNotificationSync);
                return;
            }
    };
    // From 0, a deltaY of 0.25 adds 1.25: one item back, with 0.25 kept for the next event.
    wheelAccumulator += 5.0f * wheel.deltaY;
    while (wheelAccumulator > 1.0f) { wheelAccumulator -= 1.0f; nudge (-1); }
    while (wheelAccumulator < -1.0f) { wheelAccumulator += 1.0f; nudge (1); }
    showSelectedPicture();
}

void VantleBox::visibilityChanged()
{
    juce::ComboBox::visibilityChanged();
    binding.showLockIconWhenLocked();
}

void VantleBox::resized()
{
    if (showItemPictures)
    {
        // The picture covers the whole box, so the base class's layout of the text is skipped.
        itemPictureView.setBounds (getLocalBounds());
        return;
    }
    juce::ComboBox::resized();
}

void VantleBox::addListeners (juce::ComboBox::Listener* boxListener, juce::ActionListener* actionListener)
{
    if (boxListener != nullptr)
    {
        // Removing first leaves a single registration when the same listener is passed again.
        removeListener (boxListener);
        addListener (boxListener);
    }
    if (actionListener != nullptr)
        addActionListener (actionListener);
}

} // namespace vantle
