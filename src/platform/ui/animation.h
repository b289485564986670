#pragma once
// Plays clip animations on a UI element, by name. A clip drives the element's anchored position (its
// Transform's local position when it has no RectTransform), its Transform's local scale and z rotation, and
// the alpha of its CanvasGroup (added when a clip first needs one). Tracks a clip lacks are left alone. Time
// is the scaled frame time: a time scale of 0 freezes every clip. A clip that does not loop holds its last
// values when it ends.
#include <string>
#include <string_view>

#include "platform/scene/component.h"
#include "platform/ui/animation_clip.h"

namespace qe {

class Animation : public Component {
 public:
  static void describe(TypeBuilder<Animation>& t);
  AnimationClips clips;
  std::string play_automatically;  // a clip to play when the element starts ("" for none)

  // Plays the clip from its start (also when it is already playing); false (and a log line) for an unknown
  // name.
  bool play(std::string_view name);
  void stop();  // leaves the element as it is now
  bool is_playing() const { return playing_; }
  bool is_playing(std::string_view name) const { return playing_ && current_ == name; }
  const std::string& current_clip() const { return current_; }
  float clip_time() const { return time_; }

  void awake() override;
  void start() override;
  void update() override;

 private:
  void apply(const AnimationClip& c, float t);
  std::string current_;
  float time_ = 0;
  bool playing_ = false;
};

}  // namespace qe
