#pragma once
// The endless road. Sits on the sweeper, a long trigger box carried behind the ball: whatever the ball has
// passed leaves the box and is destroyed here. A road piece that leaves is replaced 310 further on, with a
// fresh stretch of side walls; an obstacle row's "BigCube" marker that leaves lays the next row (see
// opsticle.h).
#include <array>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"
#include "track/template_slots.h"

namespace quillane {

class Destroy_Object : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<Destroy_Object>& t);
  // The most recently created one.
  static qe::Ref<Destroy_Object> instance;

  // Wall heights (y) by template index: first fill and recycling, right and left. Only indices 0 to 4 are
  // drawn.
  static constexpr std::array<float, 5> kFirstFillRight{1.14f, 0.27f, 0.03f, 2.82f, 0.93f};
  static constexpr std::array<float, 5> kFirstFillLeft{1.14f, 0.06f, 0.03f, 2.82f, 0.93f};
  static constexpr std::array<float, 5> kRecyclingRight{1.14f, 1.24f, 0.0f, 2.82f, 0.93f};
  static constexpr std::array<float, 5> kRecyclingLeft{1.14f, 1.24f, 0.03f, 2.82f, 0.93f};
  static constexpr int kFirstFillPairs = 156;
  static constexpr int kRecyclingPairs = 78;
  static constexpr float kRoadSpacing = 310;

  qe::Template Road;
  std::vector<qe::Template> Opsticles;
  qe::Template SmallCube;
  qe::Template Daimond;
  qe::Template Jumper;
  std::vector<qe::Template> Right_Side = std::vector<qe::Template>(10);
  std::vector<qe::Template> Left_Side = std::vector<qe::Template>(10);

  void awake() override;
  void start() override;
  void update() override;
  void on_trigger_exit(qe::Collider& other) override;

  // Working state, read by tests and the state dump.
  float road_spawn_z() const { return roadSpwanpos; }
  float side() const { return Side; }
  bool first_loop() const { return FirstLoop; }
  bool second_loop() const { return SecondLoop; }
  int last_right() const { return RandomWallRight; }
  int last_left() const { return RandomWallLeft; }

 private:
  void lay_wall_pair(const std::array<float, 5>& right, const std::array<float, 5>& left);
  void recycle_road(qe::GameObject& piece);
  void remove(qe::GameObject& o);
  void warm_next_stretch();
  void warm_first_fill();
  void warm_walls(size_t copies, size_t part, size_t parts);

  // A recycling's walls are fetched over the last frames before it; each height is drawn about one pair in
  // five, so this many copies of each cover nearly every stretch.
  static constexpr size_t kWarmFrames = 4;
  static constexpr size_t kWarmCopies = kRecyclingPairs / 5 + kRecyclingPairs / 10;
  // While the run stands over, the next first fill's walls are fetched a share a frame, round and round.
  static constexpr size_t kFirstFillParts = 16;
  static constexpr size_t kFirstFillCopies = kFirstFillPairs / 5 + kFirstFillPairs / 10;

  [[maybe_unused]] int WallsetChoise = 0;  // no step reads these two
  float roadSpwanpos = 620;
  int RandomWallRight = 0;
  int RandomWallLeft = 0;
  float Side = -156;
  [[maybe_unused]] float Count = -156;
  float rxpos = 12.17283f;
  float lxpos = -12.17283f;
  bool FirstLoop = false;
  bool SecondLoop = false;
  float box_back_ = 0;  // the back of the sweeper's box, from its position along the road
  float last_z_ = 0;
  size_t warm_part_ = 0;
  bool ran_ = false;  // a run was played in this scene: once it stands over, a restart is a tap away
  TemplateSlots slots_{"Destroy_Object"};
};

}  // namespace quillane
