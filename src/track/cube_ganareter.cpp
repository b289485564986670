/*
 * Lays obstacle patterns ahead of the ball as its z passes through fixed bands. Each update either
 * counts down a pause or looks at the ball and may spawn; a random pattern starts the pause and
 * marks a small-cube group as due, and the next running update places that group. Patterns spawned
 * as stored are remembered in aa, which ties the later steps together: the group, its diamond and
 * the AA pattern all take their place or shape from it. One-shot flags keep the opening and fixed
 * patterns from spawning every frame.
 */
#include "track/cube_ganareter.h"

#include "platform/scene/registry.h"

#include "game/run_flags.h"
#include "platform/scene/world.h"

namespace quillane {

// Static, so it outlives the component; start() leaves it alone and the reset given to statics()
// clears it.
bool Cube_Ganareter::timeSmall = false;

namespace {
constexpr float kPause = 1.5f;
// The bands along z, tested in this order: each boundary belongs to the band tested first.
constexpr float kRandomFrom = 1110, kFixedFrom = 3000, kRearmFrom = 4850, kRandomAgainFrom = 5660;
}  // namespace

void Cube_Ganareter::start() {
  Istrue = true;
  GanaratA = true;
  GanaratB = true;
}

// Outside a run nothing moves on, the pause included.
void Cube_Ganareter::update() {
  if (!run_flags::game_starting) return;
  // A negative time means no pause, which is why it starts at -1. While it is zero or more the
  // bands are not looked at, so a band entered during a pause takes effect only after it.
  if (time >= 0) {
    if (timeSmall) small_Cube_Ganarate();
    time -= qe::time().delta();
    return;
  }
  const float z = Ball->transform().position().z;
  // Tested before the bands, so a flag set again in the third band spawns the opening pattern on
  // the following update.
  if (GanaratA && z >= 0) {
    spawn_A(z);
    GanaratA = false;
  }
  if (z >= kRandomFrom && z <= kFixedFrom) {
    random_pattern(z);
  } else if (z >= kFixedFrom && z <= kRearmFrom) {
    if (GanaratB) {
      // Not stored, so aa still points at the last stored pattern. With the ball at 3000 this one
      // stands at 3400.
      spawn_pattern(g, "g", 0, 2.537168e-17f, z + 400, false);
      GanaratB = false;
    }
  } else if (z >= kRearmFrom && z <= kRandomAgainFrom) {
    // Without this flag GanaratA would be set again on every update in the band, and an opening
    // pattern would follow each time.
    if (Istrue) {
      Istrue = false;
      GanaratA = true;
    }
  } else if (z >= kRandomAgainFrom) {
    random_pattern(z);
  }
}

void Cube_Ganareter::spawn_A(float z) {
  spawn_pattern(a, "a", 0, 0, z + 600, true);
}

void Cube_Ganareter::spawn_pattern(const qe::Template& t, const char* name, float x, float y, float z,
                                   bool stored) {
  qe::GameObject* o = slots_.spawn(t, name, qe::Vec3(x, y, z));
  // A spawn that yields nothing leaves the earlier stored copy in place.
  if (stored && o) aa = o;
}

// A copy of the stored pattern as it stands now (its sliders where they are), raised to 2.5.
void Cube_Ganareter::spawn_AA(float z) {
  qe::GameObject* stored = aa.get();
  if (!stored || stored->destroyed()) return;
  // The new copy becomes the stored one, so a later AA copies this copy and the next group is
  // measured from it.
  aa = world().spawn_copy(stored, qe::Vec3(0, 2.5f, z + 600));
}

void Cube_Ganareter::jump_pad(float z) {
  const int x = qe::track_random().range(7, -7);
  slots_.spawn(jumping, "jumping", qe::Vec3(float(x), 0.03f, z));
}

void Cube_Ganareter::random_pattern(float z) {
  // The upper bound is not drawn: the cases run from 0 to 16.
  switch (qe::track_random().range(0, 17)) {
    case 0:
      // As this pattern is not stored, the group that follows it is measured from an earlier
      // stored pattern, or skipped if that one is gone.
      spawn_pattern(b, "b", 0, 2.910573f, z + 400, false);
      break;
    case 1:
      spawn_pattern(c, "c", 0, 2.082f, z + 400, true);
      // The pad lies 25 units before the pattern: with the ball at 1200 the pattern is at 1600 and
      // the pad at 1575.
      jump_pad(z + 375);
      break;
    case 2:
      spawn_pattern(d, "d", 0, 0.8f, z + 400, true);
      jump_pad(z + 375);
      break;
    case 3:
      spawn_pattern(e, "e", -6.38f, 2.2f, z + 400, true);
      break;
    case 4:
      spawn_pattern(f, "f", -6.261937f, 6.70536f, z + 400, true);
      break;
    case 5:
      spawn_AA(z);
      break;
    case 6: {
      const int x = qe::track_random().range(-10, 10);
      spawn_pattern(bb, "bb", float(x), 1.2f, z + 400, true);
      break;
    }
    case 7:
      spawn_pattern(cc, "cc", 0, 3.99836e-18f, z + 400, true);
      break;
    case 8:
      spawn_pattern(dd, "dd", 0, 1.72f, z + 400, true);
      jump_pad(z + 378.29f);
      break;
    case 9:
      spawn_pattern(ee, "ee", 4.43f, 2.43f, z + 400, true);
      break;
    case 10:
      spawn_pattern(ff, "ff", -4.43f, 2.43f, z + 400, true);
      break;
    case 11:
      spawn_pattern(gg, "gg", 0, 3, z + 400, false);
      break;
    case 12:
      spawn_pattern(hh, "hh", 0, 1.83f, z + 400, true);
      break;
    case 13:
      spawn_pattern(ii, "ii", 0, 3.269979e-17f, z + 400, true);
      break;
    case 14:
      spawn_pattern(jj, "jj", 0, 3.225224e-17f, z + 400, true);
      break;
    case 15:
      spawn_pattern(kk, "kk", 0, 4.732049e-17f, z + 400, true);
      break;
    case 16: {
      const int x = qe::track_random().range(-10, 10);
      spawn_pattern(ll, "ll", float(x), 1.22f, z + 400, true);
      break;
    }
  }
  // Set after every case, even when AA had nothing to copy, so an empty draw also costs a full
  // pause.
  time = kPause;
  timeSmall = true;
}

void Cube_Ganareter::small_Cube_Ganarate() {
  timeSmall = false;
  qe::GameObject* stored = aa.get();
  if (stored && !stored->destroyed()) {
    // Read from the copy as it stands now. A base of 1600 puts the cubes at 1660, 1720 and 1780.
    const float base = stored->transform().position().z;
    for (float offset : {60.0f, 120.0f, 180.0f}) {
      const int x = qe::track_random().range(5, -5);
      slots_.spawn(bb, "bb", qe::Vec3(float(x), 0.99f, base + offset));
    }
    DaimondGanarater(base);
  }
  timeSmall = false;
}

void Cube_Ganareter::DaimondGanarater(float base_z) {
  // A whole number from 60 to 179, so the diamond falls within the stretch the three cubes span.
  zposition = float(qe::track_random().range(60, 180));
  const int x = qe::track_random().range(-5, 5);
  slots_.spawn(Daimond, "Daimond", qe::Vec3(float(x), 0.93f, base_z + zposition));
}

void Cube_Ganareter::describe(qe::TypeBuilder<Cube_Ganareter>& t) {
  t.field("Ball", &Cube_Ganareter::Ball);
  t.field("a", &Cube_Ganareter::a);
  t.field("b", &Cube_Ganareter::b);
  t.field("c", &Cube_Ganareter::c);
  t.field("d", &Cube_Ganareter::d);
  t.field("e", &Cube_Ganareter::e);
  t.field("f", &Cube_Ganareter::f);
  t.field("g", &Cube_Ganareter::g);
  t.field("h", &Cube_Ganareter::h).optional();
  t.field("i", &Cube_Ganareter::i).optional();
  // May start empty, since the first stored pattern fills it.
  t.field("aa", &Cube_Ganareter::aa).optional();
  t.field("bb", &Cube_Ganareter::bb);
  t.field("cc", &Cube_Ganareter::cc);
  t.field("dd", &Cube_Ganareter::dd);
  t.field("ee", &Cube_Ganareter::ee);
  t.field("ff", &Cube_Ganareter::ff);
  t.field("gg", &Cube_Ganareter::gg);
  t.field("hh", &Cube_Ganareter::hh);
  t.field("ii", &Cube_Ganareter::ii);
  t.field("jj", &Cube_Ganareter::jj);
  t.field("kk", &Cube_Ganareter::kk);
  t.field("ll", &Cube_Ganareter::ll);
  t.field("Cube", &Cube_Ganareter::Cube).optional();
  t.field("Daimond", &Cube_Ganareter::Daimond);
  t.field("jumping", &Cube_Ganareter::jumping);
  t.op("small_Cube_Ganarate", &Cube_Ganareter::small_Cube_Ganarate);
  t.statics(
      [] {
        return qe::Json{{"timeSmall", Cube_Ganareter::timeSmall}};
      },
      [] { Cube_Ganareter::timeSmall = false; });
}

}  // namespace quillane
