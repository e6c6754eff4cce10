/*
 * Checks the store of skin pictures: the arithmetic of its brightness and contrast pass, and the
 * life of the picture sets it hands out. The arithmetic tests call applyBrightnessContrast on tiny
 * images and compare single pixels. The others follow whole sets through shared and weak pointers,
 * since pointer equality shows whether a set was kept or replaced. A request without a completion
 * is finished when the call returns, while one with a completion needs the message loop to run.
 */
#include "toolkit/SharedData.h"
#include "ToolkitTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using vantle::SharedData;
using vantle::SkinImages;
using vantle::test::runMessagesUntil;

/** One row of pixels with the given grey levels and alpha 255, and one at alpha 128. */
juce::Image greyRow (std::initializer_list<int> levels, juce::uint8 alpha = 255)
{
    // A software image keeps its pixels in ordinary memory, so they can be set and read one by one
    // without a graphics context.
    juce::Image image (juce::Image::ARGB, (int) levels.size(), 1, true, juce::SoftwareImageType());
    int x = 0;
    for (int v : levels)
        image.setPixelAt (x++, 0, juce::Colour ((juce::uint8) v, (juce::uint8) v, (juce::uint8) v, alpha));
    return image;
}

TEST (SharedData, BrightnessAndContrastMapComponentsAsTheFormulaSays)
{
    // Brightness adds 128 times its value, contrast scales the distance from 128, and the result
    // is clamped and cut to a whole number. Brightness 0.5 adds 64, so 200 gives 264 and ends at
    // 255; brightness 0.1 adds 12.8, so 0 becomes 12. Contrast 0.5 scales by about 1.482, so 64
    // gives 33.1 and ends at 33.
    struct Row { float brightness, contrast; std::vector<int> in, out; };
    const Row rows[] = {
        { 0.5f, 0.0f, { 0, 64, 100, 128, 200, 255 }, { 64, 128, 164, 192, 255, 255 } },
        { -0.5f, 0.0f, { 0, 64, 100, 128, 200, 255 }, { 0, 0, 36, 64, 136, 191 } },
        { 0.1f, 0.0f, { 0, 64 }, { 12, 76 } },
        { 0.0f, 0.5f, { 0, 64, 128, 200, 255 }, { 0, 33, 128, 234, 255 } },
        { 0.0f, -0.5f, { 0, 64, 128, 200, 255 }, { 41, 84, 128, 176, 213 } },
        { 0.0f, 0.0f, { 0, 1, 127, 128, 254, 255 }, { 0, 1, 127, 128, 254, 255 } },
    };
    for (auto& row : rows)
    {
        juce::Image source (juce::Image::ARGB, (int) row.in.size(), 1, true, juce::SoftwareImageType());
        for (size_t i = 0; i < row.in.size(); ++i)
            source.setPixelAt ((int) i, 0, juce::Colour ((juce::uint8) row.in[i], (juce::uint8) row.in[i], (juce::uint8) row.in[i]));
        const auto result = SharedData::applyBrightnessContrast (source, row.brightness, row.contrast);
        for (size_t i = 0; i < row.in.size(); ++i)
        {
            const auto c = result.getPixelAt ((int) i, 0);
            EXPECT_EQ (c.getRed(), row.out[i]) << "b " << row.brightness << " c " << row.contrast << " in " << row.in[i];
            EXPECT_EQ (c.getGreen(), row.out[i]);
            EXPECT_EQ (c.getBlue(), row.out[i]);
            EXPECT_EQ (c.getAlpha(), 255);
        }
        // Pixel data in a juce::Image is shared between copies, so a pass that wrote in place
        // would show up here.
        EXPECT_EQ (source.getPixelAt (0, 0).getRed(), row.in[0]) << "the source is left alone";
    }
}

TEST (SharedData, AlphaIsKeptAndGreyHalfStaysPutUnderAnyContrast)
{
    for (float contrast : { -0.5f, -0.2f, 0.3f, 0.5f })
    {
        const auto result = SharedData::applyBrightnessContrast (greyRow ({ 128, 40 }, 255), 0.0f, contrast);
        // 128 is the pivot: its distance from 128 is zero, which no factor can change.
        EXPECT_EQ (result.getPixelAt (0, 0).getRed(), 128);
    }
    juce::Image translucent (juce::Image::ARGB, 1, 1, true, juce::SoftwareImageType());
    translucent.setPixelAt (0, 0, juce::Colour ((juce::uint8) 200, 100, 50, (juce::uint8) 77));
    // Both values are non-zero, so the colours go through the whole formula while alpha has to
    // come out as it went in.
    EXPECT_EQ (SharedData::applyBrightnessContrast (translucent, 0.3f, 0.4f).getPixelAt (0, 0).getAlpha(), 77);
}

