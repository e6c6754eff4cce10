/*
 * Builds the list of raster pictures that make up the art set: each entry names a file, gives its
 * pixel size and frame count, and carries a paint function. Nothing is drawn here; whoever takes
 * the list calls paint with a frame's number and area. still and strip wrap simpler painters into
 * that one signature, and pngCatalogue fills the list in a fixed order before addWindowButtons
 * adds its own entries at the end.
 */
#include "SkinPainter.h"

namespace skins
{
namespace
{
    using Paint = std::function<void (juce::Graphics&, int, juce::Rectangle<float>)>;

    // Adapts a painter that knows nothing of frames: the count is 1 and the frame number is
    // dropped.
    PngArt still (juce::String group, juce::String name, int w, int h, std::function<void (juce::Graphics&, juce::Rectangle<float>)> paint)
    {
        return { std::move (group), std::move (name), w, h, 1,
                 [paint] (juce::Graphics& g, int, juce::Rectangle<float> area) { paint (g, area); } };
    }

    // Adapts a knob painter that takes an angle. The picture is frameH * frames high, so 120 by
    // 129 gives 15480 pixels, and knobAngleForFrame turns each frame number into the angle. The
    // plain function pointer rules out painters with captures.
    PngArt strip (juce::String name, int w, int frameH, int frames, void (*knob) (juce::Graphics&, juce::Rectangle<float>, float))
    {
        return { "Knob filmstrips", std::move (name), w, frameH * frames, frames,
                 [knob, frames] (juce::Graphics& g, int frame, juce::Rectangle<float> area)
                 { knob (g, area, knobAngleForFrame (frame, frames)); } };
    }

