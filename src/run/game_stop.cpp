#include "run/game_stop.h"

#include "platform/core/counts.h"

#include "platform/scene/registry.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "audio/audio_manager.h"
#include "game/primitives.h"
#include "game/ui_text.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/world.h"
#include "run/re_alive_manager.h"
#include "run/run_fx.h"
#include "run/scor_manager.h"
#include "run/ui_manager.h"
#include "track/opsticle.h"

namespace quillane {

namespace {
constexpr int kPieceSolverIterations = 4;
}  // namespace

qe::Ref<Game_Stop> Game_Stop::Instance;
int Game_Stop::d = 0;

void Game_Stop::awake() {
  Instance = this;
}

void Game_Stop::start() {
  set_text(daimond, std::to_string(qe::prefs().get_int("Daimond", 0)));
  Coin_Sound = get_component<qe::AudioSource>();
  cubesPivotDistance = cubeSize * float(cubesInRow) * 0.5f;
  cubesPivot = qe::Vec3(cubesPivotDistance);
  rest_y_ = transform().position().y;
  // The burst's spheres are made ahead, a few a frame, so that the crash's own frame only brings them in.
  if (world().settings().flag("burst.ready_pieces", true))
    keep_loose_spheres_ready(world(), size_t(cubesInRow) * size_t(cubesInRow) * size_t(cubesInRow));
}

void Game_Stop::on_collision_enter(const qe::Collision& c) {
  if (c.tag() != "Finish") return;
  const qe::Vec3 ball = Ball->transform().position();
  BallPosition = qe::Vec3(0, ball.y, ball.z + 1000);
  // Must come before the rest: the channels are stopped just below, after which no music position
  // could be read, and the row counters are overwritten at the end of this method.
  note_crash();
  Audio_Manager::AudioIsPlay = false;
  // An unset "Sound" also reads as 0, so the sounds are on until another value is stored.
  if (qe::prefs().get_int("Sound", 0) == 0) {
    if (auto* s = Audio_Manager::channel(0)) s->stop();
    if (auto* s = Audio_Manager::channel(1)) s->stop();
    if (auto* s = Audio_Manager::channel(2)) s->play();
    if (auto* s = Audio_Manager::channel(3)) s->play_one_shot(s->clip);
  }
  explode();
  if (RunFx* fx = RunFx::Instance.get(); fx && !fx->destroyed()) fx->crash(transform().position(), skin());
  invoke("Decection", 0.3f);
  opsticle::Distance = 60;
  opsticle::smallCube_Destance = 100;
}

// Copies what the crash is about to wipe out. The score is not final yet; Decection adds it.
void Game_Stop::note_crash() {
  crash_.happened = true;
  crash_.ball = transform().position();
  crash_.distance = opsticle::Distance;
  crash_.small_cube = opsticle::smallCube_Destance;
  for (int i = 0; i < 2; ++i) {
    qe::AudioSource* s =
        size_t(i) < Audio_Manager::source.size() ? Audio_Manager::source[size_t(i)].get() : nullptr;
    // -1 rather than 0 marks a music that was not playing, since 0 is a valid position at its very
    // start; ReAlive_Manager::resume() tests for >= 0.
    crash_.music[i] = s && s->is_playing() ? s->time() : -1.0f;
  }
}

void Game_Stop::explode() {
  game_object().set_active(false);
  const qe::Vec3 centre = transform().position();
  auto* physics = world().subsystem<qe::PhysicsWorld>();
  // What the explosion meets besides the pieces is the same before they are made: it is asked first, so that
  // the physics takes the pieces in at its next step rather than for this query. Each body once, in the order
  // the query found its first collider.
  std::vector<qe::Rigidbody*> others;
  if (physics)
    for (qe::Collider* c : physics->overlap_sphere(centre, explosionRadius))
      if (qe::Rigidbody* b = c->game_object().get_component<qe::Rigidbody>();
          b && std::find(others.begin(), others.end(), b) == others.end()) {
        others.push_back(b);
        physics->add_explosion_force(*b, explosionForce, centre, explosionRadius, explosionUpward);
      }
  // Each piece wears the colour of the part of the ball it came from. The ball (a root) stays where it burst.
  const qe::Texture* worn = skin();
  const qe::Quat to_ball = glm::inverse(transform().rotation());
  looks_.clear();
  for (int x = 0; x < cubesInRow; ++x)
    for (int y = 0; y < cubesInRow; ++y)
      for (int z = 0; z < cubesInRow; ++z) {
        PieceLook& look = looks_.emplace_back();
        look.position =
            centre + qe::Vec3(cubeSize * float(x), cubeSize * float(y), cubeSize * float(z)) - cubesPivot;
        look.pixel = skin_pixel_at(worn, to_ball * (look.position - centre));
        if (look.pixel) __builtin_prefetch(look.pixel);
      }
  pieces_.reserve(pieces_.size() + looks_.size());
  for (const PieceLook& look : looks_) {
    const LooseSphere piece = createPiece(look);
    // Every piece the query would have met: the push is nothing beyond the explosion's radius, and a piece
    // within it touches the explosion's sphere.
    if (physics)
      physics->add_explosion_force(*piece.body, explosionForce, centre, explosionRadius, explosionUpward);
  }
}

LooseSphere Game_Stop::createPiece(const PieceLook& look) {
  // A loose body comes with the sphere (a ready one was made with it).
  const LooseSphere made = create_loose_sphere(world(), "Piece");
  qe::GameObject* piece = made.object;
  piece->transform().set_position(look.position);
  piece->transform().set_local_scale(qe::Vec3(cubeSize));
  qe::MeshRenderer* r = made.renderer;
  if (SphereMaterial) r->set_shared_material(SphereMaterial);
  r->tint = skin_colour_of(look.pixel);
  qe::Rigidbody* body = made.body;
  body->mass = cubeSize;
  // Nothing hears the pieces: they are stepped as loose pieces, and the heap's thousand contacts of its first
  // frames are thrown apart by a few solver passes as by ten.
  body->solver_iterations = kPieceSolverIterations;
  pieces_.emplace_back(piece);
  return made;
}

void Game_Stop::ReAliveAt(const qe::Vec3& position) {
  for (const qe::ObjectRef& p : pieces_)
    if (qe::GameObject* o = p.get()) world().destroy(o);
  pieces_.clear();
  // The object is moved and stopped while still inactive, so it does not reappear at the crash or
  // with the speed of the impact. Forward motion is not lost by this, as MoveMent moves the
  // transform directly.
  transform().set_position(position);
  if (auto* body = get_component<qe::Rigidbody>()) {
    body->set_velocity(qe::Vec3(0));
    body->set_angular_velocity(qe::Vec3(0));
  }
  game_object().set_active(true);
  opsticle::Distance = crash_.distance;
  opsticle::smallCube_Destance = crash_.small_cube;
  // Closes this crash: ReAlive_Manager::can_revive() stays false until the next one.
  crash_.happened = false;
}

// The texture belongs to the material, so use the pointer at once and do not store it:
// Cube_Control renews the material every frame. Null when there is no renderer.
const qe::Texture* Game_Stop::skin() const {
  const auto* r = get_component<qe::MeshRenderer>();
  return r ? r->drawn_material().main_texture.get() : nullptr;
}

void Game_Stop::on_trigger_enter(qe::Collider& other) {
  qe::GameObject& o = other.game_object();
  if (!o.compare_tag("Daimond")) return;
  if (Coin_Sound) Coin_Sound->play_one_shot(Coin_Sound->clip);
  if (RunFx* fx = RunFx::Instance.get(); fx && !fx->destroyed()) fx->pickup(o.transform().position());
  qe::log("hey");
  world().destroy(&o);
  // Counts on from the stored total rather than from `d`, so a change made elsewhere is not lost.
  // The addition stops at the largest int instead of wrapping round to a negative count.
  d = qe::saturating_add(qe::prefs().get_int("Daimond", 0), 1);
  qe::prefs().set_int("Daimond", d);
  set_text(daimond, std::to_string(qe::prefs().get_int("Daimond", 0)));
}

void Game_Stop::Decection() {
  qe::PrefStore& p = qe::prefs();
  set_text(hscor, std::to_string(p.get_int("hscore", 0)));
  if (p.get_int("score", 0) > p.get_int("hscore", 0)) {
    p.set_int("hscore", p.get_int("score", Scor_Manager::scoreInt));
    set_text(hscor, std::to_string(p.get_int("hscore", 0)));
  }
  p.set_int("score", Scor_Manager::scoreInt);
  // Has to be taken before scoreInt is zeroed at the end; a revive hands this value to
  // Scor_Manager::CarryOn.
  crash_.score = Scor_Manager::scoreInt;
  qe::log("hiiii");
  // The run counts as on until here, 0.3 s after the contact, and a revive is refused until this
  // is false.
  UI_Manager::GameStarting = false;
  GameUI->set_active(true);
  if (RestartAnimation) RestartAnimation->play("RestartPanal");
  Scor_Manager::scoreInt = 0;
}

void Game_Stop::ReAliveBall() {
  ReAlive->set_active(true);
}
void Game_Stop::ReAliveClose() {
  ReAlive->set_active(false);
}

void Game_Stop::CallRealiveAds() {
  // Hidden before WatchVideo, not after: when no video is ready, WatchVideo brings the panel back
  // with a line saying so, and that must be the last word.
  ReAlive->set_active(false);
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", BallPosition.x, BallPosition.y, BallPosition.z);
  qe::log(buf);
  // Then the revive: a rewarded video that, watched to its end, brings the ball back.
  if (live(ReAlive_Manager::Instance)) ReAlive_Manager::Instance->WatchVideo();
}

void Game_Stop::CallMoreDaimondAds() {
  world().load_scene_async(3);
}

void Game_Stop::adsLoading() {
  invoke("Show", 0.5f);
  Loading->set_active(true);
}

// Takes the Loading object away, in spite of its name; adsLoading schedules it by that name for
// 0.5 s after putting the object up.
void Game_Stop::Show() {
  Loading->set_active(false);
}

void Restart::on_trigger_enter(qe::Collider& other) {
  if (other.game_object().compare_tag("Player")) qe::time().set_time_scale(0);
}

void Game_Stop::describe(qe::TypeBuilder<Game_Stop>& t) {
  t.field("cubeSize", &Game_Stop::cubeSize).range(0.01, 10);
  t.field("cubesInRow", &Game_Stop::cubesInRow).range(1, 10);  // cubed: at most 1000 pieces
  t.field("SphereMaterial", &Game_Stop::SphereMaterial);
  t.field("explosionForce", &Game_Stop::explosionForce);
  t.field("explosionRadius", &Game_Stop::explosionRadius);
  t.field("explosionUpward", &Game_Stop::explosionUpward);
  t.field("Ball", &Game_Stop::Ball);
  t.field("RestartAnimation", &Game_Stop::RestartAnimation);
  t.field("Continue", &Game_Stop::Continue);
  t.field("RestartHideAnimation", &Game_Stop::RestartHideAnimation);
  t.field("GameUI", &Game_Stop::GameUI);
  t.field("ContinueGame", &Game_Stop::ContinueGame);
  t.field("ReAlive", &Game_Stop::ReAlive);
  t.field("Loading", &Game_Stop::Loading);
  t.field("hscor", &Game_Stop::hscor);
  t.field("daimond", &Game_Stop::daimond);
  t.op("explode", &Game_Stop::explode);
  t.op("Decection", &Game_Stop::Decection);
  t.op("ReAliveBall", &Game_Stop::ReAliveBall);
  t.op("ReAliveClose", &Game_Stop::ReAliveClose);
  t.op("CallRealiveAds", &Game_Stop::CallRealiveAds);
  t.op("CallMoreDaimondAds", &Game_Stop::CallMoreDaimondAds);
  t.op("adsLoading", &Game_Stop::adsLoading);
  t.op("Show", &Game_Stop::Show);
  // The first function reports the statics, the second returns them to their starting values.
  t.statics(
      [] {
        return qe::Json{{"d", Game_Stop::d}, {"Instance", Game_Stop::Instance.alive()}};
      },
      [] {
        Game_Stop::d = 0;
        Game_Stop::Instance = {};
      });
}

}  // namespace quillane
