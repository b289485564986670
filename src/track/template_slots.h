#pragma once
// Spawning from template slots the scene fills. The level data may leave a slot empty (an array shorter than
// the draw, or a null entry): that spawn is skipped and the gap is named once in the log, so a hole in the
// data shows as a hole on the road instead of stopping the game.
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/field_codec.h"
#include "platform/scene/object.h"

namespace quillane {

class TemplateSlots {
 public:
  // `owner` names the component in the log line ("Destroy_Object").
  explicit TemplateSlots(std::string owner) : owner_(std::move(owner)) {}

  // A copy of list[index] at `at` with no rotation, or null when that slot holds no template.
  qe::GameObject* spawn(const std::vector<qe::Template>& list, int index, std::string_view field,
                        const qe::Vec3& at);
  qe::GameObject* spawn(const qe::Template& t, std::string_view field, const qe::Vec3& at);

 private:
  void report(const std::string& slot);
  std::string owner_;
  std::set<std::string> reported_;
};

}  // namespace quillane
