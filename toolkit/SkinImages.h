#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vantle
{

// The 39 skin images, in the store's order; each is decoded from the embedded PNG of its name.
#define VANTLE_SKIN_IMAGES(X) \
    X (blackKnobStrip) X (wideBarImage) X (narrowBarImage) X (backgroundImage) \
    X (largePadImage) X (largePadRaisedImage) X (smallPadImage) X (smallPadRaisedImage) \
    X (verticalSwitchUpImage) X (verticalSwitchDownImage) X (slideSwitchRightImage) X (slideSwitchLeftImage) \
    X (noteIconOnImage) X (noteIconOffImage) X (orangeLedOnImage) X (orangeLedOffImage) \
    X (greenLedOnImage) X (greenLedOffImage) X (screenImage) X (handleImage) \
    X (darkButtonImage) X (darkButtonAltImage) X (darkPanelImage) X (phaserModuleImage) \
    X (echoModuleImage) X (octaveModuleImage) X (springModuleImage) X (blueScaleKnobStrip) \
    X (selectorKnobStrip) X (smallKnobStrip) X (silverKnobStrip) X (ringKnobStrip) \
    X (ledButtonOnImage) X (ledButtonOffImage) X (rockerLowerImage) X (rockerUpperImage) \
    X (miniSwitchRightImage) X (miniSwitchLeftImage) X (libraryTagImage)

/** One complete set of the 39 skin images. A set is never changed once it is handed out: a
    re-render makes a new set, so readers can keep and share the one they took. */
struct SkinImages
{
#define VANTLE_DECLARE_SKIN_IMAGE(name) juce::Image name;
    VANTLE_SKIN_IMAGES (VANTLE_DECLARE_SKIN_IMAGE)
#undef VANTLE_DECLARE_SKIN_IMAGE

    static constexpr int count = 39;

    /** The images in the store's order. */
    juce::Image& operator[] (int index);
    const juce::Image& operator[] (int index) const;

    /** The PNG file each image is decoded from, in the same order ("blackKnobStrip.png", ...). */
    static juce::String fileName (int index);

    /** One image decoded afresh from the embedded art. */
    static juce::Image decode (int index);

    /** Decodes all 39 from the embedded art. */
    static SkinImages decodeEmbedded();
};

} // namespace vantle
