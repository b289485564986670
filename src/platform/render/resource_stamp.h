#pragma once
// What the GPU side keys its copy of a mesh or texture on: an id unique for the life of the program (never
// reused) and a version that grows whenever the contents change. The resource itself stays plain CPU data;
// the GL device keeps the map from ids to GL objects.
//
// A copy is a new resource (a new id, so it gets a GPU copy of its own); assigning over one changes it in
// place (the same id, the next version, so the GPU copy is refreshed).
#include <atomic>
#include <cstdint>

namespace qe {

class ResourceStamp {
 public:
  ResourceStamp() : id_(next_id()) {}
  ResourceStamp(const ResourceStamp&) : id_(next_id()) {}
  ResourceStamp& operator=(const ResourceStamp&) {
    changed();
    return *this;
  }

  uint64_t id() const { return id_; }
  uint64_t version() const { return version_; }
  void changed() { ++version_; }

 private:
  static uint64_t next_id() {
    // Textures are made on loader threads as well as on the main one.
    static std::atomic<uint64_t> next{1};
    return next++;
  }
  uint64_t id_;
  uint64_t version_ = 1;
};

}  // namespace qe