TEST (SharedData, TranslucentPixelsMapLikeTheirUnpremultipliedColours)
{
    // Reference: each pixel read as its unpremultiplied colour, mapped component by component,
    // written back as a colour.
    juce::Random random (7);
    // The fixed seed gives the same 1024 pixels on every run, with alpha as random as the colours.
    juce::Image source (juce::Image::ARGB, 64, 16, true, juce::SoftwareImageType());
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 64; ++x)
            source.setPixelAt (x, y, juce::Colour ((juce::uint32) random.nextInt()));

    for (auto values : { std::pair (0.3f, -0.2f), std::pair (-0.5f, 0.5f), std::pair (0.1f, 0.4f) })
    {
        const float b = values.first, c = values.second;
        // Contrast 0 gives exactly 1, as 259 * 255 stands above and below the line; 0.5 gives 259
        // * 305 / (255 * 209), about 1.482.
        const float factor = 259.0f * (100.0f * c + 255.0f) / (255.0f * (259.0f - 100.0f * c));
        // The cast drops the fraction instead of rounding, so 33.9 becomes 33. Clamping comes
        // first because a value outside 0 to 255 does not fit the byte.
        auto map = [&] (juce::uint8 v) { float o = ((float) v - 128.0f) * factor + 128.0f + 128.0f * b; return (juce::uint8) juce::jmin (255.0f, o > 0.0f ? o : 0.0f); };
        // ARGB images store premultiplied colours, which loses precision at low alpha. Copying the
        // stored source, not the random colours, starts both sides from the same rounded pixels.
        auto reference = source.createCopy();
        {
            // The inner scope ends this write access before the pixels are read for the
            // comparison.
            juce::Image::BitmapData data (reference, juce::Image::BitmapData::readWrite);
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 64; ++x)
                {
                    const auto col = data.getPixelColour (x, y);
                    data.setPixelColour (x, y, juce::Colour (map (col.getRed()), map (col.getGreen()), map (col.getBlue()), col.getAlpha()));
                }
        }
        const auto result = SharedData::applyBrightnessContrast (source, b, c);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 64; ++x)
                ASSERT_EQ (result.getPixelAt (x, y), reference.getPixelAt (x, y)) << x << "," << y;
    }
}

TEST (SharedData, InstancesAreSharedAndANewStoreFollowsTheLastRelease)
{
    // A weak pointer watches the store without keeping it alive.
    std::weak_ptr<SharedData> first;
    {
        auto a = SharedData::getInstance();
        auto b = SharedData::getInstance();
        EXPECT_EQ (a, b);
        first = a;
    }
    // Both owners left with the block, so getInstance itself must not hold on to the store.
    EXPECT_TRUE (first.expired());
    auto c = SharedData::getInstance();
    ASSERT_NE (c, nullptr);
    EXPECT_TRUE (c->getImages()->blackKnobStrip.isValid());
}

TEST (SharedData, ASynchronousPassInstallsAFreshSetAndZeroRestoresTheDecodedPictures)
{
    auto store = std::make_shared<SharedData>();
    const auto original = store->getImages();
    const auto before = original->backgroundImage.getPixelAt (400, 400);

    // Without a completion the pass runs inside the call, so the next line can fetch the new set
    // at once.
    store->setBrightnessContrast (0.5f, 0.0f);
    const auto brighter = store->getImages();
    EXPECT_NE (brighter, original);
    EXPECT_EQ (original->backgroundImage.getPixelAt (400, 400), before) << "a set handed out never changes";
    // Brightness 0.5 adds 64, with the top held at 255.
    EXPECT_EQ (brighter->backgroundImage.getPixelAt (400, 400).getRed(), juce::jmin (255, before.getRed() + 64));
    EXPECT_FLOAT_EQ (store->getBrightness(), 0.5f);

    // The decoded pictures cannot be computed back from the brighter set: 200 was clamped to 255,
    // and taking 64 off again would give 191.
    store->setBrightnessContrast (0.0f, 0.0f);
    EXPECT_EQ (store->getImages()->backgroundImage.getPixelAt (400, 400), before);
}

