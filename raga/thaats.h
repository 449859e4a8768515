// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// The ten thaats of Bhatkhande, the parent scales that his system files every
// raga under: seven swaras each, one of each letter, Sa and Pa always
// shuddha. In the order of his books; written in the notation of
// raga/notation.h.

#include <array>
#include <string_view>

namespace raga {

struct Thaat {
    std::string_view name;
    std::string_view swaras;
    // Other spellings that musicians type, comma-separated (the name is
    // matched without them too: any case, no diacritics).
    std::string_view spellings;
};

inline constexpr std::array<Thaat, 10> kThaats = {{
    {"Bilawal", "S R G m P D N", "Bilaval"},
    {"Khamaj", "S R G m P D n", "Khammaj"},
    {"Kafi", "S R g m P D n", "Kaphi"},
    {"Asavari", "S R g m P d n", "Asawari"},
    {"Bhairavi", "S r g m P d n", "Bhairvi, Bhairabi"},
    {"Bhairav", "S r G m P d N", "Bhairon"},
    {"Kalyan", "S R G M P D N", "Kalian"},
    {"Marwa", "S r G M P D N", "Marva"},
    {"Poorvi", "S r G M P d N", "Purvi, Purbi, Poorbi"},
    {"Todi", "S r g M P d N", "Tori, Thodi"},
}};

} // namespace raga