    // Slot centres of the two stepped-slider bars, in pixels of the bar picture. The sequence
    // length slider's 16 peg positions fall on the step lights 42 points apart, 20 points into
    // its bar; the pattern slider's 8 positions on the pattern lights 34 points apart, 18 points in.
    constexpr float wideBarFirstSlot = 40.0f, wideBarPitch = 84.0f;
    // Bar pictures hold two pixels per point, so 34 points become a pitch of 68 and 18 points an
    // offset of 36; the wide bar's 84 and 40 come from 42 and 20. A change in the editor's spacing
    // must be doubled here.
    constexpr float narrowBarFirstSlot = 36.0f, narrowBarPitch = 68.0f;
}

std::vector<PngArt> pngCatalogue()
{
    const juce::String store = "Skin image store";
    std::vector<PngArt> art;

    // The 39 images of the skin image store, in the store's order.
    art.push_back (strip ("blackKnobStrip.png", 120, 120, 129, paintBlackFlutedKnob));
    // The last of the 16 slots is centred at 40 + 15 * 84 = 1300, inside the 1342 pixels.
    art.push_back (still (store, "wideBarImage.png", 1342, 48, [] (auto& g, auto a) { paintSlotBar (g, a, wideBarFirstSlot, wideBarPitch, 16); }));
    // Here the last slot is centred at 36 + 7 * 68 = 512 of 552.
    art.push_back (still (store, "narrowBarImage.png", 552, 48, [] (auto& g, auto a) { paintSlotBar (g, a, narrowBarFirstSlot, narrowBarPitch, 8); }));
    art.push_back (still (store, "backgroundImage.png", 2060, 1220, paintBackground));
    // The flag selects the raised look. Both states of a pad share one size, so one can replace
    // the other in place.
    art.push_back (still (store, "largePadImage.png", 130, 102, [] (auto& g, auto a) { paintPad (g, a, false); }));
    art.push_back (still (store, "largePadRaisedImage.png", 130, 102, [] (auto& g, auto a) { paintPad (g, a, true); }));
    art.push_back (still (store, "smallPadImage.png", 94, 88, [] (auto& g, auto a) { paintPad (g, a, false); }));
    art.push_back (still (store, "smallPadRaisedImage.png", 94, 88, [] (auto& g, auto a) { paintPad (g, a, true); }));
    art.push_back (still (store, "verticalSwitchUpImage.png", 36, 78, [] (auto& g, auto a) { paintVerticalSwitch (g, a, true); }));
    art.push_back (still (store, "verticalSwitchDownImage.png", 36, 78, [] (auto& g, auto a) { paintVerticalSwitch (g, a, false); }));
    art.push_back (still (store, "slideSwitchRightImage.png", 77, 34, [] (auto& g, auto a) { paintSlideSwitch (g, a, true, false); }));
    art.push_back (still (store, "slideSwitchLeftImage.png", 77, 34, [] (auto& g, auto a) { paintSlideSwitch (g, a, false, false); }));
    art.push_back (still (store, "noteIconOnImage.png", 40, 40, [] (auto& g, auto a) { paintNoteIcon (g, a, true); }));
    art.push_back (still (store, "noteIconOffImage.png", 40, 40, [] (auto& g, auto a) { paintNoteIcon (g, a, false); }));
    // The on and off pictures of an LED get the same base colour; the flag alone decides whether
    // it is lit.
    art.push_back (still (store, "orangeLedOnImage.png", 24, 22, [] (auto& g, auto a) { paintLed (g, a, juce::Colour (0xffff8c00), true); }));
    art.push_back (still (store, "orangeLedOffImage.png", 24, 22, [] (auto& g, auto a) { paintLed (g, a, juce::Colour (0xffff8c00), false); }));
    art.push_back (still (store, "greenLedOnImage.png", 24, 22, [] (auto& g, auto a) { paintLed (g, a, juce::Colour (0xff2bd94a), true); }));
    art.push_back (still (store, "greenLedOffImage.png", 24, 22, [] (auto& g, auto a) { paintLed (g, a, juce::Colour (0xff2bd94a), false); }));
    art.push_back (still (store, "screenImage.png", 228, 144, paintScreen));
    art.push_back (still (store, "handleImage.png", 58, 34, paintHandle));
    // The plain name takes true and the Alt name false.
    art.push_back (still (store, "darkButtonImage.png", 96, 44, [] (auto& g, auto a) { paintDarkButton (g, a, true); }));
    art.push_back (still (store, "darkButtonAltImage.png", 96, 44, [] (auto& g, auto a) { paintDarkButton (g, a, false); }));
    art.push_back (still (store, "darkPanelImage.png", 1864, 358, paintDarkPanel));
    // The four modules share one painter and one size, and differ in their two colours and
    // caption.
    art.push_back (still (store, "phaserModuleImage.png", 460, 290, [] (auto& g, auto a) { paintPedal (g, a, juce::Colour (0xff2f6fa8), juce::Colour (0xfff2f0e6), "PHASER"); }));
    art.push_back (still (store, "echoModuleImage.png", 460, 290, [] (auto& g, auto a) { paintPedal (g, a, juce::Colour (0xff3b3733), juce::Colour (0xffe6dcc4), "TAPE ECHO"); }));
    art.push_back (still (store, "octaveModuleImage.png", 460, 290, [] (auto& g, auto a) { paintPedal (g, a, juce::Colour (0xff8c8f5a), juce::Colour (0xff262619), {}); }));
    art.push_back (still (store, "springModuleImage.png", 460, 290, [] (auto& g, auto a) { paintPedal (g, a, juce::Colour (0xffd9a596), juce::Colour (0xff3a2622), "SPRING REVERB"); }));
    art.push_back (strip ("blueScaleKnobStrip.png", 119, 118, 129, paintBlueScaleKnob));
    // Written out because its angles come from a table and not from knobAngleForFrame. 1700 / 10
    // gives frames 170 high, and selectorAngles needs an entry for each of the 10 frames.
    art.push_back ({ "Knob filmstrips", "selectorKnobStrip.png", 180, 1700, 10,
                     [] (juce::Graphics& g, int frame, juce::Rectangle<float> area) { paintSelectorKnob (g, area, selectorAngles[frame]); } });
    art.push_back (strip ("smallKnobStrip.png", 40, 40, 129, paintSmallKnob));
    art.push_back (strip ("silverKnobStrip.png", 118, 118, 129, paintSilverKnob));
    art.push_back (strip ("ringKnobStrip.png", 90, 88, 129, paintRingKnob));
    art.push_back (still (store, "ledButtonOnImage.png", 70, 51, [] (auto& g, auto a) { paintLedButton (g, a, true); }));
    art.push_back (still (store, "ledButtonOffImage.png", 70, 51, [] (auto& g, auto a) { paintLedButton (g, a, false); }));
    art.push_back (still (store, "rockerLowerImage.png", 54, 128, [] (auto& g, auto a) { paintRocker (g, a, true); }));
    art.push_back (still (store, "rockerUpperImage.png", 54, 128, [] (auto& g, auto a) { paintRocker (g, a, false); }));
    // The slide switch painter again, with its last flag set for the small 52 x 24 form.
    art.push_back (still (store, "miniSwitchRightImage.png", 52, 24, [] (auto& g, auto a) { paintSlideSwitch (g, a, true, true); }));
    art.push_back (still (store, "miniSwitchLeftImage.png", 52, 24, [] (auto& g, auto a) { paintSlideSwitch (g, a, false, true); }));
    art.push_back (still (store, "libraryTagImage.png", 82, 290, [] (auto& g, auto a) { paintLibraryTag (g, a, "TAVOLIN LIBRARY"); }));

    addWindowButtons (art);
    return art;
}

} // namespace skins
