#pragma once
// Turns scene data into objects in two passes: build() makes the objects and their components (fields at
// their defaults), apply_fields() then reads every field, so a reference may name any object of the batch.
// Bad data throws SceneError naming the file, the object, the component and the field.
#include <string>
#include <vector>

#include "platform/scene/field_codec.h"
#include "platform/scene/registry.h"

namespace qe {

class World;

class SceneLoader : public LoadContext {
 public:
  // `relative`: object paths in fields are read below the batch's first root (a template); otherwise they
  // are scene paths, looked up among the world's roots.
  SceneLoader(World& w, bool relative, std::string source_file)
      : w_(w), relative_(relative), source_file_(std::move(source_file)) {}

  // A prototype is built outside the scene: it is no root, never starts and is not counted.
  GameObject* build(const ObjectDesc& d, GameObject* parent, bool prototype);
  // Scene paths find the batch's own roots and only those world roots that survive scene loads.
  void set_survivors_only(bool on) { survivors_only_ = on; }
  void apply_fields();

  // The same batch made a little at a time (a scene made ready ahead of its load): begin() lists the roots,
  // build_some() makes their objects in the order build() would, apply_some() then reads the fields in the
  // order apply_fields() would. An object and each of its components count one against `budget`; each
  // returns true once all is done.
  void begin(const std::vector<ObjectDesc>& roots, bool prototype);
  bool build_some(size_t& budget);
  bool apply_some(size_t& budget);
  const std::vector<GameObject*>& roots_built() const { return batch_roots_; }
  // Whether every path read so far that led out of the batch (to an object that survives loads, or to
  // nothing) would find the same object now.
  bool outside_unchanged();

  GameObject* find_object(const std::string& path) override;
  const ObjectDesc* find_template(const std::string& name) override;
  const Assets& assets() override;
  [[noreturn]] void fail(const std::string& what) override;

 private:
  void check_range(const FieldInfo& f, const Json& value);
  GameObject* make_one(const ObjectDesc& d, GameObject* parent, bool prototype);
  GameObject* look_up(const std::string& path);
  struct Pending {
    Component* comp;
    const ComponentDesc* desc;
    GameObject* obj;
  };
  World& w_;
  GameObject* root_ = nullptr;
  std::vector<GameObject*> batch_roots_;  // the batch's own roots, found even when they are prototypes
  bool relative_;
  bool survivors_only_ = false;
  std::string source_file_;
  std::vector<Pending> pending_;
  size_t applied_ = 0;  // pending_ before this have their fields
  struct Unbuilt {
    const ObjectDesc* desc;
    GameObject* parent;
  };
  std::vector<Unbuilt> unbuilt_;  // the next object to make at the back
  bool unbuilt_prototype_ = false;
  struct Outside {
    std::string path;
    bool found;
    ObjectRef ref;
  };
  std::vector<Outside> outside_;  // noted only for a batch made ahead (begin())
  bool made_ahead_ = false;
  const Pending* cur_ = nullptr;
  std::string cur_field_;
};

}  // namespace qe
