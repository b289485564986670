/*
 * Adds the theme's component types to the registry it is given, each under a string equal to its
 * class name; a class renamed in code keeps its old registered name until the string changes too.
 */
#include "game/register.h"
#include "themes/color_manager.h"
#include "themes/color_manager1.h"
#include "themes/decorations.h"
#include "themes/surface_colors.h"

namespace quillane {

void register_theme_types(qe::Registry& r) {
  r.add<ColorManager1>("ColorManager1");
  r.add<Color1>("Color1");
  r.add<Color2>("Color2");
  r.add<OPsticlescolor>("OPsticlescolor");
  r.add<HazardBand>("HazardBand");
  r.add<ThemeGround>("ThemeGround");
  r.add<ColorManager>("ColorManager");
  r.add<WallColor>("WallColor");
  r.add<Color_Change>("Color_Change");
  r.add<Rotete_Ball>("Rotete_Ball");
  r.add<Trail_Renderer>("Trail_Renderer");
  r.add<AnimationScript>("AnimationScript");
}

}  // namespace quillane
