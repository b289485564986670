#pragma once
// Textures from PNG files, and PNG files from pixels (screenshots).
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/render/image.h"

namespace qe {

// Loads a PNG as an RGBA texture named after the file. A missing or broken
// file gives a message naming the file and the reason, and a magenta and black checker texture, so the
// mistake shows on screen and nothing stops.
std::shared_ptr<Texture> load_png_texture(const std::filesystem::path& path);
// Decodes PNG bytes into an RGBA texture. Null, with `why` saying what is wrong, for bytes that are not a
// PNG, or an image wider or taller than kMaxImageSide (no GPU the game runs on draws a larger texture, and
// a damaged header must not make the game ask for gigabytes).
std::shared_ptr<Texture> decode_png(const uint8_t* bytes, size_t size, const std::string& name,
                                    std::string& why);
inline constexpr int kMaxImageSide = 8192;
// The texture shown for a missing image.
std::shared_ptr<Texture> make_missing_texture(const std::string& name = "missing");
// Writes RGBA pixels (row 0 on top) as a PNG. False, with a message, when the file cannot be written.
bool write_png(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace qe
