// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// The ragas that the Swaras window and `veltrane --swaras` know: the most
// practised ragas of Hindustani music, each filed under its thaat as
// Bhatkhande files it, in the notation of raga/notation.h.
//
// - swaras: every swara the raga takes, up from Sa;
// - varjit: the swaras it leaves out altogether, by letter;
// - aaroh and avaroh: its ascent and descent in their common teaching form
//   (gharanas differ in the turns; the swaras are the same), from Sa or the
//   swara below it up to Tar Sa, and back;
// - shrutis: the swaras whose usual shruti in this raga is not the one that
//   calc/swaras.h names the swara by (the just, 5-limit one: 16/15, 9/8,
//   6/5, 5/4, 4/3, 45/32, 8/5, 5/3, 9/5, 15/8), each with the ratio of the
//   other: Bhairav's ati-komal Re and Dha, Todi's Re, Ga and Dha, Darbari's
//   swung Ga and Dha sit on the lower shruti, Yaman's Ga on the higher. The
//   musician may choose the other shruti of any swara;
// - spellings: other ways musicians write the name, comma-separated (the
//   name is also matched in any case and without diacritics).
// The table is in the order of the thaats; the window lists the ragas
// alphabetically.

#include <array>
#include <string_view>

namespace raga {

struct Raga {
    std::string_view name;
    std::string_view thaat;
    std::string_view swaras;
    std::string_view varjit;
    std::string_view aaroh;
    std::string_view avaroh;
    std::string_view shrutis; // "r 256/243, d 128/81"
    std::string_view spellings;
};

// clang-format off
inline constexpr std::array<Raga, 39> kRagas = {{
    // name, thaat, swaras, varjit, aaroh, avaroh, shrutis, spellings
    {"Yaman", "Kalyan", "S R G M P D N", "",
     "N, R G M D N S'", "S' N D P M G R S", "G 81/64", "Iman, Eman, Kalyan"},
    {"Bhupali", "Kalyan", "S R G P D", "Ma Ni",
     "S R G P D S'", "S' D P G R S", "", "Bhoopali, Bhopali, Bhoop, Bhup"},
    {"Shuddh Kalyan", "Kalyan", "S R G M P D N", "",
     "S R G P D S'", "S' N D P M G R S", "", "Shudh Kalyan, Shuddha Kalyan"},
    {"Kedar", "Kalyan", "S R G m M P D N", "",
     "S m P D P N D S'", "S' N D P M P D P m G m R S", "", "Kedara"},
    {"Maru Bihag", "Kalyan", "S R G m M P D N", "",
     "N, S G M P N S'", "S' N D P M G m G R S", "", "Marubihag"},

    {"Alhaiya Bilawal", "Bilawal", "S R G m P D n N", "",
     "S G R G P D N S'", "S' N D n D P m G m R S", "",
     "Alhaiya Bilaval, Alaiya Bilawal, Bilawal, Bilaval"},
    {"Durga", "Bilawal", "S R m P D", "Ga Ni",
     "S R m P D S'", "S' D P m R S", "", ""},
    {"Hamsadhwani", "Bilawal", "S R G P N", "Ma Dha",
     "S R G P N S'", "S' N P G R S", "",
     "Hansadhwani, Hamsadhvani, Hansadhvani, Hansdhwani, Hamsdhwani"},
    {"Bihag", "Bilawal", "S R G m M P D N", "",
     "N, S G m P N S'", "S' N D P M P G m G R S", "", "Behag"},

    {"Khamaj", "Khamaj", "S R G m P D n N", "",
     "S G m P D N S'", "S' n D P m G R S", "", "Khammaj"},
    {"Des", "Khamaj", "S R G m P D n N", "",
     "S R m P N S'", "S' n D P m G R G N, S", "", "Desh"},
    {"Tilang", "Khamaj", "S G m P n N", "Re Dha",
     "S G m P N S'", "S' n P m G S", "", "Tilanga"},
    {"Jog", "Khamaj", "S g G m P n", "Re Dha",
     "S G m P n S'", "S' n P m G m g S", "", ""},
    {"Rageshree", "Khamaj", "S R G m D n", "Pa",
     "S G m D n S'", "S' n D m G R S", "", "Rageshri, Rageshwari, Rageswari"},

    {"Kafi", "Kafi", "S R g m P D n", "",
     "S R g m P D n S'", "S' n D P m g R S", "", "Kaphi"},
    {"Bhimpalasi", "Kafi", "S R g m P D n", "",
     "n, S g m P n S'", "S' n D P m g R S", "",
     "Bhimpalas, Bheempalasi, Bhimplasi, Bhimpalasri, Bhimpalashri"},
    {"Bageshree", "Kafi", "S R g m P D n", "",
     "S g m D n S'", "S' n D m P D g m g R S", "",
     "Bageshri, Bageshwari, Bageshvari, Bagesri, Bagheshri"},
    {"Brindavani Sarang", "Kafi", "S R m P n N", "Ga Dha",
     "S R m P N S'", "S' n P m R S", "",
     "Brindabani Sarang, Vrindavani Sarang, Brindavani, Sarang"},
    {"Patdeep", "Kafi", "S R g m P D N", "",
     "N, S g m P N S'", "S' N D P m g R S", "", "Patdip"},
    {"Shivranjani", "Kafi", "S R g P D", "Ma Ni",
     "S R g P D S'", "S' D P g R S", "", "Shivaranjani, Sivaranjani, Shiv Ranjani"},

    {"Asavari", "Asavari", "S R g m P d n", "",
     "S R m P d S'", "S' n d P m g R S", "", "Asawari"},
    {"Jaunpuri", "Asavari", "S R g m P d n", "",
     "S R m P d n S'", "S' n d P m g R S", "", "Jonpuri, Jounpuri"},
    {"Darbari Kanada", "Asavari", "S R g m P d n", "",
     "S R g m P d n S'", "S' d n P m P g m R S", "g 32/27, d 128/81",
     "Darbari, Darbari Kanhada, Darbari Kanhra, Darbari Kanra, Durbari"},

    {"Bhairavi", "Bhairavi", "S r g m P d n", "",
     "S r g m P d n S'", "S' n d P m g r S", "", "Bhairvi, Bhairabi"},
    {"Malkauns", "Bhairavi", "S g m d n", "Re Pa",
     "n, S g m d n S'", "S' n d m g S", "",
     "Malkaus, Malkaush, Malkaunsh, Malkosh, Malkos, Malkounsh"},

    {"Bhairav", "Bhairav", "S r G m P d N", "",
     "S r G m P d N S'", "S' N d P m G r S", "r 256/243, d 128/81", "Bhairon, Bhairo"},
    {"Ahir Bhairav", "Bhairav", "S r G m P D n", "",
     "S r G m P D n S'", "S' n D P m G r S", "", "Ahirbhairav, Ahir Bhairon, Ahir Bhairo"},
    {"Bairagi", "Bhairav", "S r m P n", "Ga Dha",
     "S r m P n S'", "S' n P m r S", "", "Bairagi Bhairav, Vairagi"},

    {"Marwa", "Marwa", "S r G M D N", "Pa",
     "S r G M D N S'", "S' N D M G r S", "", "Marva"},
    {"Puriya", "Marwa", "S r G M D N", "Pa",
     "N, r G M D N S'", "S' N D M G r S", "", "Puria, Pooriya"},
    {"Sohini", "Marwa", "S r G M D N", "Pa",
     "S G M D N S'", "S' N D M G r S", "", "Sohni"},
    {"Lalit", "Marwa", "S r G m M d N", "Pa",
     "N, r G m M d N S'", "S' N d M m G r S", "", ""},

    {"Poorvi", "Poorvi", "S r G m M P d N", "",
     "S r G M P d N S'", "S' N d P M G m G r S", "", "Purvi, Purbi, Poorbi"},
    {"Puriya Dhanashree", "Poorvi", "S r G M P d N", "",
     "N, r G M P d N S'", "S' N d P M G r S", "",
     "Puriya Dhanashri, Puriya Dhanasri, Puria Dhanashri, Pooriya Dhanashree"},
    {"Shree", "Poorvi", "S r G M P d N", "",
     "S r M P N S'", "S' N d P M G r S", "", "Shri, Sri"},

    {"Todi", "Todi", "S r g M P d N", "",
     "S r g M P d N S'", "S' N d P M g r S", "r 256/243, g 32/27, d 128/81",
     "Miyan ki Todi, Mian ki Todi, Tori, Thodi"},
    {"Gurjari Todi", "Todi", "S r g M d N", "Pa",
     "S r g M d N S'", "S' N d M g r S", "r 256/243, g 32/27, d 128/81", "Gujari Todi"},
    {"Multani", "Todi", "S r g M P d N", "",
     "N, S g M P N S'", "S' N d P M g r S", "", ""},
    {"Madhuvanti", "Todi", "S R g M P D N", "",
     "N, S g M P N S'", "S' N D P M g R S", "", "Madhuwanti"},
}};
// clang-format on

} // namespace raga
