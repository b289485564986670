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

  GameObject* find_object(const std::string& path) override;
  const ObjectDesc* find_template(const std::string& name) override;
  const Assets& assets() override;
  [[noreturn]] void fail(const std::string& what) override;

 private:
  void check_range(const FieldInfo& f, const Json& value);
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
  const Pending* cur_ = nullptr;
  std::string cur_field_;
};

}  // namespace qe
