/*
 * Carries one revive through several frames. WatchVideo leaves a callback with Admob and shows or
 * requests a video; on_video receives the result and, if the reward was earned, revive() restores
 * the ball, clears the road and puts a hold on the world. update() then waits for the "ad" hold to
 * end before it starts the countdown, whose end calls resume() to release the world and restart
 * score and music. used_ is set in revive() and not cleared again, which limits this component to
 * a single revive.
 */
#include "run/re_alive_manager.h"

#include "platform/scene/registry.h"

#include <algorithm>

#include "audio/audio_manager.h"
#include "game/ui_text.h"
#include "platform/physics/collider.h"
#include "platform/prefs/pref_store.h"
#include "platform/scene/world.h"
#include "run/move_ment.h"
#include "run/scor_manager.h"
#include "run/ui_manager.h"
#include "services/admob.h"

namespace quillane {

qe::Ref<ReAlive_Manager> ReAlive_Manager::Instance;

namespace {
constexpr const char* kGettingReady = "Getting a video ready...";
constexpr const char* kNoVideo = "No video right now. Try again in a moment.";
constexpr const char* kWatchToEnd = "Watch the video to the end to revive.";
// The second run music joins the first this far into a run.
constexpr float kSecondMusicAt = 31;

// How far a deadly part reaches along the road, either side of its centre.
std::pair<float, float> z_extent(const qe::Collider& c) {
  const qe::Transform& t = c.transform();
  const qe::Vec3 scale = t.lossy_scale();
  const float z = t.position().z + c.center.z * scale.z;
  // Half a unit stands in for a collider that is neither box nor sphere. A box uses the longer of
  // its x and z sides: one 6 wide and 1 deep counts as 3 either way, so it is still covered after
  // a quarter turn.
  float half = 0.5f;
  if (auto* box = dynamic_cast<const qe::BoxCollider*>(&c))
    half = 0.5f * std::max(box->size.x * scale.x, box->size.z * scale.z);  // allow for a turned block
  else if (auto* sphere = dynamic_cast<const qe::SphereCollider*>(&c))
    half = sphere->radius * std::max({scale.x, scale.y, scale.z});
  return {z - half, z + half};
}

bool below(const qe::GameObject* o, const std::vector<qe::GameObject*>& roots) {
  // The search starts at the parent. Starting at `o` itself would find every doomed part in its
  // own list, and clear_ahead would be left with nothing to destroy.
  for (const qe::GameObject* p = o->parent(); p; p = p->parent())
    if (std::find(roots.begin(), roots.end(), p) != roots.end()) return true;
  return false;
}
}  // namespace

void ReAlive_Manager::awake() {
  Instance = this;
}

void ReAlive_Manager::start() {
  // The panel's original text, kept so that update() can put it back once a message has served its
  // turn.
  if (qe::Text* t = Status.get()) intro_ = t->text;
}

void ReAlive_Manager::say(const std::string& line) {
  set_text(Status, line);
}

bool ReAlive_Manager::can_revive() const {
  // GameStarting turns false in Decection, so the 0.3 s between burst and game over are ruled out
  // as well; ReAliveAt clears `happened`.
  return !used_ && !UI_Manager::GameStarting && live(Game_Stop::Instance) &&
         Game_Stop::Instance->crash().happened;
}

namespace {
constexpr const char* kHold = "revive";
}  // namespace

void ReAlive_Manager::on_destroy() {
  // If this component goes between revive() and resume(), its resume() will not come to release
  // the hold, and the world would stay stopped.
  if (world().held(kHold)) world().hold(kHold, false);
}

void ReAlive_Manager::update() {
  if (count_due_ && !world().held("ad")) {
    // Cleared first, so the countdown begins once and not again on the next frame.
    count_due_ = false;
    if (RunCountdown* c = Countdown.get()) {
      // The countdown may finish after this component has gone, so the callback holds a Ref and
      // checks it instead of capturing `this`.
      const qe::Ref<ReAlive_Manager> self(this);
      c->begin([self] {
        if (ReAlive_Manager* m = self.get(); m && !m->destroyed()) m->resume();
      });
    } else {
      resume();
    }
  }
  Game_Stop* stop = Game_Stop::Instance.get();
  const bool panel_up = stop && stop->ReAlive && stop->ReAlive->active_in_hierarchy();
  // A message lasts while the panel is up or a video is awaited; after that the panel is ready to
  // open with its first text.
  if (!panel_up && !waiting_) say(intro_);
  if (wait_left_ < 0) return;
  if (world().held("ad")) {
    wait_left_ = -1;  // the video is up
    return;
  }
  // Running out changes only the text. waiting_ stays true and the callback stays in place, so a
  // video that comes late can still revive.
  wait_left_ -= qe::time().delta();
  if (wait_left_ < 0) say(kNoVideo);
}

void ReAlive_Manager::WatchVideo() {
  if (!can_revive()) return;
  Game_Stop& stop = *Game_Stop::Instance;
  Admob* ads = Admob::Instance.get();
  if (!ads || ads->destroyed()) {
    say(kNoVideo);
    stop.ReAlive->set_active(true);
    return;
  }
  // Pressing the button again during a wait asks for a video again but does not add a second
  // callback, which would report one reward twice.
  if (!waiting_) {
    waiting_ = true;
    const qe::Ref<ReAlive_Manager> self(this);
    ads->await_reward([self](bool earned) {
      if (ReAlive_Manager* m = self.get(); m && !m->destroyed()) m->on_video(earned);
    });
  }
  if (ads->RewardAdLoaded()) {
    wait_left_ = -1;
    ads->ShowRewardAd();
    return;
  }
  // It shows itself once it has loaded; meanwhile the panel stays and says so.
  ads->RequestRewardAd();
  wait_left_ = videoWait;
  say(kGettingReady);
  stop.ReAlive->set_active(true);
}

void ReAlive_Manager::on_video(bool earned) {
  waiting_ = false;
  wait_left_ = -1;
  // Checked again because the result can come long after the request, when a new run may have
  // begun. An unearned result leaves used_ false, so the player can try once more.
  if (!can_revive()) return;
  if (earned) {
    revive();
    return;
  }
  say(kWatchToEnd);
  Game_Stop::Instance->ReAlive->set_active(true);
}

void ReAlive_Manager::revive() {
  Game_Stop& stop = *Game_Stop::Instance;
  used_ = true;
  crash_ = stop.crash();
  stop.ReAlive->set_active(false);
  stop.ContinueGame->set_active(false);
  stop.GameUI->set_active(false);
  if (ReviveButton) ReviveButton->set_active(false);
  const float speed = live(MoveMent::Instance) ? MoveMent::Instance->speed : 20.0f;
  const qe::Vec3 at(0, stop.rest_height(), crash_.ball.z);
  stop.ReAliveAt(at);
  // At a speed of 110 this clears 110 * 1.5 = 165 units; at 20 it would be 30, so clearMin raises
  // it to 60.
  clear_ahead(at.z, std::max(clearMin, speed * clearAhead));
  // Held from here rather than from the start of the countdown, so nothing moves while the video
  // is still closing.
  world().hold(kHold, true);
  count_due_ = true;
}

// Every deadly part from just behind the ball (the one it burst on) to `length` ahead goes, so the way is
// open when the run resumes.
void ReAlive_Manager::clear_ahead(float z, float length) {
  std::vector<qe::GameObject*> doomed;
  for (qe::Collider* c : world().components<qe::Collider>()) {
    qe::GameObject& o = c->game_object();
    // Only solid, active "Finish" parts are taken; triggers stay on the road.
    if (c->is_trigger() || !o.compare_tag("Finish") || !o.active_in_hierarchy() || o.destroyed()) continue;
    const auto [lo, hi] = z_extent(*c);
    // Any overlap counts: with z = 100 and length = 60, a part goes if it reaches into 97 to 160,
    // even by its edge.
    if (hi < z - 3 || lo > z + length) continue;
    // A part with several colliders turns up once for each, but must be destroyed only once.
    if (std::find(doomed.begin(), doomed.end(), &o) == doomed.end()) doomed.push_back(&o);
  }
  std::vector<qe::GameObject*> tops;
  for (qe::GameObject* o : doomed)
    if (!below(o, doomed)) tops.push_back(o);
  // A part leaves its group first, as the sweeper's parts do: the group's own removal must not meet it again.
  for (qe::GameObject* o : tops) {
    if (o->parent()) o->set_parent(nullptr);
    world().destroy(o);
  }
}

void ReAlive_Manager::resume() {
  world().hold(kHold, false);
  // Speed needs no restoring: MoveMent's ramp stands still while this is false and goes on from
  // the value it had.
  UI_Manager::GameStarting = true;
  if (qe::prefs().get_int("Sound", 0) == 0) {
    Audio_Manager::AudioIsPlay = true;
    if (crash_.music[0] >= 0)
      if (auto* s = Audio_Manager::channel(0)) s->play_from(crash_.music[0]);
    if (crash_.music[1] >= 0) {
      if (auto* s = Audio_Manager::channel(1)) s->play_from(crash_.music[1]);
    } else if (crash_.music[0] >= 0 && live(Audio_Manager::Instance)) {
      // The second music had not joined yet: it joins when the first reaches its place again.
      Audio_Manager::Instance->cancel_invoke("GameStartingSound");
      // A crash 20 s into the first music leaves 31 - 20 = 11 s to wait; beyond 31 the max gives 0
      // instead of a negative delay. The call still pending from before is cancelled first, or it
      // would also fire at its old time.
      Audio_Manager::Instance->invoke("GameStartingSound", std::max(0.0f, kSecondMusicAt - crash_.music[0]));
    }
  }
  // Decection zeroed the running score, so it is given back from the copy taken there.
  if (auto* score = world().find_component<Scor_Manager>()) score->CarryOn(crash_.score);
}

void ReAlive_Manager::describe(qe::TypeBuilder<ReAlive_Manager>& t) {
  t.field("Countdown", &ReAlive_Manager::Countdown);
  t.field("Status", &ReAlive_Manager::Status);
  t.field("ReviveButton", &ReAlive_Manager::ReviveButton);
  t.field("clearAhead", &ReAlive_Manager::clearAhead).range(0, 10);
  t.field("clearMin", &ReAlive_Manager::clearMin).range(0, 1000);
  t.field("videoWait", &ReAlive_Manager::videoWait).range(0.5, 60);
  t.op("WatchVideo", &ReAlive_Manager::WatchVideo);
  t.statics(
      [] {
        return qe::Json{{"Instance", ReAlive_Manager::Instance.alive()}};
      },
      [] { ReAlive_Manager::Instance = {}; });
}

}  // namespace quillane
