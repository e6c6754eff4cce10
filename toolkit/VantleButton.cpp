/*
 * Runs an image switch whose picture follows its toggle state alone. A parameter refresh sets that
 * state silently, while clicks and wheel turns go out to the listeners, so a refresh is not echoed
 * back as a user action. Buttons that do not toggle borrow the same state for a short flash, lit
 * in mouseDown and cleared by the timer that mouseUp starts. Images have to be set before the
 * scale, because the scaled size is computed from the recorded image size.
 */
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

    binding.showParameter = [this] (const juce::RangedAudioParameter& p, bool)
    {
        setToggleState (p.getValue() > 0.5f, juce::dontSendNotification);
    };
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
    binding.setParameter (newParameter);
    if (newParameter != nullptr)
    {
        state.lockable = true;
        setToggleState (newParameter->getValue() > 0.5f, juce::dontSendNotification);
        setTitle (newParameter->getName (50));
    }
    // The image call above has just sized the button to the whole image, so the current divisor is
    // applied again here.
    setImageScale (imageDivisor);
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
    // The first flag resizes the button to the normal image at once, so a scaled button needs
    // setImageScale again after its images are swapped.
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
    // A divisor outside 1 to 3 counts as 1. Sizes are cut to whole pixels: an image of 100 by 60
    // at divisor 3 gives a button of 33 by 20.
    imageDivisor = (divisor < 1 || divisor > 3) ? 1 : divisor;
    setSize (imageWidth / imageDivisor, imageHeight / imageDivisor);
    binding.addLockIconToParent();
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

juce::Image VantleButton::getShownImage() const
{
    // ImageButton falls back to the normal image when the down image is invalid, so such a button
    // looks the same on and off.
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

void VantleButton::mouseDown (const juce::MouseEvent& e)
{
    if (binding.isMenuPress (e))
    {
        // A menu press ends here even when no menu is offered, so it can neither toggle the button
        // nor send a click.
        if (binding.offersMenu())
            binding.showMenu();
        return;
    }

    // The base class leaves the toggle state of such a button alone, so it is set by hand to bring
    // up the down image.
    if (! getClickingTogglesState())
        setToggleState (true, juce::dontSendNotification);
    juce::Button::mouseDown (e.withNewPosition (e.position));
}

void VantleButton::mouseUp (const juce::MouseEvent& e)
{
    const auto mods = ParameterBinding::pressModifiers (e, false);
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
    // Movements within 0.01 of zero are ignored. The direction sets the state instead of flipping
    // it, so a long scroll one way notifies the listeners once at most.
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
    binding.showLockIconWhenLocked();
}

} // namespace vantle
