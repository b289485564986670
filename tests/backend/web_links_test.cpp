// The share the browser build hands out: its link to the store becomes the page with the seed of the track
// just played.
#include <gtest/gtest.h>

#include "platform/backend/web/web_links.h"

namespace {

constexpr const char* kHost = "https://play.google.com";

TEST(BrowserLinks, TheSharesStoreLinkBecomesTheSeededPage) {
  const std::string page = qe::seeded_page_link("https://quillane.example/play/", 8675309);
  EXPECT_EQ(page, "https://quillane.example/play/?seed=8675309");
  struct Case {
    const char *text, *shared;
  };
  for (Case c : {
           // The link on its own line at the end, as the challenge carries it.
           Case{"Beat my run.\n\nhttps://play.google.com/store/apps/details?id=com.quillane.game&hl=en",
                "Beat my run.\n\nhttps://quillane.example/play/?seed=8675309"},
           // A link inside the text ends at the space after it; every one is replaced.
           Case{"Go https://play.google.com/store/x now, or https://play.google.com/y",
                "Go https://quillane.example/play/?seed=8675309 now, or "
                "https://quillane.example/play/?seed=8675309"},
           // No store link: the page's link comes on a line of its own.
           Case{"Beat my run.", "Beat my run.\nhttps://quillane.example/play/?seed=8675309"},
           Case{"Beat my run.\n", "Beat my run.\nhttps://quillane.example/play/?seed=8675309"},
           Case{"", "https://quillane.example/play/?seed=8675309"},
       })
    EXPECT_EQ(qe::share_text_for_browser(c.text, kHost, page), c.shared) << c.text;
}

}  // namespace