TEST (SharedData, AtRestTheStoreHoldsOneSet)
{
    // 44 MB a set: the decoded pictures are not kept beside a re-rendered set, and a set that
    // was replaced goes as soon as its last reader lets go.
    auto store = std::make_shared<SharedData>();
    // The shared pointer returned here is a temporary, so after this statement only the store can
    // keep the set alive.
    std::weak_ptr<const vantle::SkinImages> decoded = store->getImages();

    store->setBrightnessContrast (0.3f, -0.2f);
    EXPECT_TRUE (decoded.expired());

    std::weak_ptr<const vantle::SkinImages> adjusted = store->getImages();
    // Zero needs the decoded pictures again, although the store let go of them above.
    store->setBrightnessContrast (0.0f, 0.0f);
    EXPECT_TRUE (adjusted.expired());

    // Unadjusted again: the pictures as decoded, and asking for them again keeps that set.
    const auto unadjusted = store->getImages();
    EXPECT_EQ (unadjusted->backgroundImage.getPixelAt (400, 400), SkinImages::decodeEmbedded().backgroundImage.getPixelAt (400, 400));
    // Neither a second load nor a request for the values already in force may replace the set, so
    // the pointer stays the same.
    store->loadImages();
    store->setBrightnessContrast (0.0f, 0.0f);
    EXPECT_EQ (store->getImages(), unadjusted);
}

TEST (SharedData, NothingIsDecodedUntilTheImagesAreAskedForAndTheFirstSetHasTheLatestValues)
{
    // An instance whose editor never opens costs no images; a settings load before that only
    // leaves its values for the set made later.
    auto store = std::make_shared<SharedData>();
    EXPECT_FALSE (store->hasImages());

    store->setBrightnessContrast (0.1f, 0.0f);
    // Replaces the values of the first call and does not add to them: the pixel checked below is
    // 64 brighter, not 76.
    store->setBrightnessContrast (0.5f, 0.0f);
    EXPECT_FALSE (store->hasImages());
    EXPECT_FLOAT_EQ (store->getBrightness(), 0.5f);

    const auto set = store->getImages();
    ASSERT_TRUE (store->hasImages());
    const auto original = SkinImages::decodeEmbedded().backgroundImage.getPixelAt (400, 400);
    EXPECT_EQ (set->backgroundImage.getPixelAt (400, 400).getRed(), juce::jmin (255, original.getRed() + 64));
    EXPECT_EQ (store->getImages(), set);
}

TEST (SharedData, ThreadedPassNotifiesOnTheMessageThreadAndCollapsesRequests)
{
    auto store = std::make_shared<SharedData>();
    // A plain int is enough, because completions run on the message thread, which is the thread
    // running this test.
    int calls = 0;
    juce::Component windowA, windowB;
    store->setBrightnessContrast (0.1f, 0.0f, [&] { EXPECT_TRUE (juce::MessageManager::getInstance()->isThisTheMessageThread()); ++calls; }, &windowA);
    store->setBrightnessContrast (0.2f, 0.1f, [&] { ++calls; }, &windowB);
    store->setBrightnessContrast (-0.3f, 0.2f, [&] { ++calls; });

    // Requests may share a pass, but each of the three still gets its own completion. The limit
    // keeps a lost one from hanging the test.
    ASSERT_TRUE (runMessagesUntil ([&] { return calls == 3 && ! store->isRendering(); }, 20000));
    EXPECT_FLOAT_EQ (store->getBrightness(), -0.3f) << "the latest values win";
    EXPECT_FLOAT_EQ (store->getContrast(), 0.2f);
}

TEST (SharedData, ACompletionForAClosedWindowIsDropped)
{
    auto store = std::make_shared<SharedData>();
    bool called = false, otherCalled = false;
    auto window = std::make_unique<juce::Component>();
    juce::Component other;
    store->setBrightnessContrast (0.4f, 0.4f, [&] { called = true; }, window.get());
    // Same values, different window: this completion shows that the work is over, so a missing
    // first one was dropped and is not just late.
    store->setBrightnessContrast (0.4f, 0.4f, [&] { otherCalled = true; }, &other);
    // No messages have run since the requests, so the first completion cannot have been delivered
    // before its window goes.
    window.reset();

    ASSERT_TRUE (runMessagesUntil ([&] { return otherCalled && ! store->isRendering(); }, 20000));
    // Gives a stray completion a little more time to show itself before the check.
    vantle::test::runMessages (20);
    EXPECT_FALSE (called);
}

} // namespace
