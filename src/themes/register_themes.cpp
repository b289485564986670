#include "game/register.h"
#include "themes/color_manager.h"
#include "themes/color_manager1.h"
#include "themes/surface_colors.h"

namespace quillane {

void register_theme_types(qe::Registry& r) {
  r.add<ColorManager1>("ColorManager1", [](qe::TypeBuilder<ColorManager1>& t) {
    t.field("texture", &ColorManager1::texture);
    t.field("texture1", &ColorManager1::texture1);
    t.field("number", &ColorManager1::number);
    t.field("shader", &ColorManager1::shader);
    t.field("selectedImage", &ColorManager1::selectedImage).optional();
    t.field("selectedImage1", &ColorManager1::selectedImage1).optional();
    t.statics(
        [] {
          ColorManager1* m = ColorManager1::Instance.get();
          return qe::Json{
              {"Instance", m != nullptr}, {"number", m ? m->number : 0}, {"theme", m ? m->theme() : 0}};
        },
        [] { ColorManager1::Instance = {}; });
  });
  r.add<Color1>("Color1", [](qe::TypeBuilder<Color1>& t) { t.field("shader", &Color1::shader); });
  r.add<Color2>("Color2", [](qe::TypeBuilder<Color2>& t) { t.field("shader", &Color2::shader); });
  r.add<OPsticlescolor>("OPsticlescolor", [](qe::TypeBuilder<OPsticlescolor>& t) {
    t.field("shader", &OPsticlescolor::shader);
  });
  r.add<ColorManager>("ColorManager", [](qe::TypeBuilder<ColorManager>& t) {
    t.field("shader", &ColorManager::shader);
    t.field("texture", &ColorManager::texture);
    t.field("Wall", &ColorManager::Wall).optional();
    t.statics(
        [] {
          ColorManager* m = ColorManager::Instance.get();
          return qe::Json{{"Instance", m != nullptr}, {"position", m ? m->drawn_index() : 0}};
        },
        [] { ColorManager::Instance = {}; });
  });
  r.add<WallColor>("WallColor", [](qe::TypeBuilder<WallColor>& t) { t.field("shader", &WallColor::shader); });
}

}  // namespace quillane
