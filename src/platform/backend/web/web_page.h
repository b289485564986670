#pragma once
// The page around the game's canvas, as the browser backend reaches it: its address, a new tab, the share
// sheet, the clipboard, the lasting storage, the screen wake lock, and the events the page shows (the first
// frame, the end of the game). The JavaScript side is the page's own (web/ at the top of the project).
#include <string>

namespace qe::page {

// Tells the page something happened: "first-frame" (the loading bar goes), "stopped" (the game ended).
void event(const char* name);
// The page's own address without its query ("https://host/play/").
std::string address();
void open_in_new_tab(const std::string& url);
// The page's share sheet where the browser has one, else the clipboard (and a note on the page).
void share(const std::string& title, const std::string& text);
void copy_to_clipboard(const std::string& text);
// Copies the files of the store's folder to the browser's lasting storage (IndexedDB); writes that come
// while a copy runs are copied right after it.
void flush_storage();
// Keeps the screen on while `on` (where the browser offers a wake lock).
void keep_screen_on(bool on);

}  // namespace qe::page
