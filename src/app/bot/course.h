#pragma once
// What the bot sees of the road ahead, and the course it plans on: the road cut into the frames the ball
// will run, each with the deadly boxes, the pads and the diamonds it may meet in that frame, placed where
// they will be then (sliding hazards move on as they slide).
#include <string>
#include <vector>

#include "platform/core/types.h"

namespace qe {
class World;
}

namespace quillane::bot {

struct Box {
  qe::Vec3 lo, hi;
  Box shifted(float dx) const { return {lo + qe::Vec3(dx, 0, 0), hi + qe::Vec3(dx, 0, 0)}; }
  bool meets_z(float z0, float z1, float reach) const { return z1 + reach > lo.z && z0 - reach < hi.z; }
};

// A hazard that slides from side to side: where its box goes frame by frame.
struct Slide {
  size_t box;        // in Sight::deadly
  float x;           // the sliding object's x now
  float slow, fast;  // units per second (equal for a steady slider)
  float bound;       // it turns back once past +-bound
  bool right;
  // The range of x offsets from now that the box may have moved by after `frames` frames.
  void offsets(int frames, float frame_dt, float& lo, float& hi) const;
};

struct Sight {
  std::vector<Box> deadly, pads, gems;
  std::vector<Slide> slides;
  void clear();
};

// The deadly boxes, the pads and the diamonds whose objects stand between z_from and z_to. Walks the live
// colliders (every part that matters has one) rather than the whole scene.
void look(qe::World& w, float z_from, float z_to, Sight& out);

// The hazard nearest a point, for the report: the template it was spawned from and the part, and its box.
struct Hazard {
  std::string name = "nothing deadly";
  Box box{qe::Vec3(0), qe::Vec3(0)};
};
Hazard hazard_near(qe::World& w, const qe::Vec3& p);

struct Course {
  struct Frame {
    float z0 = 0, z1 = 0;  // the stretch the ball covers in this frame
    std::vector<Box> deadly, pads, gems;
  };
  // Frames in use; the vectors beyond keep their memory for the next plan.
  int size = 0;
  std::vector<Frame> frames;
  Frame& add(float z0, float z1);
  const Frame& operator[](int k) const { return frames[size_t(k)]; }
};

// Lays what the bot sees over `frames` frames from z, at `speed` (units/s, ramping by `ramp` a frame up to
// `top`), each box in the frames it can meet.
void lay(const Sight& s, float z, float speed, float ramp, float top, int frames, float frame_dt,
         Course& out);

}  // namespace quillane::bot
