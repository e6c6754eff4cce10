/*
 * Maps between a position index and an x coordinate over a row of equal cells. resized works out
 * the cell geometry, which placeThumb and the mouse handling both read through positionCentreX, so
 * thumb and pointer agree. A mouse pick updates the thumb, then the parameter, then onChange; a
 * parameter refresh only moves the thumb.
 */
#include "editor/widgets/CustomSlider.h"

#include "toolkit/ToolkitArt.h"

namespace mivex
{

CustomSlider::CustomSlider()
{
    addAndMakeVisible (thumb);
    thumb.setInterceptsMouseClicks (false, false);
    lockIcon.setImage (vantle::ToolkitArt::loadImage ("lockClosed.png"), juce::RectanglePlacement::centred);
    lockIcon.setAlwaysOnTop (true);
    lockIcon.setInterceptsMouseClicks (false, false);
    addChildComponent (lockIcon);
    lockIcon.setBounds (2, 2, 13, 13);

    binding.showParameter = [this] (const juce::RangedAudioParameter&, bool) { setPosition (binding.getChoiceIndex()); };
}

void CustomSlider::setThumbImage (const juce::Image& image)
{
    thumb.setImage (image, juce::RectanglePlacement::stretchToFit);
    thumbWidth = image.getWidth() / 2;
    thumbHeight = image.getHeight() / 2;
    resized();
}

void CustomSlider::setNumPositions (int n)
{
    // At least two positions keep the first and last centres apart, and the current position is
    // pulled back into the new range.
    positions = juce::jmax (2, n);
    position = juce::jlimit (0, positions - 1, position);
    resized();
}

void CustomSlider::setPosition (int newPosition)
{
    newPosition = juce::jlimit (0, positions - 1, newPosition);
    if (newPosition == position && laidOut)
        return;
    position = newPosition;
    placeThumb();
    repaint();
}

int CustomSlider::positionCentreX (int p) const noexcept
{
    return origin + p * (cell + gap) + cell / 2;
}

void CustomSlider::resized()
{
    sideMargin = juce::jmax (2, thumbWidth / 2);
    const int usable = getWidth() - 2 * sideMargin;
    const int gaps = juce::jmax (positions - 1, 0) * gap;
    // Example: width 330, 16 positions and a 10 wide thumb give margin 5, usable 320, gaps 150,
    // cell 170 / 16 = 10 and origin 10 / 2 + 5 = 10, so position 3 is centred at 10 + 60 + 5 = 75.
    cell = juce::jmax (1, juce::jmax (usable - gaps, 1) / positions);
    origin = juce::jmax (usable - cell * positions - gaps, 0) / 2 + sideMargin;
    centreY = getHeight() / 2;
    laidOut = true;
    placeThumb();
}

void CustomSlider::placeThumb()
{
    thumb.setBounds (positionCentreX (position) - thumbWidth / 2, centreY - thumbHeight / 2, thumbWidth, thumbHeight);
}

void CustomSlider::setPositionFromX (float x)
{
    const float x0 = (float) positionCentreX (0), xN = (float) positionCentreX (positions - 1);
    x = juce::jlimit (x0, xN, x);
    // Rounds to the nearest centre: with centres from 15 to 315 and 16 positions, x = 101 gives
    // 4.3, so position 4.
    const int p = juce::roundToInt ((x - x0) / juce::jmax (xN - x0, 1.0f) * (float) (positions - 1));
    if (p != position)
    {
        position = p;
        placeThumb();
        binding.setChoiceWithGesture (p);
        if (onChange)
            onChange (p);
        repaint();
    }
}

void CustomSlider::mouseDown (const juce::MouseEvent& e)
{
    // A menu press returns before dragging is set, so moving the mouse afterwards leaves the
    // position alone.
    if (binding.isMenuPress (e))
    {
        if (binding.offersMenu())
            binding.showMenu();
        return;
    }
    setPositionFromX (e.position.x);
    dragging = true;
}

void CustomSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (dragging)
        setPositionFromX (e.position.x);
}

void CustomSlider::mouseUp (const juce::MouseEvent&) { dragging = false; }

} // namespace mivex
