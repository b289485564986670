#pragma once
// The house network's creatives: what its banners and full-screen ads show. They are data
// (scenes/house_ads.json, or the file the setting ads.creatives names), so the network itself knows nothing
// of the game it advertises.
//
//   {"full_screen": [{"title": "...", "text": "...", "action": "...", "icon": "<sprite>", "color": [r, g, b,
//   a]}],
//    "banners":     [{"text": "...", "icon": "<sprite>", "color": [r, g, b, a]}]}
#include <string>
#include <vector>

#include "platform/core/types.h"

namespace qe {

struct HouseCreative {
  std::string title, text, action, icon;
  Color color{0.2f, 0.5f, 0.8f, 1};
};

struct HouseCreatives {
  std::vector<HouseCreative> full_screen, banners;
};

// Reads the creatives. A missing or broken file, or a broken entry, gives a line in `problems` naming the
// file and what is wrong; what could be read is kept, and a list left empty holds one plain creative, so an
// ad always has something to show.
HouseCreatives load_house_creatives(const std::string& path, std::vector<std::string>& problems);

}  // namespace qe
