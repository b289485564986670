// A copied component takes every registered field with it: checked on every component of the real home
// scene, after a few seconds of a run have changed what a run changes.
#include <gtest/gtest.h>

#include "game_fixture.h"

namespace quillane::testing {
namespace {

class CopyTest : public GameTest {};

TEST_F(CopyTest, EveryComponentOfTheHomeSceneCopiesEveryRegisteredField) {
  plain_road = false;
  boot();
  start_run();
  seconds(3);
  size_t checked = 0;
  std::vector<qe::GameObject*> stack(w().roots().begin(), w().roots().end());
  while (!stack.empty()) {
    qe::GameObject* o = stack.back();
    stack.pop_back();
    for (qe::GameObject* c : o->children()) stack.push_back(c);
    for (auto& c : o->components()) {
      std::unique_ptr<qe::Component> copy = c->type().clone(*c);
      for (const qe::FieldInfo& f : c->type().fields)
        EXPECT_EQ(f.write(*copy), f.write(*c)) << o->path() << ": " << c->type().name << "." << f.name;
      ++checked;
    }
  }
  EXPECT_GT(checked, 100u);
}

}  // namespace
}  // namespace quillane::testing
