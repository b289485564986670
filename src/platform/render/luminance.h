#pragma once
// How bright a colour looks: the relative luminance of an sRGB colour (0 black to 1 white) and the contrast
// ratio between two of them (1 to 21), as screen readability is usually measured. A surface is judged by the
// mean luminance of its texture times its tint, which is what the shaders draw before lighting.
#include "platform/core/types.h"
#include "platform/render/image.h"

namespace qe {

float relative_luminance(const Color& c);
float contrast_ratio(float luminance_a, float luminance_b);
// The mean luminance of the texture's pixels times `tint` (a null texture is plain white).
float mean_luminance(const Texture* texture, const Color& tint = Color(1));
// The texture's mean colour (white for no texture).
Color mean_color(const Texture* texture);
// The largest factor k in 0..1 for which `texture` tinted by tint * k has a mean luminance of at most
// `luminance`.
float scale_to_luminance(const Texture* texture, const Color& tint, float luminance);

}  // namespace qe
