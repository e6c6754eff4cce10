#pragma once

namespace vantle::news
{

// The maker's news document: one root element whose attributes announce a version and say what
// kind of notice it is, e.g. <ZentavoNews version="1.2.0" kind="update"/>. Nothing else is read.
inline constexpr const char* rootTag = "ZentavoNews";
inline constexpr const char* versionAttribute = "version";
inline constexpr const char* kindAttribute = "kind";

/** A kind holding this word (compared with case) raises the unread flag; it also picks the
    download icon of a notice (compared ignoring case). */
inline constexpr const char* updateKeyword = "update";

/** A kind holding this word (ignoring case) shows the round face icon; any other the newspaper. */
inline constexpr const char* greetingKeyword = "hello";

// The news switch and the service's base address are keys of the shared settings
// (core/vantle/SettingsKeys.h).

/** The site whose account page an update notice links to: like the news address, a placeholder
    of the maker's under .example (see the README). */
inline constexpr const char* accountSite = "https://www.zentavo.example";

} // namespace vantle::news
