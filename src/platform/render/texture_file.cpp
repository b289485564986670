#include "platform/render/texture_file.h"

#ifdef QE_RENDER_STB_INLINE
// No shared stb library on this target (the browser): private copies of the PNG reader and writer.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop
#else
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
#endif

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include "platform/render/render_log.h"

namespace qe {

std::shared_ptr<Texture> make_missing_texture(const std::string& name) {
  const int n = 8;
  std::vector<uint8_t> px(size_t(n * n * 4));
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const bool magenta = ((x / 4) + (y / 4)) % 2 == 0;
      uint8_t* p = &px[size_t((y * n + x) * 4)];
      p[0] = magenta ? 255 : 0;
      p[1] = 0;
      p[2] = magenta ? 255 : 0;
      p[3] = 255;
    }
  auto t = std::make_shared<Texture>(n, n, std::move(px), name);
  t->linear = false;
  t->mipmaps = false;
  return t;
}

namespace {
// stb's own reason, or a plain one where it gives none (some of its failures leave the reason empty).
std::string failure_reason(const char* fallback) {
  const char* reason = stbi_failure_reason();
  return reason && *reason ? reason : fallback;
}

// Walks the chunks of a PNG before stb sees it: a chunk that claims more bytes than the file holds would make
// stb ask for that much memory before it finds the data missing, and an empty IDAT makes it offset a null
// pointer. Empty when the chunks are sound, else what is wrong.
std::string png_chunk_fault(const uint8_t* bytes, size_t size) {
  size_t at = 8;
  while (at + 12 <= size) {
    const uint32_t length = uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 |
                            uint32_t(bytes[at + 2]) << 8 | uint32_t(bytes[at + 3]);
    const std::string type(reinterpret_cast<const char*>(bytes + at + 4), 4);
    if (length > size - at - 12) return "damaged PNG: chunk '" + type + "' runs past the end of the file";
    if (type == "IDAT" && length == 0) return "damaged PNG: an empty IDAT chunk";
    if (type == "IEND") return {};
    at += 12 + size_t(length);
  }
  return "damaged PNG: the file ends before its IEND chunk";
}
}  // namespace

std::shared_ptr<Texture> decode_png(const uint8_t* bytes, size_t size, const std::string& name,
                                    std::string& why) {
  // Only PNG: the decoders of the other formats stb reads are never reached by a file that is not one (its
  // JPEG decoder reads past a table on a damaged file).
  static constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (size < sizeof kPngSignature || !std::equal(kPngSignature, kPngSignature + 8, bytes)) {
    why = "not a PNG file";
    return nullptr;
  }
  if (size > size_t(std::numeric_limits<int>::max())) {
    why = "the file is too large to be an image";
    return nullptr;
  }
  if (why = png_chunk_fault(bytes, size); !why.empty()) return nullptr;
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(bytes, int(size), &w, &h, &channels)) {
    why = failure_reason("not an image");
    return nullptr;
  }
  if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) {
    why = std::to_string(w) + " x " + std::to_string(h) + " pixels, larger than " +
          std::to_string(kMaxImageSide) + " on a side";
    return nullptr;
  }
  stbi_uc* data = stbi_load_from_memory(bytes, int(size), &w, &h, &channels, 4);
  if (!data || w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) {
    why = failure_reason("damaged image data");
    if (data) stbi_image_free(data);
    return nullptr;
  }
  std::vector<uint8_t> px(data, data + size_t(w) * size_t(h) * 4);
  stbi_image_free(data);
  return std::make_shared<Texture>(w, h, std::move(px), name);
}

std::shared_ptr<Texture> load_png_texture(const std::filesystem::path& path) {
  const std::string name = path.stem().string();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    render_warn("texture '" + path.string() + "': no such file; showing the missing-texture checker");
    return make_missing_texture(name);
  }
  // An 8192 x 8192 image packs well below this; a larger file is not read into memory.
  constexpr uintmax_t kMaxImageFileBytes = 64u << 20;
  if (const uintmax_t size = std::filesystem::file_size(path, ec); ec || size > kMaxImageFileBytes) {
    render_warn("texture '" + path.string() + "': cannot be read as an image (" +
                (ec ? ec.message() : std::to_string(size) + " bytes, too large for an image") +
                "); showing the missing-texture checker");
    return make_missing_texture(name);
  }
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  std::string why;
  std::shared_ptr<Texture> t = decode_png(bytes.data(), bytes.size(), name, why);
  if (!t) {
    render_warn("texture '" + path.string() + "': cannot be read as an image (" + why +
                "); showing the missing-texture checker");
    return make_missing_texture(name);
  }
  return t;
}

bool write_png(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) {
    render_warn("png '" + path.string() + "': no pixels to write");
    return false;
  }
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  if (!stbi_write_png(path.string().c_str(), width, height, 4, rgba.data(), width * 4)) {
    render_warn("png '" + path.string() + "': cannot be written");
    return false;
  }
  return true;
}

}  // namespace qe
