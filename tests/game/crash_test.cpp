// Score, crash, burst and game over.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "audio/audio_manager.h"
#include "game/layers.h"
#include "game/primitives.h"
#include "game_fixture.h"
#include "platform/audio/audio_system.h"
#include "platform/physics/physics.h"
#include "platform/render/renderer.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "run/game_stop.h"
#include "run/move_ment.h"
#include "run/scor_manager.h"
#include "run/ui_manager.h"
#include "track/opsticle.h"

namespace quillane::testing {
namespace {

class CrashTest : public GameTest {
 protected:
  // The ball touches something deadly, as the physics would report it.
  void crash() {
    qe::GameObject* finish = w().create_object("Deadly");
    finish->set_tag("Finish");
    Game_Stop::Instance->on_collision_enter(qe::Collision{nullptr, finish});
  }
  // A run that starts now (the play button's effect, at a known time).
  void run_now() {
    UI_Manager::GameStarting = true;
    Audio_Manager::AudioIsPlay = true;
  }
  std::vector<std::string> score_texts;
  void watch_score(double s) {
    const double end = w().clock().time() + s;
    std::string last = label(w(), "Canvas/Hud/Score");
    while (w().clock().time() + 1e-6 < end) {
      frames(1);
      std::string now = label(w(), "Canvas/Hud/Score");
      if (now != last) score_texts.push_back(now);
      last = now;
    }
  }
};

TEST_F(CrashTest, ScoreTimelinesOfTheFirstAndSecondRunOfAnAppStart) {
  boot();
  seconds(1.1);
  run_now();
  watch_score(5.5);
  crash();
  watch_score(2);
  EXPECT_EQ(score_texts, (std::vector<std::string>{"0", "1", "2", "3"})) << "the first run starts from -1";
  EXPECT_EQ(store->get_int("score", -99), 3);
  EXPECT_FALSE(UI_Manager::GameStarting);

  // The restart reloads the scene and the next run counts from 0: its first tick shows 1.
  score_texts.clear();
  tap("Canvas/GameOver/Card/Restart");
  frames(1);
  EXPECT_TRUE(UI_Manager::GameStarting);
  EXPECT_FALSE(w().find("Canvas/StartPanal")->active_in_hierarchy()) << "the restart skips the start panel";
  watch_score(5.5);
  crash();
  watch_score(2);
  EXPECT_EQ(score_texts, (std::vector<std::string>{"1", "2", "3", "4"}));
}

TEST_F(CrashTest, ACrashBeforeTheFirstTickScoresNothing) {
  store->set_int("hscore", 10);
  store->set_int("score", 8);
  boot();
  seconds(1.1);
  run_now();
  seconds(1.5);
  crash();
  EXPECT_EQ(store->get_int("score", 0), 8) << "unchanged until the game-over step";
  seconds(0.35);
  EXPECT_EQ(store->get_int("hscore", 0), 10);
  EXPECT_EQ(store->get_int("score", 0), -1) << "the first run of an app start had no tick";
  EXPECT_EQ(Scor_Manager::scoreInt, 0);
}

TEST_F(CrashTest, BestScoreOnlyGoesUp) {
  struct Case {
    int best, reached;
    int best_after;
    std::string label_before, label_after;
    bool new_best;  // the card's flourish
  };
  for (Case c : {Case{10, 12, 12, "10", "12", true}, Case{10, 8, 10, "10", "10", false},
                 Case{0, 3, 3, "0", "3", true}, Case{5, 5, 5, "5", "5", false}}) {
    store->set_int("hscore", c.best);
    boot([&](qe::World&) { Scor_Manager::scoreInt = c.reached - 1; });
    seconds(1.1);
    run_now();
    seconds(2.05);  // one tick: the score becomes `reached`
    ASSERT_EQ(store->get_int("score", 0), c.reached);
    crash();
    seconds(0.35);
    EXPECT_EQ(store->get_int("hscore", 0), c.best_after) << c.reached;
    EXPECT_EQ(store->get_int("score", 0), c.reached) << c.reached;
    EXPECT_EQ(label(w(), "Canvas/GameOver/Card/Best"), c.label_after);
    // The card shows this run's score beside the best.
    EXPECT_EQ(label(w(), "Canvas/GameOver/Card/Score"), std::to_string(c.reached));
    EXPECT_EQ(shown("Canvas/GameOver/Card/NewBest"), c.new_best) << c.reached;
  }
}

TEST_F(CrashTest, TheScoreOfARunCutShortIsComparedAtTheNextGameOver) {
  // An app start whose run reached 15 and was then closed: "score" holds 15, the best is still 10.
  store->set_int("hscore", 10);
  store->set_int("score", 15);
  boot();
  seconds(1.1);
  run_now();
  seconds(1.0);
  crash();
  seconds(0.35);
  EXPECT_EQ(store->get_int("hscore", 0), 15);
}

TEST_F(CrashTest, CrashBurstsTheBallAndShowsTheGameOverPanel) {
  boot();
  seconds(1.1);
  run_now();
  seconds(3);
  opsticle::Distance = 1590;
  opsticle::smallCube_Destance = 1750;
  qe::GameObject* ball = &MoveMent::Instance->game_object();
  const qe::Vec3 at = ball->transform().position();
  crash();
  EXPECT_FALSE(ball->active_in_hierarchy());
  EXPECT_EQ(opsticle::Distance, 60);
  EXPECT_EQ(opsticle::smallCube_Destance, 100);
  std::vector<qe::GameObject*> pieces;
  for (qe::GameObject* r : w().roots())
    if (r->name() == "Piece") pieces.push_back(r);
  ASSERT_EQ(pieces.size(), 125u);
  // Grid positions: -1.0, -0.6, -0.2, 0.2, 0.6 from the ball on each axis; diameter and mass 0.4.
  const qe::Vec3 first = pieces.front()->transform().position() - at;
  EXPECT_NEAR(first.x, -1.0f, 1e-4f);
  EXPECT_NEAR(first.y, -1.0f, 1e-4f);
  EXPECT_NEAR(first.z, -1.0f, 1e-4f);
  const qe::Vec3 second = pieces[1]->transform().position() - at;
  EXPECT_NEAR(second.z, -0.6f, 1e-4f) << "z innermost";
  EXPECT_NEAR(pieces.back()->transform().position().x - at.x, 0.6f, 1e-4f);
  EXPECT_FLOAT_EQ(pieces.front()->transform().local_scale().x, 0.4f);
  EXPECT_FLOAT_EQ(pieces.front()->get_component<qe::Rigidbody>()->mass, 0.4f);
  // The pieces are on the burst layer, which the app start took out of the sweeper's sight (with the ball's).
  EXPECT_EQ(pieces.front()->get_component<qe::SphereCollider>()->layer, layer::kBurst);
  const qe::PhysicsWorld& phys = *w().subsystem<qe::PhysicsWorld>();
  EXPECT_FALSE(phys.layers_collide(layer::kSweeper, layer::kBurst));
  EXPECT_FALSE(phys.layers_collide(layer::kSweeper, layer::kBall));
  EXPECT_TRUE(phys.layers_collide(layer::kBall, layer::kBurst));
  EXPECT_TRUE(UI_Manager::GameStarting) << "still on for 0.3 s";
  EXPECT_FALSE(w().find("Canvas/GameOver")->active_in_hierarchy());
  seconds(0.25);
  EXPECT_TRUE(UI_Manager::GameStarting);
  seconds(0.1);
  EXPECT_FALSE(UI_Manager::GameStarting);
  EXPECT_TRUE(w().find("Canvas/GameOver")->active_in_hierarchy());
  EXPECT_TRUE(w().log().contains("hiiii"));
  // The explosion threw the pieces outward and up.
  seconds(0.2);
  int rising = 0;
  for (qe::GameObject* p : pieces)
    if (p->get_component<qe::Rigidbody>()->velocity().y > 0 || p->transform().position().y > at.y) ++rising;
  EXPECT_GT(rising, 60);
}

// The pieces fly apart, land on the road and roll on around the place of the crash, all of them in the scene.
TEST_F(CrashTest, TheBurstLandsOnTheRoadAroundTheCrash) {
  boot();
  seconds(1.1);
  run_now();
  seconds(3);
  const qe::Vec3 at = MoveMent::Instance->transform().position();
  crash();
  std::vector<qe::GameObject*> pieces;
  for (qe::GameObject* r : w().roots())
    if (r->name() == "Piece") pieces.push_back(r);
  ASSERT_EQ(pieces.size(), 125u);
  // How far the pieces lie from the crash on the road's plane, on average.
  auto spread = [&] {
    double sum = 0;
    for (qe::GameObject* p : pieces) {
      const qe::Vec3 d = p->transform().position() - at;
      sum += std::sqrt(d.x * d.x + d.z * d.z);
    }
    return sum / double(pieces.size());
  };
  double seen[3];
  seconds(0.5);
  seen[0] = spread();
  seconds(1.5);
  seen[1] = spread();
  seconds(2);
  seen[2] = spread();
  EXPECT_GT(seen[0], 0.6) << "thrown apart";
  EXPECT_LT(seen[0], seen[1]);
  EXPECT_LT(seen[1], seen[2]);
  EXPECT_LT(seen[2], 6.0) << "they roll on, but stay around the crash";
  for (qe::GameObject* p : pieces) {
    ASSERT_FALSE(p->destroyed()) << "the spheres stay until the scene is unloaded";
    EXPECT_NEAR(p->transform().position().y, 0.2f, 0.05f) << "on the road";
    EXPECT_LT(glm::length(p->get_component<qe::Rigidbody>()->velocity()), 4.0f);
  }
}

// The burst's spheres are made ahead, a few a frame, and the crash only brings them into the scene: the
// pieces, their order and their flight are those of spheres all made in the crash's own frame.
TEST_F(CrashTest, TheBurstOfReadySpheresPlaysAsSpheresMadeInTheCrash) {
  struct Burst {
    std::vector<std::string> pieces;  // each piece as the game sees it, in creation order
    std::vector<qe::Vec3> flight;     // where each one is a second later
    size_t ready_before = 0, ready_after = 0;
    size_t made = 0;  // objects the crash added to the scene
  };
  auto play = [&](bool ready) {
    store = qe::make_memory_store();
    settings = {"ads.fill_rate=0", std::string("burst.ready_pieces=") + (ready ? "true" : "false")};
    track_seed = 5;
    boot();
    seconds(1.1);
    run_now();
    seconds(3);
    Burst b;
    b.ready_before = loose_spheres_ready(w());
    const uint64_t first = w().objects_created() + 1;
    const size_t before = w().object_count();
    crash();
    b.made = w().object_count() - before;
    b.ready_after = loose_spheres_ready(w());
    std::vector<qe::GameObject*> pieces;
    for (qe::GameObject* r : w().roots())
      if (r->name() == "Piece") pieces.push_back(r);
    for (qe::GameObject* p : pieces) {
      const auto* r = p->get_component<qe::MeshRenderer>();
      const auto* c = p->get_component<qe::SphereCollider>();
      const auto* body = p->get_component<qe::Rigidbody>();
      std::string kinds;
      for (auto& k : p->components()) kinds += k->type().name + " ";
      const qe::Vec3 at = p->transform().position(), scale = p->transform().local_scale();
      char line[320];
      std::snprintf(line, sizeof line,
                    "#%d %s active %d at %.5f %.5f %.5f scale %.3f %.3f %.3f tint %.4f %.4f %.4f mesh %s "
                    "material %s radius %.2f layer %d mass %.2f debris %d passes %d",
                    int(p->creation_order() - first), kinds.c_str(), p->active_in_hierarchy(), at.x, at.y,
                    at.z, scale.x, scale.y, scale.z, r->tint.r, r->tint.g, r->tint.b,
                    r->mesh ? r->mesh->name().c_str() : "-",
                    r->drawn_material().main_texture ? r->drawn_material().main_texture->name().c_str() : "-",
                    c->radius, c->layer, body->mass, body->debris, body->solver_iterations);
      b.pieces.push_back(line);
    }
    seconds(1);
    for (qe::GameObject* p : pieces) b.flight.push_back(p->transform().position());
    return b;
  };
  const Burst fresh = play(false);
  const Burst ready = play(true);
  EXPECT_EQ(fresh.ready_before, 0u);
  EXPECT_EQ(ready.ready_before, 125u) << "made in the run's first frames";
  EXPECT_EQ(ready.ready_after, 0u) << "all taken by the burst";
  EXPECT_EQ(ready.made, fresh.made);
  ASSERT_EQ(ready.pieces.size(), 125u);
  EXPECT_EQ(ready.pieces, fresh.pieces);
  ASSERT_EQ(ready.flight.size(), fresh.flight.size());
  for (size_t i = 0; i < ready.flight.size(); ++i)
    EXPECT_EQ(ready.flight[i], fresh.flight[i]) << "piece " << i;
}

// A restart brings in the home scene made again during the run: every object the tap leaves, with every field
// and its creation order, and the game a second later, are what a restart that builds the scene at the tap
// gives.
TEST_F(CrashTest, ARestartFromTheSceneMadeAheadPlaysAsARestartThatBuildsIt) {
  auto play = [&](bool ahead) {
    store = qe::make_memory_store();
    settings = {"ads.fill_rate=0", std::string("scenes.made_ahead=") + (ahead ? "true" : "false")};
    track_seed = 5;
    boot();
    seconds(1.1);
    run_now();
    seconds(3);
    crash();
    seconds(1.5);
    EXPECT_EQ(w().scene_ready(0), ahead);
    const size_t outside = w().object_count();
    tap("Canvas/GameOver/Card/Restart");
    std::vector<qe::Json> seen;
    std::vector<qe::GameObject*> stack(w().roots().rbegin(), w().roots().rend());
    while (!stack.empty()) {
      qe::GameObject* o = stack.back();
      stack.pop_back();
      qe::Json j = w().inspect(o);
      j["order"] = o->creation_order();
      seen.push_back(std::move(j));
      for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
    }
    EXPECT_GT(seen.size(), outside / 2);
    seconds(1);
    qe::Json later = w().dump_state("a second later");
    later.erase("log");
    // The next restart's copy, on its way, holds materials of its own: memory, not what the player sees.
    later["render"].erase("materials");
    seen.push_back(std::move(later));
    return seen;
  };
  const std::vector<qe::Json> fresh = play(false);
  const std::vector<qe::Json> ready = play(true);
  ASSERT_EQ(ready.size(), fresh.size());
  for (size_t i = 0; i < ready.size(); ++i)
    EXPECT_TRUE(ready[i] == fresh[i]) << "differs at " << fresh[i].value("path", "the dump a second later")
                                      << ": " << qe::Json::diff(fresh[i], ready[i]).dump().substr(0, 2000);
}

// The game-over card's texts were never drawn before it shows: their glyphs are rasterised ahead, in the
// quiet frames of the run, so that the card's first frames draw from glyphs already in the pages.
TEST_F(CrashTest, TheGameOverCardFindsItsGlyphsReady) {
  store->set_int("hscore", 917);  // a best score whose digits the run's screen never showed
  boot();
  seconds(1.1);
  run_now();
  seconds(6);
  qe::GlyphCache& glyphs = w().subsystem<qe::UiSystem>()->glyphs();
  crash();
  seconds(0.25);
  ASSERT_FALSE(w().find("Canvas/GameOver")->active_in_hierarchy());
  const size_t before = glyphs.glyph_count();
  seconds(0.2);
  ASSERT_TRUE(w().find("Canvas/GameOver")->active_in_hierarchy());
  EXPECT_EQ(glyphs.glyph_count(), before) << "no glyph placed while the card comes in";
}

// The 125 pieces are small on screen: they are drawn with a coarse sphere, not the ball's 720 triangles.
TEST_F(CrashTest, TheBurstCostsFewTrianglesWhileItFlies) {
  boot();
  seconds(1.1);
  run_now();
  seconds(3);
  const int64_t before = app->renderer()->stats().triangles;
  crash();
  int64_t most = 0;
  for (int i = 0; i < 80; ++i) {
    frames(1);
    most = std::max(most, app->renderer()->stats().triangles);
  }
  EXPECT_LT(most - before, 125 * 168) << "the burst's extra triangles";
}

TEST_F(CrashTest, CrashSoundsOnlyWithSoundOn) {
  for (int sound : {0, 1}) {
    store->set_int("Sound", sound);
    boot();
    seconds(1.1);
    Audio_Manager::AudioIsPlay = true;
    run_now();
    Audio_Manager::Instance->GameSound();
    frames(2);
    w().dump_state("before");  // empties the audio events
    crash();
    qe::Json events = w().dump_state("after")["audio_events"];
    bool crash_played = false, music_stopped = false;
    for (auto& e : events) {
      if (e["clip"] == "crash" && e["kind"] == "play") crash_played = true;
      if (e["clip"] == "run_music_1" && e["kind"] == "stop") music_stopped = true;
    }
    EXPECT_EQ(crash_played, sound == 0) << sound;
    EXPECT_EQ(music_stopped, sound == 0) << sound;
    EXPECT_FALSE(Audio_Manager::AudioIsPlay) << sound;
  }
}

TEST_F(CrashTest, PickingUpADiamondCountsItAndShowsItAtOnce) {
  store->set_int("Daimond", 7);
  boot();
  frames(1);
  EXPECT_EQ(label(w(), "Canvas/Hud/Gems/Value"), "7");
  qe::GameObject* gem = w().create_object("Gem");
  gem->set_tag("Daimond");
  auto* col = gem->add_component<qe::SphereCollider>();
  Game_Stop::Instance->on_trigger_enter(*col);
  EXPECT_EQ(store->get_int("Daimond", 0), 8);
  EXPECT_EQ(label(w(), "Canvas/Hud/Gems/Value"), "8");
  EXPECT_TRUE(w().log().contains("hey"));
  qe::ObjectRef ref(gem);
  frames(1);
  EXPECT_FALSE(ref.alive());
}

TEST_F(CrashTest, TheDiamondCountStopsAtItsLargestValue) {
  store->set_int("Daimond", INT32_MAX);
  boot();
  frames(1);
  qe::GameObject* gem = w().create_object("Gem");
  gem->set_tag("Daimond");
  Game_Stop::Instance->on_trigger_enter(*gem->add_component<qe::SphereCollider>());
  EXPECT_EQ(store->get_int("Daimond", 0), INT32_MAX);
}

TEST_F(CrashTest, RestartTriggerFreezesTimeOnlyForTheBall) {
  boot();
  frames(1);
  qe::GameObject* trigger = w().create_object("Freeze");
  auto* r = trigger->add_component<Restart>();
  qe::GameObject* other = w().create_object("Other");
  other->set_tag("Untagged");
  auto* oc = other->add_component<qe::SphereCollider>();
  r->on_trigger_enter(*oc);
  EXPECT_EQ(w().clock().time_scale(), 1.0f);
  auto* ball_col = MoveMent::Instance->get_component<qe::SphereCollider>();
  r->on_trigger_enter(*ball_col);
  EXPECT_EQ(w().clock().time_scale(), 0.0f);
  const double t = w().clock().time();
  frames(10);
  EXPECT_EQ(w().clock().time(), t);
}

}  // namespace
}  // namespace quillane::testing

