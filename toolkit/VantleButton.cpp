#include "toolkit/VantleButton.h"

#include "toolkit/ToolkitArt.h"

namespace vantle
{

VantleButton::VantleButton()
{
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    lockPicture = ToolkitArt::loadImage ("lockClosed.png");
    lockIcon.setImage (lockPicture, juce::RectanglePlacement::centred);
    lockIcon.setInterceptsMouseClicks (false, false);
    lockIcon.setVisible (false);
}

VantleButton::~VantleButton()
{
    if (auto* p = lockIcon.getParentComponent())
        p->removeChildComponent (&lockIcon);
}

void VantleButton::setUp (juce::RangedAudioParameter* newParameter, const juce::Image& normal, const juce::Image& down, int x, int y)
{
    setBounds (x, y, 50, 50);
    setButtonImages (normal, down, 1.0f);
    setClickingTogglesState (true);
    setTriggeredOnMouseDown (true);
    if (newParameter != nullptr)
    {
        state.lockable = true;
        parameter = newParameter;
        setToggleState (parameter->getValue() > 0.5f, juce::dontSendNotification);
        setTitle (parameter->getName (50));
    }
    else
    {
        parameter = nullptr;
    }
    setImageScale (imageDivisor);
    contextMenu.setLookAndFeel (&getLookAndFeel());
}

void VantleButton::setUpUnbound (const juce::Image& normal, const juce::Image& down, int x, int y, juce::Button::Listener* listener)
{
    setBounds (x, y, 50, 50);
    setButtonImages (normal, down, 1.0f);
    if (listener != nullptr)
    {
        removeListener (listener);
        addListener (listener);
    }
    imageWidth = normal.isValid() ? normal.getWidth() : 0;
    imageHeight = normal.isValid() ? normal.getHeight() : 0;
    setTriggeredOnMouseDown (true);
}

void VantleButton::setButtonImages (const juce::Image& normal, const juce::Image& down, float opacity)
{
    setImages (true, true, true,
               normal, opacity, juce::Colours::transparentBlack,
               juce::Image(), 1.0f, juce::Colours::transparentBlack,
               down, opacity, juce::Colours::transparentBlack,
               0.0f);
    imageWidth = normal.isValid() ? normal.getWidth() : 0;
    imageHeight = normal.isValid() ? normal.getHeight() : 0;
}

void VantleButton::setImageScale (int divisor)
{
    imageDivisor = (divisor < 1 || divisor > 3) ? 1 : divisor;
    setSize (imageWidth / imageDivisor, imageHeight / imageDivisor);
    if (auto* p = getParentComponent())
    {
        p->addChildComponent (lockIcon);
        lockIcon.setBounds (getX() + 2, getY() + 2, 13, 13);
    }
    else
    {
        addChildComponent (lockIcon);
        lockIcon.setBounds (2, 2, 13, 13);
    }
    lockIcon.setVisible (isVisible() && state.lockable && state.locked);
}

void VantleButton::placeLockIcon (int dx, int dy)
{
    if (getParentComponent() != nullptr && lockIcon.getParentComponent() == getParentComponent())
        lockIcon.setBounds (getX() + dx, getY() + dy, 13, 13);
    else
        lockIcon.setBounds (dx, dy, 13, 13);
    lockIcon.toFront (false);
}

void VantleButton::setLockable (bool shouldBeLockable)
{
    state.lockable = shouldBeLockable;
    if (! shouldBeLockable)
    {
        state.locked = true;
        lockIcon.setVisible (false);
    }
}

void VantleButton::setLocked (bool shouldBeLocked)
{
    state.locked = state.lockable ? shouldBeLocked : true;
    if (state.lockable)
    {
        lockIcon.setVisible (shouldBeLocked);
        lockIcon.toFront (false);
        visibilityChanged();
    }
}

void VantleButton::addListeners (juce::Button::Listener* buttonListener, juce::ActionListener* actionListener)
{
    if (buttonListener != nullptr)
    {
        removeListener (buttonListener);
        addListener (buttonListener);
    }
    if (actionListener != nullptr)
        addActionListener (actionListener);
}

void VantleButton::updateFromParameter()
{
    if (parameter != nullptr)
        setToggleState (parameter->getValue() > 0.5f, juce::dontSendNotification);
}

juce::Image VantleButton::getShownImage() const
{
    return getToggleState() ? getDownImage() : getNormalImage();
}

void VantleButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto image = getShownImage();
    if (! image.isValid())
        return;
    g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
    // A disabled button (a step past the sequence length) shows through, so the loop's end can be seen.
    if (! isEnabled())
        g.setOpacity (disabledOpacity);
    g.drawImage (image, getLocalBounds().toFloat(), juce::RectanglePlacement::centred);
}

bool VantleButton::isMenuPress (const juce::MouseEvent& e) const
{
    const auto mods = ParameterMenus::pressModifiers (e, state.leftHandedMouse);
    return mods.isRightButtonDown() || mods.isCtrlDown();
}

void VantleButton::mouseDown (const juce::MouseEvent& e)
{
    if (isMenuPress (e))
    {
        if (state.lockable || state.midiLearnable)
        {
            buildContextMenu();
            auto* target = state.menuAnchor == 1 && getParentComponent() != nullptr && getParentComponent()->getParentComponent() != nullptr
                               ? getParentComponent()->getParentComponent() : static_cast<juce::Component*> (this);
            ParameterMenus::show (contextMenu, *this, *target, 24, [this] (int r) { handleMenuResult (r); });
        }
        return;
    }

    if (! getClickingTogglesState())
        setToggleState (true, juce::dontSendNotification);
    juce::Button::mouseDown (e.withNewPosition (e.position));
}

void VantleButton::mouseUp (const juce::MouseEvent& e)
{
    const auto mods = ParameterMenus::pressModifiers (e, false);
    if (! mods.isRightButtonDown() && ! mods.isCtrlDown() && ! getClickingTogglesState())
        startTimer (80);
    juce::Button::mouseUp (e);
}

void VantleButton::timerCallback()
{
    setToggleState (false, juce::dontSendNotification);
    stopTimer();
}

void VantleButton::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (wheel.deltaY > 0.01f || wheel.deltaX < -0.01f)
    {
        if (! getToggleState())
        {
            setToggleState (true, juce::sendNotificationSync);
        }
    }
    else if (wheel.deltaY < -0.01f || wheel.deltaX > 0.01f)
    {
        if (getToggleState())
            setToggleState (false, juce::sendNotificationSync);
    }
}

void VantleButton::visibilityChanged()
{
    lockIcon.setVisible (isVisible() && state.lockable && state.locked);
}

void VantleButton::lookAndFeelChanged()
{
    juce::ImageButton::lookAndFeelChanged();
    contextMenu.setLookAndFeel (&getLookAndFeel());
}

void VantleButton::buildContextMenu()
{
    contextMenu.clear();
    ParameterMenus::addLockAndLearnMenu (contextMenu, state, *this, ParameterMenus::knobAndButtonIds);
}

void VantleButton::handleMenuResult (int result)
{
    ParameterMenus::handleLockAndLearnResult (result, state, ParameterMenus::knobAndButtonIds,
                                              [this] (bool locked) { setLocked (locked); }, *this);
}

} // namespace vantle
