#pragma once
#include <string>
#include <string_view>

// The web pages the menus open, all in one place: the game's store listing
// and its two social pages.
namespace glowwood::links {

inline constexpr std::string_view kPackageName = "org.glowwood.game";
inline constexpr std::string_view kStoreSite = "https://play.google.com";
inline constexpr std::string_view kStoreDetailsPath = "/store/apps/details";
inline constexpr std::string_view kInstagram = "https://www.instagram.com/glowwood.game/";
inline constexpr std::string_view kTwitter = "https://twitter.com/glowwoodgame";

// The store's app-details page with "id" = our package name.
inline std::string StorePage() {
    std::string url(kStoreSite);
    url += kStoreDetailsPath;
    url += "?id=";
    url += kPackageName;
    return url;
}

}  // namespace glowwood::links
