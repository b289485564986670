/*
 * Lays obstacle rows with their diamonds and small cubes, using two static counters as the shared
 * cursor along z. A scene's awake() sets the counters back and lays three rows, start() lays three
 * more, and next_row_step carries on from wherever they stand. Each helper reads the counters at
 * the moment it is called, so the order of calls within a row decides where things land.
 */
#include "track/opsticle.h"

#include "platform/scene/registry.h"

#include "platform/scene/world.h"

namespace quillane {

int opsticle::Distance = opsticle::kFirstDistance;
int opsticle::smallCube_Destance = opsticle::kFirstSmallCube;

namespace {

// A diamond somewhere in the 30 units that start 60 beyond the next small cube.
qe::Vec3 diamond_position() {
  // Both upper bounds are left out: x runs from -7 to 6, and a counter of 100 gives z from 160 to
  // 189.
  const int x = qe::track_random().range(-7, 7);
  const int z =
      qe::track_random().range(opsticle::smallCube_Destance + 60, opsticle::smallCube_Destance + 90);
  return qe::Vec3(float(x), 0, float(z));
}

void lay_small_cubes(const qe::Template& cube, TemplateSlots& slots) {
  for (int i = 0; i < 3; ++i) {
    const int x = qe::track_random().range(-8, 8);
    slots.spawn(cube, "SmallCube", qe::Vec3(float(x), 0, float(opsticle::smallCube_Destance)));
    // Three cubes move the counter on by 120, which advance_row then overwrites.
    opsticle::smallCube_Destance += 40;
  }
}

void advance_row() {
  opsticle::Distance += opsticle::kRowSpacing;
  // Taken from the new row, not from the old counter: a Distance of 230 puts the next small cube
  // at 270.
  opsticle::smallCube_Destance = opsticle::Distance + 40;
}

}  // namespace

// Every scene starts its rows at z = 60, whatever an earlier run left in the counters.
void opsticle::awake() {
  if (Distance != kFirstDistance || smallCube_Destance != kFirstSmallCube) {
    Distance = kFirstDistance;
    smallCube_Destance = kFirstSmallCube;
  }
  for (int i = 0; i < 3; ++i) lay_opening_row();
}

// Needs the counters as awake() left them, at 570, so these rows stand at 570, 740 and 910.
void opsticle::start() {
  for (int i = 0; i < 3; ++i) lay_opening_row();
}

void opsticle::lay_opening_row() {
  const int index = qe::track_random().range(0, 6);
  slots_.spawn(Opsticle_Prefeb, index, "Opsticle_Prefeb", qe::Vec3(0, 0, float(Distance)));
  // Drawn before the cubes are laid, because they move the counter its z range starts from.
  slots_.spawn(Daimond, "Daimond", diamond_position());
  lay_small_cubes(SmallCube, slots_);
  advance_row();
}

void opsticle::next_row_step(const RowTemplates& t) {
  const int c = qe::track_random().range(1, 22);
  // Cases count from 1 and templates from 0.
  t.slots.spawn(t.Opsticles, c - 1, "Opsticles", qe::Vec3(0, 0, float(Distance)));
  // Cases 1, 2 and 12 are rows too wide or tall to steer round: a jump pad stands in front of them.
  if (c == 1) {
    const int x = qe::track_random().range(-6, 6);
    t.slots.spawn(t.Jumper, "Jumper", qe::Vec3(float(x), 0, float(Distance - 26)));
  } else if (c == 2) {
    const int x = qe::track_random().range(-6, 6);
    // For a row at 1080 the pad stands at 1059.98.
    t.slots.spawn(t.Jumper, "Jumper", qe::Vec3(float(x), 0, float(Distance) + -20.02f));
  } else if (c == 12) {
    const int x = qe::track_random().range(-5, 5);
    t.slots.spawn(t.Jumper, "Jumper", qe::Vec3(float(x), 0, float(Distance) + -28.09f));
  }
  t.slots.spawn(t.Daimond, "Daimond", diamond_position());
  // The diamond above uses the counter as the previous step left it, while the cubes below use the
  // new one. For the row at 1080 they go to 1290, 1330 and 1370, past the next row at 1250.
  advance_row();
  lay_small_cubes(t.SmallCube, t.slots);
}

void opsticle::describe(qe::TypeBuilder<opsticle>& t) {
  t.field("SmallCube", &opsticle::SmallCube);
  t.field("Daimond", &opsticle::Daimond);
  t.field("Opsticle_Prefeb", &opsticle::Opsticle_Prefeb);
  t.statics(
      [] {
        return qe::Json{{"Distance", opsticle::Distance},
                        {"smallCube_Destance", opsticle::smallCube_Destance}};
      },
      [] {
        opsticle::Distance = opsticle::kFirstDistance;
        opsticle::smallCube_Destance = opsticle::kFirstSmallCube;
      });
}

}  // namespace quillane
