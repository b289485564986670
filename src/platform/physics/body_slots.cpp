#include "platform/physics/body_slots.h"

#include <btBulletDynamicsCommon.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace qe::detail {

namespace {

// Small enough that making a block (while the spheres taken by a burst are made again) costs little.
constexpr size_t kPerBlock = 16;

struct Block {
  alignas(16) unsigned char bytes[kPerBlock][sizeof(btRigidBody)];
};

struct Slots {
  std::mutex mutex;  // worlds on other threads (tests) share it
  std::vector<std::unique_ptr<Block>> blocks;
  std::vector<void*> free;  // taken from the back: a new block is handed out in address order
};

// Never destroyed: a component destroyed after the program's statics may still give its slot back.
Slots& slots() {
  static Slots* s = new Slots;
  return *s;
}

}  // namespace

void* take_body_slot() {
  Slots& s = slots();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.free.empty()) {
    auto block = std::make_unique<Block>();
    std::memset(block->bytes, 0, sizeof block->bytes);
    for (size_t i = kPerBlock; i-- > 0;) s.free.push_back(block->bytes[i]);
    s.blocks.push_back(std::move(block));
  }
  void* slot = s.free.back();
  s.free.pop_back();
  return slot;
}

void give_body_slot(void* slot) {
  Slots& s = slots();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.free.push_back(slot);
}

}  // namespace qe::detail
