#pragma once
// The OS services' part of the state dump: what the game asked the system to do.
#include <nlohmann/json.hpp>

#include "platform/os/os.h"

namespace qe {

inline nlohmann::json dump_os(const Os& os) {
  nlohmann::json j;
  j["opened_urls"] = os.opened_urls();
  j["refused_urls"] = os.refused_urls();
  j["screen_sleep_timeout"] = os.screen_sleep_timeout();
  j["quit_requested"] = os.quit_requested();
  nlohmann::json shares = nlohmann::json::array();
  for (auto& sh : os.shares())
    shares.push_back({{"subject", sh.subject}, {"text", sh.text}, {"title", sh.chooser_title}});
  j["shares"] = shares;
  return j;
}

}  // namespace qe
