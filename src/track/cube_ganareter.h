#pragma once
// Obstacle patterns 400 or 600 units ahead of the ball, chosen by how far it has come: an opening pattern at
// the start; from 1110 to 3000 and again from 5660 on a random pattern every 1.5 s, each followed by a group
// of three small cubes and a diamond; from 3000 to 4850 one fixed pattern; from 4850 to 5660 the opening
// pattern once more.
//
// `aa` holds the last stored pattern copy: the small-cube group is placed beyond it and pattern AA copies it
// as it is now. Once that copy is gone (the sweeper removed it behind the ball) nothing is placed relative to
// it: the group and AA are skipped until a new pattern is stored. Spawning beyond a copy that lies behind the
// ball would put objects behind the sweeper, where nothing ever removes them.
#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"
#include "track/template_slots.h"

namespace quillane {

class Cube_Ganareter : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<Cube_Ganareter>& t);
  // A small-cube group is due (set by every random pattern, cleared by the group).
  static bool timeSmall;

  qe::ObjectRef Ball;
  qe::Template a, b, c, d, e, f, g, h, i;
  qe::ObjectRef aa;
  qe::Template bb, cc, dd, ee, ff, gg, hh, ii, jj, kk, ll;
  qe::Template Cube;
  qe::Template Daimond;
  qe::Template jumping;

  void start() override;
  void update() override;

  // The group of three small cubes and a diamond beyond the stored copy.
  void small_Cube_Ganarate();

  // Working state, read by tests.
  float pause_left() const { return time; }
  float last_zposition() const { return zposition; }
  bool opening_due() const { return GanaratA; }
  bool fixed_due() const { return GanaratB; }

 private:
  void random_pattern(float z);
  void spawn_A(float z);
  void spawn_pattern(const qe::Template& t, const char* name, float x, float y, float z, bool stored);
  void spawn_AA(float z);
  void jump_pad(float z);
  void DaimondGanarater(float base_z);

  float time = -1;
  bool GanaratA = false;
  bool GanaratB = false;
  bool Istrue = false;
  float zposition = 0;
  TemplateSlots slots_{"Cube_Ganareter"};
};

}  // namespace quillane
