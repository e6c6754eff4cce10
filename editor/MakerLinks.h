#pragma once

namespace mivex::makerLinks
{
    // The maker's pages that the logo menu and the options menu open in the default browser:
    // placeholders under .example until the real addresses are known.
    inline constexpr const char* webSite = "https://www.zentavo.example";
    inline constexpr const char* webSiteText = "www.zentavo.example";
    inline constexpr const char* discord = "https://discord.zentavo.example";
    inline constexpr const char* instagram = "https://instagram.zentavo.example";
    inline constexpr const char* bluesky = "https://bluesky.zentavo.example";
    inline constexpr const char* facebook = "https://facebook.zentavo.example";
    inline constexpr const char* youtube = "https://youtube.zentavo.example";
}
