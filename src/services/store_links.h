#pragma once
// The store links the game opens, made from the settings file's "game" and "store" keys (never from text in
// code), and the one way the game opens them. A link whose setting is missing is not opened: the settings
// log names the key.
#include <string>

namespace quillane::links {

// The game's page in the store app: market://details?id= and the game's package id.
std::string game_rate();
// The maker's developer page on the store's web site, by the 19-digit number.
std::string developer_by_number();
// The same page by the maker's name, a "+" for each space.
std::string developer_by_name();
// The store web page of one of the maker's other apps: 1 to 4; 5 is the game's own page.
std::string promo(int n);
// The game's own store web page (the share's link too).
std::string game_page();

// Hands a link to the system; an empty one (a missing setting) is skipped.
void open(const std::string& link);

}  // namespace quillane::links
