/*
 * Gives the named image members an index by expanding one macro list into both the file names and
 * the member addresses, so index, member and PNG name agree. An index out of range is held to the
 * nearest end.
 */
#include "toolkit/SkinImages.h"

#include "toolkit/ToolkitArt.h"

namespace vantle
{
namespace
{
    const char* const names[] = {
#define VANTLE_SKIN_IMAGE_NAME(name) #name,
        VANTLE_SKIN_IMAGES (VANTLE_SKIN_IMAGE_NAME)
#undef VANTLE_SKIN_IMAGE_NAME
    };
    // Adding an image to the list without raising count stops the build here.
    static_assert (sizeof (names) / sizeof (names[0]) == SkinImages::count);

    template <typename Set>
    auto& imageAt (Set& set, int index)
    {
        using ImagePtr = decltype (&set.blackKnobStrip);
        ImagePtr members[] = {
#define VANTLE_SKIN_IMAGE_ADDRESS(name) &set.name,
            VANTLE_SKIN_IMAGES (VANTLE_SKIN_IMAGE_ADDRESS)
#undef VANTLE_SKIN_IMAGE_ADDRESS
        };
        jassert (juce::isPositiveAndBelow (index, SkinImages::count));
        return *members[juce::jlimit (0, SkinImages::count - 1, index)];
    }
}

juce::Image& SkinImages::operator[] (int index) { return imageAt (*this, index); }
const juce::Image& SkinImages::operator[] (int index) const { return imageAt (*this, index); }

juce::String SkinImages::fileName (int index)
{
    return juce::String (names[juce::jlimit (0, count - 1, index)]) + ".png";
}

juce::Image SkinImages::decode (int index)
{
    // The temporary string lives until loadImage returns, so the pointer stays valid for the call.
    return ToolkitArt::loadImage (fileName (index).toRawUTF8());
}

SkinImages SkinImages::decodeEmbedded()
{
    SkinImages set;
    for (int i = 0; i < count; ++i)
        set[i] = decode (i);
    return set;
}

} // namespace vantle
