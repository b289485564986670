#pragma once
// A world with the physics and nothing else, stepped one physics step per frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/physics.h"
#include "platform/scene/world.h"

namespace qe::testing {

// Layer numbers as a runner uses them; the engine itself names none, and every pair collides until a test
// says otherwise.
namespace layer {
constexpr int kDefault = 0;
constexpr int kBall = 1;
constexpr int kBurst = 2;
constexpr int kSweeper = 3;
}  // namespace layer

// Writes every contact and trigger event its object hears into a shared list: "hit Ball Wall" is the Ball's
// component hearing about the Wall.
class Recorder : public Component {
 public:
  static inline std::vector<std::string>* log = nullptr;
  void on_collision_enter(const Collision& c) override { write("hit", *c.game_object); }
  void on_trigger_enter(Collider& c) override { write("enter", c.game_object()); }
  void on_trigger_exit(Collider& c) override { write("exit", c.game_object()); }

 private:
  void write(const char* what, const GameObject& other) {
    if (log) log->push_back(std::string(what) + " " + game_object().name() + " " + other.name());
  }
};

// Moves its object through the Transform every physics step, as the ball's forward motion does.
class Pusher : public Component {
 public:
  Vec3 speed{0};
  void fixed_update() override {
    transform().set_position(transform().position() + speed * time().fixed_delta());
  }
};

// Public: the tables of cases build their scenes through it.
class PhysicsTest : public ::testing::Test {
 public:
  PhysicsTest() {
    register_physics_types(reg);
    reg.add<Recorder>("Recorder");
    reg.add<Pusher>("Pusher");
    world = std::make_unique<World>(reg);
    phys = world->add_subsystem(std::make_unique<PhysicsWorld>());
    Recorder::log = &events;
  }
  ~PhysicsTest() override {
    world.reset();
    Recorder::log = nullptr;
  }

  GameObject* box(const std::string& name, Vec3 pos, Vec3 size, bool trigger = false, int layer = 0) {
    GameObject* o = world->create_object(name);
    o->transform().set_position(pos);
    auto* c = o->add_component<BoxCollider>();
    c->size = size;
    c->trigger = trigger;
    c->layer = layer;
    o->add_component<Recorder>();
    return o;
  }
  GameObject* sphere(const std::string& name, Vec3 pos, float radius, bool trigger = false, int layer = 0) {
    GameObject* o = world->create_object(name);
    o->transform().set_position(pos);
    auto* c = o->add_component<SphereCollider>();
    c->radius = radius;
    c->trigger = trigger;
    c->layer = layer;
    o->add_component<Recorder>();
    return o;
  }
  Rigidbody* body(GameObject* o, float mass = 1, bool gravity = true) {
    auto* b = o->add_component<Rigidbody>();
    b->mass = mass;
    b->use_gravity = gravity;
    return b;
  }
  Pusher* push(GameObject* o, Vec3 speed) {
    auto* p = o->add_component<Pusher>();
    p->speed = speed;
    return p;
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) world->frame(Clock::kFixedStep);
  }
  size_t count(const std::string& e) const { return size_t(std::count(events.begin(), events.end(), e)); }
  static float y(GameObject* o) { return o->transform().position().y; }

  Registry reg;
  std::unique_ptr<World> world;
  PhysicsWorld* phys = nullptr;
  std::vector<std::string> events;
};

}  // namespace qe::testing
