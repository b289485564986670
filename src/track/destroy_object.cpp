#include "track/destroy_object.h"

#include "platform/scene/registry.h"

#include "game/run_flags.h"
#include "platform/physics/collider.h"
#include "platform/scene/world.h"
#include "track/opsticle.h"

namespace quillane {

qe::Ref<Destroy_Object> Destroy_Object::instance;

void Destroy_Object::awake() {
  instance = this;
}

void Destroy_Object::start() {
  FirstLoop = true;
  if (const auto* box = get_component<qe::BoxCollider>())
    box_back_ = (box->center.z - box->size.z / 2) * transform().lossy_scale().z;
  last_z_ = transform().position().z;
}

// The first fill runs on the first frame whatever the run state: the walls are up before the play button.
void Destroy_Object::update() {
  if (!FirstLoop) {
    if (run_flags::game_starting) ran_ = true;
    if (ran_ && !run_flags::game_starting)
      warm_first_fill();
    else
      warm_next_stretch();
    return;
  }
  for (int i = 0; i < kFirstFillPairs; ++i) lay_wall_pair(kFirstFillRight, kFirstFillLeft);
  FirstLoop = false;
  SecondLoop = true;
}

void Destroy_Object::lay_wall_pair(const std::array<float, 5>& right, const std::array<float, 5>& left) {
  Side += 4;
  RandomWallRight = qe::track_random().range(0, 5);
  RandomWallLeft = qe::track_random().range(0, 5);
  slots_.spawn(Right_Side, RandomWallRight, "Right_Side",
               qe::Vec3(rxpos, right[size_t(RandomWallRight)], Side));
  slots_.spawn(Left_Side, RandomWallLeft, "Left_Side", qe::Vec3(lxpos, left[size_t(RandomWallLeft)], Side));
}

// A part that leaves before its group (a row's block before the row's marker) goes on its own, taken out of
// the group first: the group's own removal later in the same frame must not meet it a second time.
void Destroy_Object::remove(qe::GameObject& o) {
  if (o.parent()) o.set_parent(nullptr);
  world().destroy(&o);
}

void Destroy_Object::recycle_road(qe::GameObject& piece) {
  remove(piece);
  roadSpwanpos += kRoadSpacing;
  slots_.spawn(Road, "Road", qe::Vec3(0, 0, roadSpwanpos));
  if (SecondLoop)
    for (int i = 0; i < kRecyclingPairs; ++i) lay_wall_pair(kRecyclingRight, kRecyclingLeft);
}

// The next recycling is seen coming: the oldest road piece (the newest lies at roadSpwanpos, each one
// kRoadSpacing behind the next) leaves when its far end is behind the back of the sweeper's box. In the last
// kWarmFrames frames before it, at the pace the sweeper goes now, the ready copies it will take (the road
// piece and the walls of every height a pair can draw) are fetched into the cache a share a frame: they were
// made long before and are cold, and the recycling's frame would wait for them one by one.
void Destroy_Object::warm_next_stretch() {
  const float z = transform().position().z, pace = z - last_z_;
  last_z_ = z;
  const float leaves_at = roadSpwanpos - 2 * kRoadSpacing + kRoadSpacing / 2 - box_back_;
  if (!SecondLoop || pace <= 0 || z >= leaves_at || (leaves_at - z) / pace > float(kWarmFrames)) {
    warm_part_ = 0;
    return;
  }
  if (warm_part_ >= kWarmFrames) return;
  world().warm_ready(Road, 1, warm_part_, kWarmFrames);
  warm_walls(kWarmCopies, warm_part_, kWarmFrames);
  ++warm_part_;
}

// After a crash the next scene's first fill is a tap away (a restart loads this scene again, and its road
// lays its first stretch in its first frame from the same templates' ready copies). While the run stands
// over, those copies are fetched into the cache a share a frame, round and round: the tap comes unannounced,
// and copies made a run ago are cold.
void Destroy_Object::warm_first_fill() {
  warm_walls(kFirstFillCopies, warm_part_, kFirstFillParts);
  warm_part_ = (warm_part_ + 1) % kFirstFillParts;
}

// Share `part` of `parts` of the next `copies` ready copies of each wall height a pair can draw, both sides.
void Destroy_Object::warm_walls(size_t copies, size_t part, size_t parts) {
  qe::World& w = world();
  for (size_t i = 0; i < kRecyclingRight.size(); ++i) {
    if (i < Right_Side.size()) w.warm_ready(Right_Side[i], copies, part, parts);
    if (i < Left_Side.size()) w.warm_ready(Left_Side[i], copies, part, parts);
  }
}

void Destroy_Object::on_trigger_exit(qe::Collider& other) {
  qe::GameObject& o = other.game_object();
  // An object already on its way out (a second collider of it leaving) is not counted twice.
  if (o.destroyed()) return;
  if (o.compare_tag("Road")) {
    recycle_road(o);
  } else if (o.compare_tag("BigCube")) {
    opsticle::next_row_step({Opsticles, Jumper, Daimond, SmallCube, slots_});
    remove(o);
  } else {
    remove(o);
  }
}

void Destroy_Object::describe(qe::TypeBuilder<Destroy_Object>& t) {
  t.field("Road", &Destroy_Object::Road);
  t.field("Opsticles", &Destroy_Object::Opsticles);
  t.field("SmallCube", &Destroy_Object::SmallCube);
  t.field("Daimond", &Destroy_Object::Daimond);
  t.field("Jumper", &Destroy_Object::Jumper);
  t.field("Right_Side", &Destroy_Object::Right_Side);
  t.field("Left_Side", &Destroy_Object::Left_Side);
  t.statics(
      [] {
        return qe::Json{{"instance", Destroy_Object::instance.alive()}};
      },
      [] { Destroy_Object::instance = {}; });
}

}  // namespace quillane
