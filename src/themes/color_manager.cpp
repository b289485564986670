#include "themes/color_manager.h"

#include "platform/scene/registry.h"

#include "platform/scene/world.h"
#include "themes/dress.h"

namespace quillane {

qe::Ref<ColorManager> ColorManager::Instance;

void ColorManager::awake() {
  Instance = this;
}

void ColorManager::start() {
  // The draw ignores how many images are loaded: with 5 in the list, an index of 6 gives a null
  // texture and the log line below.
  position = qe::random().range(0, kWallTextures);
  drawn_ = true;
  qe::log("Color change call");
  if (!drawn_texture())
    qe::log("ColorManager: texture holds no image at " + std::to_string(position) + ": the walls stay plain");
  for (size_t i = 0; i < Wall.size(); ++i) {
    qe::GameObject* w = Wall[i].get();
    renderer = w ? w->get_component<qe::MeshRenderer>() : nullptr;
    if (!renderer) {
      qe::log("ColorManager: Wall[" + std::to_string(i) + "] has no renderer to dress");
      continue;
    }
    dress(*renderer, shader, drawn_texture());
  }
}

std::shared_ptr<qe::Texture> ColorManager::drawn_texture() const {
  // The cast turns a negative index into a huge one, so one comparison guards both ends of the
  // list.
  if (!drawn_ || size_t(position) >= texture.size()) return nullptr;
  return texture[size_t(position)];
}

void WallColor::prepare_ahead() {
  const auto& all = game_object().components();
  for (size_t i = 0; i < all.size(); ++i)
    if (auto* r = dynamic_cast<qe::MeshRenderer*>(all[i].get())) {
      found_ = r;
      found_at_ = i;
      return;
    }
}

// The object's first renderer. Components are only ever added at the end or taken out, so the one found ahead
// is still the first while it stands where it stood. Whether the component standing there is that one is told
// by its own handle, read from the component (which the dressing reads next anyway) rather than looked up in
// the world's table: a stretch's first frame dresses hundreds, each table entry a line of its own.
qe::MeshRenderer* WallColor::renderer() const {
  const auto& all = game_object().components();
  if (found_.is_set() && found_at_ < all.size()) {
    qe::Component* at = all[found_at_].get();
    if (qe::Ref<qe::Component>(at).id() == found_.id()) return static_cast<qe::MeshRenderer*>(at);
  }
  return get_component<qe::MeshRenderer>();
}

void WallColor::start() {
  ColorManager* m = ColorManager::Instance.get();
  if (!m || m->destroyed() || !m->drawn()) return;
  if (auto* r = renderer()) dress(*r, shader, m->drawn_texture());
}

void ColorManager::describe(qe::TypeBuilder<ColorManager>& t) {
  t.field("shader", &ColorManager::shader);
  t.field("texture", &ColorManager::texture);
  t.field("Wall", &ColorManager::Wall).optional();
  t.statics(
      [] {
        ColorManager* m = ColorManager::Instance.get();
        return qe::Json{{"Instance", m != nullptr}, {"position", m ? m->drawn_index() : 0}};
      },
      [] { ColorManager::Instance = {}; });
}

void WallColor::describe(qe::TypeBuilder<WallColor>& t) {
  t.field("shader", &WallColor::shader);
}

}  // namespace quillane
