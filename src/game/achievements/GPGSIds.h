#pragma once
#include <array>
#include <string_view>

namespace glowwood {

// The identifiers of the game's five achievements in its games-service entry.
class GPGSIds {
public:
    static constexpr std::string_view achievement_proficient = "c0ssU1udGzisDtrJ6v";
    static constexpr std::string_view achievement_skilled = "JIO32D3kZuG5Pcnede";
    static constexpr std::string_view achievement_expert = "8ZqQVEqL6A0oAAGkmX";
    static constexpr std::string_view achievement_seasoned = "YLMgEIVNVHAcEyxkHy";
    static constexpr std::string_view achievement_novice = "6Lh9QrcWrZwgov76VC";

    struct Entry {
        std::string_view id;
        std::string_view title;
    };
    // The five in the order the achievements screen lists them.
    static constexpr std::array<Entry, 5> kAll = {{{achievement_novice, "Novice"},
                                                   {achievement_skilled, "Skilled"},
                                                   {achievement_seasoned, "Seasoned"},
                                                   {achievement_proficient, "Proficient"},
                                                   {achievement_expert, "Expert"}}};
};

}  // namespace glowwood
