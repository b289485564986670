// When every collider in Bullet leaves together (a scene that goes), the broadphase is emptied at once, and a
// batch of them leaves without Bullet's looks through the pairs for each: each scene is played twice, with
// the colliders leaving one by one through Bullet and in bulk, and must play the same, step for step: the
// same events, the same positions, the same counts.
#include "trace.h"

namespace qe::testing {
namespace {

Trace play(const Scene& scene, bool bulk) {
  Play p;
  p.phys->set_bulk_leave(bulk);
  return scene(p);
}

// A road with walls along it, a gem over it and a ball rolling down it, as a run's scene has them.
std::vector<GameObject*> lay_run(Play& p, const std::string& ball_name) {
  std::vector<GameObject*> all = stretch(p, 0, 40, 2.2f);
  all.push_back(p.box("Road", {0, 0, 80}, {6, 1, 200}));
  all.push_back(p.sphere("Gem", {0, 1, 12}, 1, true));
  GameObject* ball = p.sphere(ball_name, {0.5f, 1, 0}, 0.5f);
  p.body(ball)->set_velocity({4, 0, 20});
  all.push_back(ball);
  return all;
}

// Its destruction step asks the physics what lies around its object, in the middle of the pass that takes
// the scene away: what it finds is what the removals told before it leave.
class Prober : public Component {
 public:
  void on_destroy() override {
    std::string found = "probe at " + game_object().name() + ":";
    for (Collider* c : physics().overlap_sphere(transform().position(), 30))
      found += " " + c->game_object().name();
    if (Recorder::log) Recorder::log->push_back(found);
  }
};

void count_in_bullet(Play& p, Trace& t) {
  t.lines.push_back("in bullet " + std::to_string(p.phys->objects_in_bullet()) + ", colliders " +
                    std::to_string(p.phys->collider_count()) + ", touching " +
                    std::to_string(p.phys->touching_pairs()));
}

const SceneCase kScenes[] = {
    {"a run's road, walls, gem and ball all go in one frame, and the next run's come in the same place",
     [](Play& p) {
       Trace t;
       std::vector<GameObject*> first = lay_run(p, "Ball");
       for (int i = 0; i < 90; ++i) t.step(p, {first.back()});
       for (GameObject* o : first) p.world->destroy(o);
       std::vector<GameObject*> second = lay_run(p, "Ball2");
       for (int i = 0; i < 150; ++i) t.step(p, {second.back()});
       count_in_bullet(p, t);
       return t;
     }},
    {"everything goes but a wall, hidden a step later (it leaves alone), and shown again in a ball's way",
     [](Play& p) {
       Trace t;
       std::vector<GameObject*> first = lay_run(p, "Ball");
       GameObject* keep = p.box("Kept", {0, 1, 30}, {6, 2, 1});
       for (int i = 0; i < 60; ++i) t.step(p, {first.back()});
       for (GameObject* o : first) p.world->destroy(o);
       t.step(p, {keep});
       keep->set_active(false);
       for (int i = 0; i < 3; ++i) t.step(p, {keep});
       count_in_bullet(p, t);
       p.box("Road", {0, 0, 80}, {6, 1, 200});
       GameObject* ball = p.sphere("Ball2", {0, 1, 20}, 0.5f);
       p.body(ball)->set_velocity({0, 0, 15});
       t.step(p, {ball});
       keep->set_active(true);
       for (int i = 0; i < 120; ++i) t.step(p, {ball});
       count_in_bullet(p, t);
       return t;
     }},
    {"the walls behind the ball go together (more than a batch, not everything), new ones come in among the "
     "rest, and the ball rolls on through them",
     [](Play& p) {
       Trace t;
       std::vector<GameObject*> first = lay_run(p, "Ball");
       GameObject* ball = first.back();
       for (int i = 0; i < 40; ++i) t.step(p, {ball});
       for (size_t i = 0; i < 50; i += 2) p.world->destroy(first[i]);
       t.step(p, {ball});
       count_in_bullet(p, t);
       std::vector<GameObject*> more = stretch(p, 1, 20, 2.2f);
       for (int i = 0; i < 90; ++i) t.step(p, {ball, more.front()});
       count_in_bullet(p, t);
       return t;
     }},
    {"everything goes, and destruction steps ask the physics what is left, at the first wall and at the ball",
     [](Play& p) {
       p.reg.add<Prober>("Prober");
       Trace t;
       std::vector<GameObject*> first = lay_run(p, "Ball");
       first.front()->add_component<Prober>();
       first.back()->add_component<Prober>();
       for (int i = 0; i < 30; ++i) t.step(p, {first.back()});
       for (GameObject* o : first) p.world->destroy(o);
       t.step(p, {});
       count_in_bullet(p, t);
       std::vector<GameObject*> second = lay_run(p, "Ball2");
       for (int i = 0; i < 60; ++i) t.step(p, {second.back()});
       count_in_bullet(p, t);
       return t;
     }},
};

TEST(BulkLeave, EveryScenePlaysTheSameAsWithCollidersLeavingOneByOne) {
  for (const SceneCase& c : kScenes) {
    SCOPED_TRACE(c.name);
    const Trace one_by_one = play(c.play, false);
    const Trace bulk = play(c.play, true);
    expect_same(one_by_one, "one by one", bulk, "all at once");
  }
}

}  // namespace
}  // namespace qe::testing
