#pragma once
// The diamond's spinner and its (empty) sound marker.
#include "platform/scene/component.h"

namespace quillane {

// Turns its object about its own z axis at 100 degrees per second while a run is on.
class Daimond_Rotate : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<Daimond_Rotate>& t);
  // Master switch for every spinner; nothing in the game turns it off.
  static bool rotet;
  void update() override;

 private:
  float speed = 100;
};

// Marks a diamond; it has no behaviour.
class Daimond_sound : public qe::Component {};

}  // namespace quillane
