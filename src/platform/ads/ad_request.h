#pragma once
// What a load asks the network for: keywords that describe the app and key-value extras the network passes
// on to its creatives (a background colour, say).
#include <string>
#include <utility>
#include <vector>

namespace qe {

struct AdRequest {
  std::vector<std::string> keywords;
  std::vector<std::pair<std::string, std::string>> extras;

  AdRequest& add_keyword(std::string k) {
    keywords.push_back(std::move(k));
    return *this;
  }
  AdRequest& add_extra(std::string key, std::string value) {
    extras.emplace_back(std::move(key), std::move(value));
    return *this;
  }
  // The value of an extra ("" when the request has none of that key).
  std::string extra(const std::string& key) const {
    for (const auto& [k, v] : extras)
      if (k == key) return v;
    return {};
  }
};

}  // namespace qe
