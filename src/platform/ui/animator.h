#pragma once
// Named triggers that play clips of the Animation on the same object: triggers {"show": "pop_in", ...}.
#include <map>
#include <string>
#include <string_view>

#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"

namespace qe {

struct TriggerTable {
  std::map<std::string, std::string, std::less<>> map;  // trigger -> clip
};

template <>
struct FieldCodec<TriggerTable> {
  static constexpr bool kReference = false;
  static void read(TriggerTable& out, const Json& j, LoadContext& ctx);
  static Json write(const TriggerTable& t) {
    Json j = Json::object();
    for (auto& [k, v] : t.map) j[k] = v;
    return j;
  }
  static bool is_set(const TriggerTable& t) { return !t.map.empty(); }
  static void remap(TriggerTable&, const RemapFn&) {}
};

class Animator : public Component {
 public:
  static void describe(TypeBuilder<Animator>& t);
  TriggerTable triggers;

  // Plays the trigger's clip from its start; false (and a log line) for an unknown trigger or clip.
  bool set_trigger(std::string_view name);

  void awake() override;  // reports triggers that name no clip of the object's Animation
};

}  // namespace qe
