#pragma once
// Obstacle rows: one row across the road every 170 units from z = 60, each with one diamond and three small
// cubes. The component lays the six opening rows of a scene; every later row is laid by the next row step,
// which the sweeper runs when a row's "BigCube" marker leaves it. The two counters say where the next row and
// the next small cube go; they outlive the scene (a crash and the avatar profile set them back to 60 and
// 100).
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"
#include "track/template_slots.h"

namespace quillane {

class opsticle : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<opsticle>& t);
  static constexpr int kFirstDistance = 60;
  static constexpr int kFirstSmallCube = 100;
  static constexpr int kRowSpacing = 170;

  // z of the next obstacle row.
  static int Distance;
  // z of the next small cube; also the base of the next diamond's z range.
  static int smallCube_Destance;

  qe::Template SmallCube;
  qe::Template Daimond;
  std::vector<qe::Template> Opsticle_Prefeb;

  void awake() override;
  void start() override;

  // What the next row step spawns from (the sweeper's own templates).
  struct RowTemplates {
    const std::vector<qe::Template>& Opsticles;  // 21 rows, drawn by case 1 to 21
    const qe::Template& Jumper;
    const qe::Template& Daimond;
    const qe::Template& SmallCube;
    TemplateSlots& slots;
  };
  // Lays the row at Distance (with a jump pad in front in cases 1, 2 and 12), its diamond, and then, with the
  // counters already advanced, three small cubes around the row to come.
  static void next_row_step(const RowTemplates& t);

 private:
  void lay_opening_row();
  TemplateSlots slots_{"opsticle"};
};

}  // namespace quillane
