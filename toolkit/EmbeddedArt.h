#pragma once

#include <cstddef>

namespace vantle
{

/** The editor's drawn art (skin images, window buttons, padlocks, SVG icons), compiled into the
    plug-in by the build from what tools/skins draws. Files are found by their file name, for
    example "blackKnobStrip.png" or "padlockClosed.svg". */
struct EmbeddedArtFile
{
    const char* fileName;
    const unsigned char* data;
    std::size_t size;
};

/** The file with this name, or nullptr. */
const EmbeddedArtFile* findEmbeddedArt (const char* fileName) noexcept;

/** Every embedded file, in the generator's order; count receives their number. */
const EmbeddedArtFile* getEmbeddedArt (std::size_t& count) noexcept;

} // namespace vantle
