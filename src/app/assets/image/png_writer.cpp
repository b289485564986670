/*
 * Encodes an image as PNG with stb and puts it in place under its final name. write_png checks the
 * image, lets the encoder send its bytes through append into a ".part" file, and renames that file
 * once the data is written and flushed. Failures return through fail, which prints the reason.
 */
#include <cstdio>
#include <fstream>
#include <system_error>

#ifdef QUILLANE_STB_WRITE_INLINE
// No shared stb library on this target: keep a private copy, invisible to other modules.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop
#else
#include <stb/stb_image_write.h>
#endif

#include "image_assets.h"

namespace quillane {
namespace {

void append(void* context, void* data, int size) {
  static_cast<std::ofstream*>(context)->write(static_cast<const char*>(data), size);
}

bool fail(const std::filesystem::path& file, const char* why) {
  std::fprintf(stderr, "quillane: cannot write PNG %s: %s\n", file.string().c_str(), why);
  return false;
}

}  // namespace

bool write_png(const Image& img, const std::filesystem::path& file) {
  if (img.width <= 0 || img.height <= 0) return fail(file, "the image is empty");
  // Widening to size_t before multiplying keeps large dimensions from overflowing int.
  if (img.rgba.size() != size_t(img.width) * size_t(img.height) * 4)
    return fail(file, "the pixel data does not match the image size");

  std::filesystem::path temp = file;
  temp += ".part";
  {
    // The enclosing block closes the stream before the rename below.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return fail(file, "the file cannot be opened");
    const int ok =
        stbi_write_png_to_func(append, &out, img.width, img.height, 4, img.rgba.data(), img.width * 4);
    // Buffered bytes may fail only when they are pushed out, so the flush comes before the state
    // is tested.
    out.flush();
    if (!ok || !out) {
      // Closed first, because some platforms refuse to remove an open file.
      out.close();
      std::error_code ignored;
      std::filesystem::remove(temp, ignored);
      return fail(file, "writing the data failed");
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return fail(file, "the finished file could not be moved into place");
  }
  return true;
}

}  // namespace quillane
