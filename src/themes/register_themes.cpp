#include "game/register.h"
#include "themes/color_manager.h"
#include "themes/color_manager1.h"
#include "themes/surface_colors.h"

namespace quillane {

void register_theme_types(qe::Registry& r) {
  r.add<ColorManager1>("ColorManager1");
  r.add<Color1>("Color1");
  r.add<Color2>("Color2");
  r.add<OPsticlescolor>("OPsticlescolor");
  r.add<ColorManager>("ColorManager");
  r.add<WallColor>("WallColor");
}

}  // namespace quillane