#include "app/autoplay.h"

namespace quillane::testing {
namespace {

// The real home scene with its real track, played by the bot through the real input and physics.
TEST_F(CrashTest, TheBotPlaysARealRunToItsCrashAndRestarts) {
  plain_road = false;
  boot();
  std::FILE* quiet = std::fopen("/dev/null", "w");
  Autoplay bot(*app, 2, 240, quiet);
  while (bot.before_frame()) {
    app->frame(1.0f / 60.0f);
    bot.after_frame();
  }
  std::fclose(quiet);
  ASSERT_EQ(bot.runs().size(), 2u) << "the run ends in a crash, and the restart begins the next";
  EXPECT_GT(bot.runs()[0].distance, 60.0f);
  EXPECT_EQ(store->get_int("score", -9), bot.runs()[1].score);
  EXPECT_GE(store->get_int("hscore", 0), std::max(bot.runs()[0].score, bot.runs()[1].score));
  EXPECT_TRUE(w().find("Canvas/GameOver")->active_in_hierarchy());
}

}  // namespace
}  // namespace quillane::testing

namespace quillane::testing {
namespace {

TEST_F(CrashTest, WithSoundOffARunPlaysNothingButTheJump) {
  store->set_int("Sound", 1);
  boot();
  seconds(1.1);
  w().dump_state("start");  // empties the audio events
  tap("Canvas/StartPanal/Play");
  seconds(1);
  qe::GameObject* pad = w().create_object("Pad");
  pad->set_tag("Jump");
  MoveMent::Instance->on_collision_enter(qe::Collision{nullptr, pad});
  seconds(1);
  crash();
  seconds(1);
  std::set<std::string> played;
  qe::Json end = w().dump_state("end");
  for (auto& e : end["audio_events"])
    if (e["kind"] != "stop") played.insert(e["clip"].get<std::string>());
  EXPECT_EQ(played, (std::set<std::string>{"jump"}));
}

}  // namespace
}  // namespace quillane::testing
