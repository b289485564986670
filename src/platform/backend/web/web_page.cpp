/*
 * Carries the game's requests to the page's script. Strings go out as UTF-8 pointers that
 * UTF8ToString decodes into script strings during the call, so the C++ text need not outlive it.
 * Only the address comes back, as a heap block that the C++ side copies and frees.
 */
#include "platform/backend/web/web_page.h"

#include <emscripten.h>

#include <cstdlib>

// Each call hands over to a function of the page's script (web/page.js sets Module.page); a page without it
// (the game run under node, say) does nothing.
EM_JS(void, qe_page_event, (const char* name), {
  if (Module.page) Module.page.event(UTF8ToString(name));
});
// Origin and path only, so a query can be appended to the result. allocateUTF8 takes the block
// from malloc, and the caller owns it.
EM_JS(char*, qe_page_address, (), {
  var a = location.origin + location.pathname;
  return allocateUTF8(a);
});
EM_JS(void, qe_page_open, (const char* url), {
  if (Module.page) Module.page.open(UTF8ToString(url));
});
EM_JS(void, qe_page_share, (const char* title, const char* text), {
  if (Module.page) Module.page.share(UTF8ToString(title), UTF8ToString(text));
});
EM_JS(void, qe_page_copy, (const char* text), {
  if (Module.page) Module.page.copy(UTF8ToString(text));
});
EM_JS(void, qe_page_flush, (), {
  if (Module.page) Module.page.flushStorage();
});
EM_JS(void, qe_page_wake, (int on), {
  if (Module.page) Module.page.keepScreenOn(!!on);
});

namespace qe::page {

namespace {
// Takes ownership of the block; null gives an empty string.
std::string take(char* s) {
  std::string out = s ? s : "";
  std::free(s);
  return out;
}
}  // namespace

void event(const char* name) {
  qe_page_event(name);
}
std::string address() {
  return take(qe_page_address());
}
void open_in_new_tab(const std::string& url) {
  qe_page_open(url.c_str());
}
void share(const std::string& title, const std::string& text) {
  qe_page_share(title.c_str(), text.c_str());
}
void copy_to_clipboard(const std::string& text) {
  qe_page_copy(text.c_str());
}
void flush_storage() {
  qe_page_flush();
}
void keep_screen_on(bool on) {
  qe_page_wake(on ? 1 : 0);
}

}  // namespace qe::page
