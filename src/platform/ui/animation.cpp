/*
 * Plays one clip at a time by sampling its tracks into the element's components. play() selects a
 * clip and rewinds it, then update() advances the time each frame and hands it to apply(), which
 * writes the pose. The current clip is held by name and looked up again every frame, so no pointer
 * into the clip list outlives a call.
 */
#include "platform/ui/animation.h"

#include "platform/scene/registry.h"

#include <cmath>

#include "platform/scene/world.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

namespace qe {

void Animation::awake() {
  if (!play_automatically.empty() && !clips.find(play_automatically))
    log("animation on '" + game_object().path() + "': play_automatically names no clip ('" +
        play_automatically + "')");
}

// An unknown name is skipped quietly because awake() has already logged it; play() would log it
// again.
void Animation::start() {
  if (!play_automatically.empty() && clips.find(play_automatically)) play(play_automatically);
}

bool Animation::play(std::string_view name) {
  const AnimationClip* c = clips.find(name);
  if (!c) {
    log("animation on '" + game_object().path() + "': no clip named '" + std::string(name) + "'");
    return false;
  }
  current_ = std::string(name);
  time_ = 0;
  playing_ = true;
  apply(*c, 0);  // the first pose shows this very frame
  return true;
}

void Animation::stop() {
  playing_ = false;
}

void Animation::update() {
  if (!playing_) return;
  const AnimationClip* c = clips.find(current_);
  if (!c) {
    playing_ = false;
    return;
  }
  time_ += time().delta();
  // The remainder carries over, so a loop of length 2 that reaches 2.1 goes on from 0.1. A looping
  // clip of length 0 takes the other branch and ends at once, which keeps fmod from dividing by
  // zero.
  if (c->loop && c->length > 0) {
    time_ = std::fmod(time_, c->length);
  } else if (time_ >= c->length) {
    time_ = c->length;
    playing_ = false;
  }
  apply(*c, time_);
}

void Animation::apply(const AnimationClip& c, float t) {
  Transform& tr = transform();
  if (!c.position.empty()) {
    const Vec2 p = c.position.sample(t);
    if (auto* r = get_component<RectTransform>()) {
      r->anchored_position = p;
    } else {
      // The track is two-dimensional, so the present z is kept.
      const Vec3 lp = tr.local_position();
      tr.set_local_position(Vec3(p, lp.z));
    }
  }
  if (!c.scale.empty()) tr.set_local_scale(c.scale.sample(t));
  if (!c.rotation.empty()) {
    const Vec3 e = tr.local_euler();
    tr.set_local_euler(Vec3(e.x, e.y, c.rotation.sample(t)));
  }
  if (!c.alpha.empty()) {
    auto* g = get_component<CanvasGroup>();
    if (!g) g = game_object().add_component<CanvasGroup>();
    g->alpha = c.alpha.sample(t);
  }
}

void Animation::describe(TypeBuilder<Animation>& t) {
  t.field("clips", &Animation::clips);
  t.field("play_automatically", &Animation::play_automatically);
  t.op("stop", &Animation::stop);
}

}  // namespace qe
