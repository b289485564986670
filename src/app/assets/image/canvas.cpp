#include "canvas.h"

#include <cmath>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace quillane::imggen {

namespace {

// An 8x8 ordered dither: the thresholds are spread evenly, so no pattern shows at this size.
constexpr uint8_t kBayer[8][8] = {{0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
                                  {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
                                  {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
                                  {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};

}  // namespace

Image to_image(const Canvas& c, std::string name) {
  Image img;
  img.name = std::move(name);
  img.width = c.width;
  img.height = c.height;
  img.rgba.resize(c.size() * 4);
  for (int y = 0; y < c.height; ++y) {
    // Less than half a step either way, so exact values (0, 1, pure white) stay exact.
    float dither[8];
    for (int i = 0; i < 8; ++i) dither[i] = (float(kBayer[y & 7][i]) + 0.5f) / 64.f * 0.9f + 0.05f;
    const float* in = &c.row(y)->x;
    uint8_t* out = img.rgba.data() + size_t(y) * size_t(c.width) * 4;
    int x = 0;
#ifdef __SSE2__
    // This conversion touches every pixel of every image, so it gets four pixels at a time.
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.f), scale = _mm_set1_ps(255.f);
    for (; x + 4 <= c.width; x += 4, in += 16, out += 16) {
      __m128i q[4];
      for (int k = 0; k < 4; ++k) {
        const __m128 v = _mm_min_ps(_mm_max_ps(_mm_loadu_ps(in + 4 * k), zero), one);
        q[k] = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(v, scale), _mm_set1_ps(dither[(x + k) & 7])));
      }
      const __m128i lo = _mm_packs_epi32(q[0], q[1]), hi = _mm_packs_epi32(q[2], q[3]);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < c.width; ++x, in += 4, out += 4)
      for (int k = 0; k < 4; ++k)
        out[k] = uint8_t(int(std::min(std::max(in[k], 0.f), 1.f) * 255.f + dither[x & 7]));
  }
  return img;
}

}  // namespace quillane::imggen
