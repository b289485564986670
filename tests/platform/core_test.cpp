// The component runtime: frame order, scheduled calls and routines in scaled time, deferred destruction and
// stale handles, surviving objects, background loads, spawning.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/scene/world.h"

namespace {

std::vector<std::string> g_events;

struct Recorder : qe::Component {
  std::string label;
  qe::ObjectRef partner;
  int ticks = 0;
  void awake() override { g_events.push_back("awake " + label); }
  void start() override { g_events.push_back("start " + label); }
  void fixed_update() override { g_events.push_back("fixed " + label); }
  void update() override { g_events.push_back("update " + label); }
  void late_update() override { g_events.push_back("late " + label); }
  void on_destroy() override { g_events.push_back("destroy " + label); }
  void Tick() {
    g_events.push_back("tick " + label);
    ++ticks;
  }
  qe::Routine Counting() {
    g_events.push_back("routine begins " + label);
    co_await qe::wait_seconds(2);
    for (;;) {
      ++ticks;
      g_events.push_back("count " + std::to_string(ticks));
      co_await qe::wait_seconds(1);
    }
  }
};

// Survives loads; a later duplicate destroys its own object.
struct Keeper : qe::Component {
  static qe::Ref<Keeper> Instance;
  void awake() override {
    if (Instance.alive() && Instance.get() != this) {
      world().destroy(&game_object());
      return;
    }
    Instance = this;
    world().dont_destroy_on_load(&game_object());
  }
};
qe::Ref<Keeper> Keeper::Instance;

// Its destruction step is its base's.
struct InheritsRecorder : Recorder {};

// Its destruction step gives its own (doomed) object another component.
struct Grower : qe::Component {
  static qe::Ref<Recorder> Grown;
  void on_destroy() override { Grown = game_object().add_component<Recorder>(); }
};
qe::Ref<Recorder> Grower::Grown;

// No moments of its own: a scene that goes never visits it.
struct Plain : qe::Component {};

// Its destruction step makes a new root object.
struct Spawner : qe::Component {
  void on_destroy() override { world().create_object("Born")->add_component<Recorder>()->label = "born"; }
};

void register_test_types(qe::Registry& r) {
  r.add<Recorder>("Recorder", [](qe::TypeBuilder<Recorder>& t) {
    t.field("label", &Recorder::label);
    t.field("partner", &Recorder::partner).optional();
    t.op("Tick", &Recorder::Tick);
    t.routine("Counting", &Recorder::Counting);
  });
  r.add<InheritsRecorder>("InheritsRecorder");
  r.add<Grower>("Grower");
  r.add<Plain>("Plain");
  r.add<Spawner>("Spawner");
  r.add<Keeper>("Keeper", [](qe::TypeBuilder<Keeper>& t) {
    t.statics([] { return qe::Json{{"alive", Keeper::Instance.alive()}}; }, [] { Keeper::Instance = {}; });
  });
}

struct WorldTest : ::testing::Test {
  qe::Registry reg;
  std::unique_ptr<qe::World> w;
  void SetUp() override {
    g_events.clear();
    register_test_types(reg);
    reg.reset_statics();
    w = std::make_unique<qe::World>(reg);
    w->set_data_dir(QE_TEST_FIXTURES);
    w->set_scene_catalogue({{0, "One", "one.json"}, {1, "Two", "two.json"}});
  }
  size_t index_of(const std::string& e) {
    auto it = std::find(g_events.begin(), g_events.end(), e);
    return it == g_events.end() ? SIZE_MAX : size_t(it - g_events.begin());
  }
  Recorder* recorder(const char* path) { return w->find(path)->get_component<Recorder>(); }
};

TEST_F(WorldTest, FrameOrderHoldsAcrossAFreshlyLoadedScene) {
  w->load_scene_now(0);
  // Every creation step of the scene before any first-frame step.
  EXPECT_EQ(g_events, (std::vector<std::string>{"awake A", "awake B"}));
  w->frame(1.0f / 60.0f);
  const std::vector<std::string> expected{"awake A", "awake B", "start A",  "start B",  "fixed A", "fixed B",
                                          "fixed A", "fixed B", "update A", "update B", "late A",  "late B"};
  EXPECT_EQ(g_events, expected);
  // References resolve across the scene.
  EXPECT_EQ(recorder("B")->partner.get(), w->find("B/Child"));
  EXPECT_EQ(w->find("B")->transform().position(), qe::Vec3(1, 2, 3));
  EXPECT_EQ(w->find("B")->tag(), "Player");
}

TEST_F(WorldTest, SynchronousLoadAskedDuringAFrameSwitchesAtTheNextFrame) {
  w->load_scene_now(0);
  w->frame(1.0f / 60.0f);
  w->load_scene(1);
  EXPECT_EQ(w->active_scene_index(), 0);
  w->frame(1.0f / 60.0f);
  EXPECT_EQ(w->active_scene_index(), 1);
  EXPECT_EQ(w->find("B"), nullptr);
}

TEST_F(WorldTest, BackgroundLoadSwitchesOnALaterFrameWithoutWaiting) {
  w->load_scene_now(0);
  w->load_scene_async(1);
  w->frame(1.0f / 60.0f);
  EXPECT_EQ(w->active_scene_index(), 0) << "the background load is never awaited";
  EXPECT_TRUE(w->load_pending());
  w->frame(1.0f / 60.0f);
  EXPECT_EQ(w->active_scene_index(), 1);
}

TEST_F(WorldTest, SurvivingObjectStaysAndALaterDuplicateRemovesItself) {
  w->load_scene_now(0);
  qe::GameObject* keeper = w->find("Keeper");
  ASSERT_TRUE(Keeper::Instance.alive());
  w->load_scene_now(1);
  w->frame(1.0f / 60.0f);
  // The scene's own Keeper copy destroyed itself; the first one is still the instance.
  int keepers = 0;
  for (auto* r : w->roots())
    if (r->name() == "Keeper") ++keepers;
  EXPECT_EQ(keepers, 1);
  EXPECT_EQ(Keeper::Instance->game_object().ref(), qe::ObjectRef(keeper));
  // Reloading the first scene also removes its duplicate, and the scene objects are new.
  w->load_scene_now(0);
  w->frame(1.0f / 60.0f);
  keepers = 0;
  for (auto* r : w->roots())
    if (r->name() == "Keeper") ++keepers;
  EXPECT_EQ(keepers, 1);
}

TEST_F(WorldTest, ScheduledCallRunsInScaledTimeAndNeverAfterItsOwner) {
  w->load_scene_now(0);
  w->frame(1.0f / 60.0f);
  Recorder* a = recorder("A");
  a->invoke("Tick", 0.3f);
  w->run_frames(17);
  EXPECT_EQ(a->ticks, 0);
  w->frame(1.0f / 60.0f);  // 18 frames = 0.3 s
  EXPECT_EQ(a->ticks, 1);

  // Time scale 0 holds the wait.
  a->invoke("Tick", 0.1f);
  w->clock().set_time_scale(0);
  w->run_frames(100);
  EXPECT_EQ(a->ticks, 1);
  w->clock().set_time_scale(1);
  w->run_frames(6);
  EXPECT_EQ(a->ticks, 2);

  // A call whose owner is destroyed never runs.
  Recorder* b = recorder("B");
  b->invoke("Tick", 0.1f);
  w->destroy(&b->game_object());
  w->run_frames(30);
  EXPECT_EQ(index_of("tick B"), SIZE_MAX);
}

TEST_F(WorldTest, RoutineWaitsScaledSecondsAndEndsWithItsOwner) {
  w->load_scene_now(0);
  w->frame(1.0f / 60.0f);
  Recorder* a = recorder("A");
  a->start_routine("Counting");
  EXPECT_EQ(g_events.back(), "routine begins A") << "a routine runs up to its first wait at once";
  w->run_frames(119);
  EXPECT_EQ(a->ticks, 0);
  w->frame(1.0f / 60.0f);  // 2 s
  EXPECT_EQ(a->ticks, 1);
  w->clock().set_time_scale(0);
  w->run_frames(200);
  EXPECT_EQ(a->ticks, 1);
  w->clock().set_time_scale(1);
  w->run_frames(60);
  EXPECT_EQ(a->ticks, 2);
  EXPECT_EQ(w->routine_count(), 1u);
  w->destroy(&a->game_object());
  w->frame(1.0f / 60.0f);
  EXPECT_EQ(w->routine_count(), 0u);
  w->run_frames(120);
  EXPECT_EQ(index_of("count 3"), SIZE_MAX);
}

TEST_F(WorldTest, HoldsStopTimeStepsAndRoutinesAndNestByReason) {
  w->load_scene_now(0);
  w->frame(1.0f / 60.0f);
  Recorder* a = recorder("A");
  a->start_routine("Counting");
  w->clock().set_time_scale(0.5f);
  w->hold("pause", true);
  w->hold("ad", true);
  const double t0 = w->clock().time();
  g_events.clear();
  w->run_frames(600);
  EXPECT_EQ(w->clock().time(), t0);
  EXPECT_EQ(index_of("fixed A"), SIZE_MAX) << "no physics step while held";
  EXPECT_NE(index_of("update A"), SIZE_MAX) << "per-frame work still runs, with a frame time of 0";
  EXPECT_EQ(a->ticks, 0);
  w->hold("pause", false);
  w->run_frames(10);
  EXPECT_EQ(w->clock().time(), t0) << "the ad still holds";
  w->hold("ad", false);
  EXPECT_FLOAT_EQ(w->clock().time_scale(), 0.5f) << "the game's own scale is kept";
  w->run_frames(60);
  EXPECT_NEAR(w->clock().time() - t0, 0.5, 1e-6);
}

TEST_F(WorldTest, DestructionIsDeferredAndHandlesGoStale) {
  w->load_scene_now(0);
  w->frame(1.0f / 60.0f);
  qe::ObjectRef b = w->find("B");
  qe::Ref<Recorder> rb = recorder("B");
  qe::ObjectRef child = w->find("B/Child");
  w->destroy(b.get());
  EXPECT_TRUE(b.alive()) << "still there until the end of the frame";
  g_events.clear();
  w->frame(1.0f / 60.0f);
  EXPECT_FALSE(b.alive());
  EXPECT_FALSE(rb.alive());
  EXPECT_FALSE(child.alive());
  EXPECT_EQ(index_of("update B"), SIZE_MAX) << "a destroyed object takes no further part";
  EXPECT_NE(index_of("destroy B"), SIZE_MAX);
  // A new object reusing the slot does not revive the old handle.
  qe::GameObject* fresh = w->create_object("Fresh");
  EXPECT_FALSE(b.alive());
  EXPECT_EQ(qe::ObjectRef(fresh).get(), fresh);
}

// A scene that goes: every destruction step runs, an inherited one too, and a component that a destruction
// step adds to an object going goes with it (its handle stale, its slot free).
TEST_F(WorldTest, ASceneThatGoesRunsEveryDestructionStepAndFreesWhatTheyAdd) {
  w->load_scene_now(0);
  qe::GameObject* a = w->create_object("Extra");
  a->add_component<InheritsRecorder>()->label = "inherited";
  a->add_component<Grower>();
  w->create_object("Child", a)->add_component<Recorder>()->label = "child";
  w->frame(1.0f / 60.0f);
  const size_t before = w->object_count();
  ASSERT_GT(before, 2u);
  g_events.clear();
  w->load_scene(1);
  w->frame(1.0f / 60.0f);
  EXPECT_NE(index_of("destroy inherited"), SIZE_MAX);
  EXPECT_NE(index_of("destroy child"), SIZE_MAX);
  EXPECT_LT(index_of("destroy inherited"), index_of("destroy child")) << "parents before children";
  EXPECT_TRUE(Grower::Grown.is_set());
  EXPECT_FALSE(Grower::Grown.alive());
  EXPECT_EQ(w->find("Extra"), nullptr);
  w->run_frames(40);  // the memory of what went is handed back over these frames
  w->create_object("After")->add_component<Recorder>()->label = "after";
  w->frame(1.0f / 60.0f);
  EXPECT_FALSE(Grower::Grown.alive()) << "a reused slot does not revive the old handle";
}

// A scene that goes at its load, alone or with something destroyed just before: what a survivor holds of it
// reads as gone, handles and raw pointers alike, no view or per-frame list meets it, the survivors go on, and
// what a destruction step makes stays until the next load.
TEST_F(WorldTest, ASceneThatGoesReadsAsGoneWhicheverWayItGoes) {
  for (bool something_else_goes : {false, true}) {
    SCOPED_TRACE(something_else_goes ? "something else goes too" : "only the scene goes");
    w.reset();
    reg.reset_statics();
    w = std::make_unique<qe::World>(reg);
    w->set_data_dir(QE_TEST_FIXTURES);
    w->set_scene_catalogue({{0, "One", "one.json"}, {1, "Two", "two.json"}});
    w->load_scene_now(0);
    qe::GameObject* extra = w->create_object("Extra");
    Plain* plain = extra->add_component<Plain>();
    extra->add_component<Spawner>();
    qe::GameObject* child = w->create_object("Child", extra);
    child->add_component<Plain>();
    qe::GameObject* keeper = w->find("Keeper");
    ASSERT_NE(keeper, nullptr);
    Recorder* kept = keeper->add_component<Recorder>();
    kept->label = "kept";
    qe::GameObject* kept_child = w->create_object("KeptChild", keeper);
    kept_child->add_component<Plain>();
    w->frame(1.0f / 60.0f);
    const qe::Ref<Plain> plain_ref(plain);
    const qe::ObjectRef child_ref(child), a_ref(w->find("A"));
    ASSERT_EQ(w->components<Plain>().size(), 3u);
    if (something_else_goes) w->destroy(w->find("B"));
    g_events.clear();
    w->load_scene(1);
    w->frame(1.0f / 60.0f);
    EXPECT_FALSE(plain_ref.alive());
    EXPECT_FALSE(child_ref.alive());
    EXPECT_FALSE(a_ref.alive());
    EXPECT_TRUE(plain->destroyed()) << "its memory is still there, and reads as destroyed";
    EXPECT_EQ(w->components<Plain>().size(), 1u) << "only the survivor's child's";
    EXPECT_EQ(w->components<Plain>().first(), kept_child->get_component<Plain>());
    EXPECT_NE(index_of("destroy A"), SIZE_MAX);
    EXPECT_NE(index_of("update kept"), SIZE_MAX);
    EXPECT_EQ(index_of("update A"), SIZE_MAX);
    qe::GameObject* born = w->find("Born");
    ASSERT_NE(born, nullptr) << "made by a destruction step of the scene that went";
    EXPECT_EQ(w->find("Keeper"), keeper);
    EXPECT_EQ(w->find("Keeper/KeptChild"), kept_child);
    g_events.clear();
    w->run_frames(40);
    EXPECT_NE(index_of("update born"), SIZE_MAX);
    EXPECT_NE(index_of("update kept"), SIZE_MAX);
    // The next load takes what the last one's destruction step made, and reused slots stay stale.
    const qe::ObjectRef born_ref(born);
    w->load_scene(0);
    w->frame(1.0f / 60.0f);
    EXPECT_FALSE(born_ref.alive());
    EXPECT_FALSE(plain_ref.alive());
    EXPECT_EQ(w->find("Keeper"), keeper);
    EXPECT_EQ(w->components<Plain>().size(), 1u);
  }
}

TEST_F(WorldTest, AChildDestroyedBeforeItsParentInOneFrameIsFreedOnce) {
  w->load_scene_now(0);
  w->frame(1.0f / 60.0f);
  qe::ObjectRef child = w->find("B/Child");
  qe::ObjectRef parent = w->find("B");
  w->destroy(child.get());
  w->destroy(parent.get());
  w->frame(1.0f / 60.0f);
  EXPECT_FALSE(child.alive());
  EXPECT_FALSE(parent.alive());
  EXPECT_EQ(w->find("B"), nullptr);
  w->create_object("After");  // the freed slots are reused cleanly
  w->create_object("After2");
  w->frame(1.0f / 60.0f);
}

TEST_F(WorldTest, HiddenObjectsSkipTheirFrameWorkButKeepScheduledCalls) {
  w->load_scene_now(0);
  w->frame(1.0f / 60.0f);
  Recorder* a = recorder("A");
  a->invoke("Tick", 0.05f);
  a->game_object().set_active(false);
  g_events.clear();
  w->run_frames(5);
  EXPECT_EQ(index_of("update A"), SIZE_MAX);
  EXPECT_EQ(a->ticks, 1);
}

TEST_F(WorldTest, SpawnCopiesATemplateAtAPositionWithNoRotation) {
  w->load_scene_now(0);
  w->frame(1.0f / 60.0f);
  g_events.clear();
  qe::Template t{w->find_template("Block")};
  ASSERT_TRUE(t.valid());
  qe::GameObject* o = w->spawn(t, qe::Vec3(12.17283f, 1.14f, -152));
  EXPECT_EQ(g_events, (std::vector<std::string>{"awake block"}))
      << "creation at once, first frame next frame";
  EXPECT_EQ(o->tag(), "Wall");
  EXPECT_EQ(o->template_name(), "Block");
  EXPECT_FLOAT_EQ(o->transform().position().x, 12.17283f);
  // The template's own reference points into the copy, not into the template.
  EXPECT_EQ(o->get_component<Recorder>()->partner.get(), o->find("Top"));
  EXPECT_FLOAT_EQ(o->find("Top")->transform().position().y, 2.14f);
  w->frame(1.0f / 60.0f);
  EXPECT_NE(index_of("start block"), SIZE_MAX);

  // A copy of a live object carries its current state.
  o->get_component<Recorder>()->ticks = 7;
  qe::GameObject* copy = w->spawn_copy(o, qe::Vec3(0, 2.5f, 600));
  EXPECT_EQ(copy->get_component<Recorder>()->ticks, 7);
  EXPECT_EQ(copy->get_component<Recorder>()->partner.get(), copy->find("Top"));
  EXPECT_NE(copy, o);
}

// A template spawned many at once keeps ready copies, made in the frames after: the next spawns take them,
// and nothing the game sees tells them from fresh copies.
TEST_F(WorldTest, SpawnsFromReadyCopiesLookLikeFreshCopies) {
  w->load_scene_now(0);
  w->frame(1.0f / 60.0f);
  const qe::Template t{w->find_template("Block")};
  struct Made {
    std::vector<std::string> events;
    std::vector<uint64_t> orders;  // each copy's root and child, as numbers from the first one
    size_t count_after = 0;
  };
  auto spawn_three = [&] {
    g_events.clear();
    Made m;
    const uint64_t first = w->objects_created() + 1;
    const size_t before = w->object_count();
    std::vector<qe::GameObject*> copies;
    for (int i = 0; i < 3; ++i) copies.push_back(w->spawn(t, qe::Vec3(float(i), 0, 40)));
    for (qe::GameObject* o : copies) {
      m.orders.push_back(o->creation_order() - first);
      m.orders.push_back(o->find("Top")->creation_order() - first);
      EXPECT_EQ(o->get_component<Recorder>()->partner.get(), o->find("Top"));
      EXPECT_FLOAT_EQ(o->find("Top")->transform().position().y, 1.0f);
    }
    EXPECT_EQ(w->roots().back(), copies.back());
    m.count_after = w->object_count() - before;
    w->frame(1.0f / 60.0f);
    m.events = g_events;
    for (qe::GameObject* o : copies) w->destroy(o);
    w->frame(1.0f / 60.0f);
    return m;
  };
  const size_t scene_objects = w->object_count();
  w->warm_ready(t, 3, 0, 1);  // nothing ready yet: nothing to warm
  const Made fresh = spawn_three();
  const size_t roots = w->roots().size();
  w->run_frames(3);  // the ready copies are made: half as many again as the most taken in one frame
  EXPECT_EQ(w->ready_copies(), 4u);
  EXPECT_EQ(w->object_count(), scene_objects) << "ready copies are not in the scene";
  EXPECT_EQ(w->roots().size(), roots);
  EXPECT_EQ(w->dump_state("x")["objects"].size(), scene_objects);
  // Warming what the next spawns touch changes nothing of them: for more copies than there are, for none, a
  // share at a time, a share past the last, no template.
  const std::tuple<size_t, size_t, size_t> warms[] = {{2, 0, 1}, {10, 0, 4}, {10, 3, 4},
                                                      {0, 0, 2}, {4, 2, 2},  {1, 0, 0}};
  for (auto [count, part, parts] : warms) w->warm_ready(t, count, part, parts);
  w->warm_ready(qe::Template{}, 3, 0, 1);
  EXPECT_EQ(w->ready_copies(), 4u);
  const Made ready = spawn_three();
  EXPECT_EQ(w->ready_copies(), 4u) << "taken, and made again";
  EXPECT_EQ(ready.orders, fresh.orders);
  EXPECT_EQ(ready.orders, (std::vector<uint64_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(ready.count_after, fresh.count_after);
  // The frame after the spawns: the same creation and first-frame steps, in the same order.
  EXPECT_EQ(ready.events, fresh.events);
  EXPECT_EQ(w->objects_created(), fresh.orders.size() * 2 + scene_objects);
}

// A frame that spawns (here from the events handed to the main thread) pays for its spawns only, and the
// frame after it (which starts them) for nothing else: the copies it took are made again from the frame after
// that on.
TEST_F(WorldTest, CopiesAreMadeAheadOnlyInFramesThatSpawnNothing) {
  w->load_scene_now(0);
  w->frame(1.0f / 60.0f);
  const qe::Template t{w->find_template("Block")};
  bool quiet_inside = true;
  auto spawn_three_in_a_frame = [&] {
    w->post_to_main_thread([&] {
      for (int i = 0; i < 3; ++i) w->spawn(t, qe::Vec3(float(i), 0, 40));
      quiet_inside = w->quiet_frame();
    });
    w->frame(1.0f / 60.0f);
  };
  spawn_three_in_a_frame();
  EXPECT_FALSE(quiet_inside);
  EXPECT_EQ(w->ready_copies(), 0u) << "nothing made in the spawning frame";
  w->frame(1.0f / 60.0f);
  EXPECT_FALSE(w->quiet_frame());
  EXPECT_EQ(w->ready_copies(), 0u) << "nor in the frame after it";
  w->frame(1.0f / 60.0f);
  EXPECT_TRUE(w->quiet_frame());
  EXPECT_EQ(w->ready_copies(), 4u)
      << "made in the quiet frame after those: half as many again as were asked for";
  spawn_three_in_a_frame();
  EXPECT_EQ(w->ready_copies(), 1u) << "three of the ready ones taken, none made again yet";
  w->frame(1.0f / 60.0f);
  EXPECT_EQ(w->ready_copies(), 1u);
  w->frame(1.0f / 60.0f);
  EXPECT_EQ(w->ready_copies(), 4u);
}

// The scene now showing is made again ahead of its reload, in the frames after it loads: the reload brings
// those objects in, and nothing the game sees tells it from a scene built at the load.
TEST_F(WorldTest, AReloadFromTheSceneMadeAheadPlaysAsAFreshLoad) {
  struct Seen {
    std::vector<std::string> events;  // the load's frame and the next
    std::vector<qe::Json> objects;    // every field of every object, depth first from the roots
    std::vector<uint64_t> orders;
    size_t count = 0;
    uint64_t created = 0;
  };
  auto reload = [&](bool ahead) {
    w.reset();
    reg.reset_statics();
    w = std::make_unique<qe::World>(reg);
    w->set_data_dir(QE_TEST_FIXTURES);
    w->set_scene_catalogue({{0, "One", "one.json"}, {1, "Two", "two.json"}});
    w->set_scenes_made_ahead(ahead);
    w->load_scene_now(0);
    w->run_frames(3);
    EXPECT_EQ(w->scene_ready(0), ahead);
    EXPECT_EQ(w->object_count(), 4u) << "the copy made ahead is not in the scene";
    g_events.clear();
    w->load_scene(0);
    w->frame(1.0f / 60.0f);
    Seen s;
    std::vector<qe::GameObject*> stack(w->roots().rbegin(), w->roots().rend());
    while (!stack.empty()) {
      qe::GameObject* o = stack.back();
      stack.pop_back();
      s.objects.push_back(w->inspect(o));
      s.orders.push_back(o->creation_order());
      for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) stack.push_back(*it);
    }
    EXPECT_EQ(recorder("A")->partner.get(), w->find("B"));
    EXPECT_EQ(recorder("B")->partner.get(), w->find("B/Child"));
    s.count = w->object_count();
    s.created = w->objects_created();
    w->frame(1.0f / 60.0f);
    s.events = g_events;
    return s;
  };
  const Seen fresh = reload(false);
  const Seen ready = reload(true);
  EXPECT_EQ(ready.events, fresh.events);
  EXPECT_EQ(ready.objects, fresh.objects);
  EXPECT_EQ(ready.orders, fresh.orders);
  EXPECT_EQ(ready.count, fresh.count);
  EXPECT_EQ(ready.created, fresh.created);
  EXPECT_TRUE(w->scene_ready(0) || !w->load_pending()) << "and the next copy is on its way";
  w->run_frames(2);
  EXPECT_TRUE(w->scene_ready(0));
}

// A path out of the scene (to an object that survives loads) is read again at the reload: when it finds
// another object by then, the scene is built afresh and the path finds what a fresh load finds.
TEST_F(WorldTest, ASceneMadeAheadWhosePathOutNowFindsAnotherObjectIsBuiltAfresh) {
  w->set_scene_catalogue({{0, "One", "one.json"}, {2, "Three", "three.json"}});
  w->load_scene_now(0);
  w->load_scene_now(2);
  w->run_frames(2);
  ASSERT_TRUE(w->scene_ready(2));
  qe::GameObject* first = w->find("Keeper");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(recorder("Looker")->partner.get(), first);
  // The first keeper goes, and another takes its name.
  w->destroy(first);
  qe::GameObject* second = w->create_object("Keeper");
  w->dont_destroy_on_load(second);
  w->frame(1.0f / 60.0f);
  w->load_scene(2);
  w->frame(1.0f / 60.0f);
  EXPECT_EQ(recorder("Looker")->partner.get(), second);
}

TEST_F(WorldTest, DumpIsJsonWithObjectsStaticsAndLog) {
  w->load_scene_now(0);
  w->frame(1.0f / 60.0f);
  qe::log("hello");
  qe::Json d = w->dump_state("first");
  EXPECT_EQ(d["label"], "first");
  EXPECT_EQ(d["scene"], 0);
  EXPECT_TRUE(d["statics"]["Keeper"]["alive"].get<bool>());
  EXPECT_EQ(d["log"], qe::Json::array({"hello"}));
  bool found = false;
  for (auto& o : d["objects"])
    if (o["path"] == "B/Child") found = true;
  EXPECT_TRUE(found);
  EXPECT_TRUE(w->dump_state("second")["log"].empty()) << "only the lines since the last dump";
}

TEST(RandomTest, RangeHasItsFirstBoundInclusiveInEitherOrder) {
  qe::Random r(42);
  struct Case {
    int a, b, lo, hi;
  };
  for (Case c :
       {Case{0, 5, 0, 4}, Case{-7, 7, -7, 6}, Case{7, -7, -6, 7}, Case{5, -5, -4, 5}, Case{3, 3, 3, 3}}) {
    int lo = INT32_MAX, hi = INT32_MIN;
    for (int i = 0; i < 4000; ++i) {
      int v = r.range(c.a, c.b);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    EXPECT_EQ(lo, c.lo) << c.a << "," << c.b;
    EXPECT_EQ(hi, c.hi) << c.a << "," << c.b;
  }
}

// The draws are the game's own arithmetic, not a standard library's distributions: a seed gives these numbers
// in every build (the desktop's library and the browser's), so a shared seed lays the same track everywhere.
TEST(RandomTest, ASeedGivesTheSameNumbersInEveryBuild) {
  qe::Random r(2024);
  std::vector<int> ints;
  for (int i = 0; i < 6; ++i) ints.push_back(r.range(0, 17));
  const float f = r.value();
  qe::Random again(2024);
  std::vector<int> replay;
  for (int i = 0; i < 6; ++i) replay.push_back(again.range(0, 17));
  EXPECT_EQ(replay, ints);
  EXPECT_EQ(again.value(), f);
  // What the first of these must be, worked out from the 64-bit Mersenne Twister's first outputs.
  std::mt19937_64 raw(2024);
  const uint64_t first = raw();
  EXPECT_EQ(ints[0], int(first % 17))
      << "a draw is the generator's output reduced, not a library distribution";
}

TEST(ClockTest, FixedStepsAndTimeScale) {
  qe::Clock c;
  c.begin_frame(1.0f / 60.0f);
  EXPECT_EQ(c.take_fixed_steps(), 2);
  c.set_time_scale(0);
  c.begin_frame(1.0f / 60.0f);
  EXPECT_EQ(c.take_fixed_steps(), 0);
  EXPECT_EQ(c.delta(), 0.0f);
  c.set_time_scale(1);
  c.begin_frame(5.0f);  // a stall counts for at most a third of a second
  EXPECT_FLOAT_EQ(c.delta(), qe::Clock::kMaxFrame);
}

// However slow the frames, the physics catches up every step owed: physics time keeps pace with game time.
TEST(ClockTest, SlowFramesRunEveryStepTheyOwe) {
  struct Case {
    float fps;
    int frames;
  };
  for (Case k : {Case{10, 50}, Case{7, 35}, Case{3, 15}, Case{1, 5}}) {
    qe::Clock c;
    long steps = 0;
    for (int i = 0; i < k.frames; ++i) {
      c.begin_frame(1.0f / k.fps);
      steps += c.take_fixed_steps();
    }
    const double physics = double(steps) * qe::Clock::kFixedStep;
    EXPECT_NEAR(physics, c.time(), qe::Clock::kFixedStep) << k.fps << " frames a second";
  }
  qe::Clock ten;
  ten.begin_frame(0.1f);
  EXPECT_EQ(ten.take_fixed_steps(), 12);
}

}  // namespace
