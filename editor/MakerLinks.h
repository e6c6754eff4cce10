#pragma once

namespace mivex::makerLinks
{
    // The maker's pages that the logo menu and the options menu open in the default browser.
    inline constexpr const char* webSite = "https://www.zentavo.com";
    inline constexpr const char* webSiteText = "www.zentavo.com";
    inline constexpr const char* discord = "https://discord.gg/zentavo";
    inline constexpr const char* instagram = "https://www.instagram.com/zentavo";
    inline constexpr const char* bluesky = "https://bsky.app/profile/zentavo.com";
    inline constexpr const char* facebook = "https://www.facebook.com/zentavo";
    inline constexpr const char* youtube = "https://www.youtube.com/@zentavo";
}
