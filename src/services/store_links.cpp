/*
 * Builds store links from settings read at each call and passes them to the system. The web links
 * share one builder, which returns an empty string when the host or the value is missing; open
 * skips an empty link, so callers need no check of their own.
 */
#include "services/store_links.h"

#include "platform/os/url.h"
#include "platform/scene/world.h"

namespace quillane::links {

namespace {

std::string setting(const char* key) {
  return qe::world().settings().text(key);
}

// WEB_HOST/store/apps/PATH?id=VALUE&hl=en, or nothing when the host or the value is missing.
std::string web_page(const char* path, const std::string& id, bool plus_for_space = false) {
  const std::string host = setting("store.web_host");
  if (host.empty() || id.empty()) return {};
  return host + "/store/apps/" + path + "?id=" + qe::url::escape(id, plus_for_space) + "&hl=en";
}

}  // namespace

std::string game_rate() {
  // Needs no web host: the package id alone decides whether there is a link.
  const std::string id = setting("game.package_id");
  return id.empty() ? std::string() : "market://details?id=" + qe::url::escape(id);
}

std::string developer_by_number() {
  return web_page("dev", setting("store.developer_number"));
}

std::string developer_by_name() {
  return web_page("developer", setting("store.developer_name"), true);
}

std::string promo(int n) {
  if (n == 5) return game_page();
  // 1 to 4 read store.promo_1 to store.promo_4; a number outside 1 to 5 gives an empty link, which
  // open ignores.
  if (n < 1 || n > 4) return {};
  const std::string key = "store.promo_" + std::to_string(n);
  return web_page("details", setting(key.c_str()));
}

std::string game_page() {
  return web_page("details", setting("store.game_page_id"));
}

void open(const std::string& link) {
  if (!link.empty()) qe::world().os().open_url(link);
}

}  // namespace quillane::links
