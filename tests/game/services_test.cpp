// The game's doors to the outside: store links, the challenge share, the back key and the exit dialog.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "services/exit_game.h"
#include "services/shareapp.h"

namespace quillane::testing {
namespace {

// Each test boots a scene, lets it run, acts through a component call, a tap or a key press, and
// reads the outcome from the os() records, the active scene index and what is shown. Scene 0 is
// home and scene 2 holds the exit dialog. A boot starts with no quit request, so one test can boot
// several times in a row.
class ServicesTest : public GameTest {
 protected:
  std::string last_link() {
    const auto& urls = w().os().opened_urls();
    return urls.empty() ? std::string("<none>") : urls.back();
  }
};

TEST_F(ServicesTest, EachLinkButtonOpensItsStorePage) {
  const std::string web = "https://play.google.com/store/apps/";
  struct Case {
    const char *path, *type, *op;
    // A std::string, unlike the other columns, because most rows build it by adding to `web`.
    std::string link;
  } cases[] = {
      {"UIManager", "UI_Manager", "GameRate", "market://details?id=com.quillane.game"},
      {"UIManager", "Scor_Manager", "GameRate", "market://details?id=com.quillane.game"},
      {"UIManager", "Scor_Manager", "MoreGame", web + "dev?id=7305814269015537284&hl=en"},
      {"UIManager", "More", "MoreGame", web + "developer?id=Quillane+Games&hl=en"},
      {"Main Camera", "Camara_Movement", "OpenPromoLink1", web + "details?id=com.quillane.tiles&hl=en"},
      {"Main Camera", "Camara_Movement", "OpenPromoLink2", web + "details?id=com.quillane.stack&hl=en"},
      {"Main Camera", "Camara_Movement", "OpenPromoLink3", web + "details?id=com.quillane.drift&hl=en"},
      {"Main Camera", "Camara_Movement", "OpenPromoLink4", web + "details?id=com.quillane.hop&hl=en"},
      {"Main Camera", "Camara_Movement", "OpenPromoLink5", web + "details?id=com.quillane.game&hl=en"},
  };
  boot();
  frames(1);
  for (const Case& c : cases) {
    // The count is needed beside the address: the first two rows expect the same link, so
    // last_link() alone would pass for the second even if it opened nothing.
    const size_t before = w().os().opened_urls().size();
    call(c.path, c.type, c.op);
    EXPECT_EQ(w().os().opened_urls().size(), before + 1) << c.type << "." << c.op << " opens one link";
    EXPECT_EQ(last_link(), c.link) << c.type << "." << c.op;
  }
  EXPECT_EQ(w().active_scene_index(), 0) << "a link changes nothing in the game";
  // A scene change that was asked for but not yet carried out would still show index 0 above.
  EXPECT_FALSE(w().load_pending());
}

TEST_F(ServicesTest, LinksFollowTheSettingsFileAndAMissingOneOpensNothing) {
  boot();
  frames(1);
  // Set after the boot, so the link has to be built from the settings at the press. The space,
  // ampersand and slash must come out as +, %26 and %2F; a bare ampersand would end the id
  // parameter early.
  w().settings().set("store.developer_name", "Nine & Co/Games");
  call("UIManager", "More", "MoreGame");
  EXPECT_EQ(last_link(), "https://play.google.com/store/apps/developer?id=Nine+%26+Co%2FGames&hl=en");
  w().settings().set("store.promo_3", "");
  const size_t before = w().os().opened_urls().size();
  call("Main Camera", "Camara_Movement", "OpenPromoLink3");
  EXPECT_EQ(w().os().opened_urls().size(), before);
  // Tells a press that asked for nothing from one whose link was turned down.
  EXPECT_TRUE(w().os().refused_urls().empty());
}

TEST_F(ServicesTest, ShareSendsTheChallengeAndIgnoresPressesUntilTheGameHasFocusAgain) {
  boot();
  seconds(1.1);
  tap("Canvas/StartPanal/Share");
  // A reference to the live list, so the size checks further down see the shares added later.
  const auto& shares = w().os().shares();
  ASSERT_EQ(shares.size(), 1u);
  EXPECT_EQ(shares[0].subject, "I challenge you to best my high score in Quillane");
  EXPECT_EQ(shares[0].text,
            "I challenge you to beat my high score in Quillane. Get the Quillane from the link below. \n"
            "Cheers\n\n"
            "https://play.google.com/store/apps/details?id=com.quillane.game&hl=en");
  EXPECT_EQ(shares[0].chooser_title, "Share your high score");
  // The game had focus from its start, so that share is over; the sheet now takes the focus away.
  w().input().focus_changed(false);
  // Runs a frame without focus before the next press, so that the second share has to wait.
  frames(1);
  tap("Canvas/StartPanal/Share");
  EXPECT_EQ(shares.size(), 2u);
  auto* share = component<Shareapp>("UIManager");
  EXPECT_TRUE(share->processing());
  tap("Canvas/StartPanal/Share");
  tap("Canvas/StartPanal/Share");
  EXPECT_EQ(shares.size(), 2u) << "presses while the share waits for focus do nothing";
  w().input().focus_changed(true);
  frames(2);
  EXPECT_FALSE(share->processing());
  tap("Canvas/StartPanal/Share");
  EXPECT_EQ(shares.size(), 3u) << "the first press after the share ended starts a new one";
}

TEST_F(ServicesTest, BackKeyLeadsHomeFromEveryOtherScreenAndDoesNothingAtHome) {
  for (int scene = 1; scene <= 5; ++scene) {
    // Boots straight into the scene, so no round depends on the way there from home.
    boot({}, scene);
    frames(2);
    w().input().press_back();
    frames(2);
    EXPECT_EQ(w().active_scene_index(), 0) << "from scene " << scene;
    EXPECT_FALSE(w().os().quit_requested());
  }
  boot();
  seconds(1.1);
  w().input().press_back();
  frames(3);
  EXPECT_EQ(w().active_scene_index(), 0);
  // A reload of home would also end at index 0, so the index alone proves nothing here.
  EXPECT_FALSE(w().load_pending()) << "home is not reloaded";
  EXPECT_TRUE(shown("Canvas/StartPanal"));
  EXPECT_FALSE(w().os().quit_requested());
}

TEST_F(ServicesTest, ExitButtonLeadsToTheDialogShownFromItsFirstFrame) {
  boot();
  seconds(1.1);
  tap("Canvas/StartPanal/Exit");
  frames(1);
  EXPECT_EQ(w().active_scene_index(), 2);
  EXPECT_TRUE(shown("Canvas/Dialog"));
  // Hidden by hand, the dialog must be back one frame later: the scene shows it again by itself.
  obj("Canvas/Dialog")->set_active(false);
  frames(1);
  EXPECT_TRUE(shown("Canvas/Dialog")) << "the dialog is kept shown";
}

TEST_F(ServicesTest, OnlyYesQuitsEveryOtherAnswerHidesTheDialogAndGoesHome) {
  // Yes comes first, so a quit request left over from it would fail the later rounds. The values 2
  // and -1 come from neither button and must count as a no.
  for (int choice : {1, 0, 2, -1}) {
    boot({}, 2);
    frames(1);
    component<Exit_Game>("Screen")->OnUserClickYesNo(choice);
    EXPECT_EQ(w().os().quit_requested(), choice == 1) << choice;
    // Checked before the next frame, since this scene brings a hidden dialog back. For 1 the
    // dialog stays and the scene remains 2; for 0 it is hidden at once and the scene is 0 after
    // the frame.
    EXPECT_EQ(shown("Canvas/Dialog"), choice == 1) << choice;
    frames(1);
    EXPECT_EQ(w().active_scene_index(), choice == 1 ? 2 : 0) << choice;
  }
}

// Ties the two buttons to the values tried above: No must act as 0 and Yes as 1.
TEST_F(ServicesTest, TheDialogsButtonsPassOneAndZero) {
  boot({}, 2);
  frames(1);
  tap("Canvas/Dialog/No");
  EXPECT_EQ(w().active_scene_index(), 0);
  EXPECT_FALSE(w().os().quit_requested());
  boot({}, 2);
  frames(1);
  tap("Canvas/Dialog/Yes");
  EXPECT_TRUE(w().os().quit_requested());
}

}  // namespace
}  // namespace quillane::testing
