/*
 * Maps trigger names to clip names and plays the chosen clip through the Animation on the same
 * object. The table is read without looking at the clips, so awake compares the two and logs
 * mismatches. set_trigger looks up both the trigger and the Animation again on each call.
 */
#include "platform/ui/animator.h"

#include "platform/scene/registry.h"

#include "platform/scene/world.h"
#include "platform/ui/animation.h"

namespace qe {

void FieldCodec<TriggerTable>::read(TriggerTable& out, const Json& j, LoadContext& ctx) {
  out.map.clear();
  if (!j.is_object()) ctx.fail("expected an object of triggers {\"trigger\": \"clip\"}, got " + j.dump());
  for (auto& [k, v] : j.items()) {
    if (!v.is_string()) ctx.fail("trigger '" + k + "': expected the name of a clip, got " + v.dump());
    out.map[k] = v.get<std::string>();
  }
}

void Animator::awake() {
  auto* anim = get_component<Animation>();
  if (!anim) {
    // Without an Animation there are no clips to compare with; that is worth a log line only if
    // triggers exist.
    if (!triggers.map.empty()) log("animator on '" + game_object().path() + "': the object has no Animation");
    return;
  }
  // A mismatch is only logged; the entry stays in the table.
  for (auto& [trigger, clip] : triggers.map)
    if (!anim->clips.find(clip))
      log("animator on '" + game_object().path() + "': trigger '" + trigger + "' names no clip ('" + clip +
          "')");
}

bool Animator::set_trigger(std::string_view name) {
  // The map's std::less<> comparator allows a lookup by string_view without building a
  // std::string.
  auto it = triggers.map.find(name);
  if (it == triggers.map.end()) {
    log("animator on '" + game_object().path() + "': no trigger named '" + std::string(name) + "'");
    return false;
  }
  auto* anim = get_component<Animation>();
  if (!anim) {
    log("animator on '" + game_object().path() + "': the object has no Animation");
    return false;
  }
  return anim->play(it->second);
}

void Animator::describe(TypeBuilder<Animator>& t) {
  t.field("triggers", &Animator::triggers);
}

}  // namespace qe
