#pragma once
// The game's textures and icons, painted in code: the game ships no image files.
//
// Every image is deterministic (same bytes on every run and platform build, whichever thread
// paints it). All of them take about 120 ms of one core; the start-up shares them out over a few
// threads and leaves the ball pictures for later (images_for_later).

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quillane {

// 8-bit RGBA, straight (not premultiplied) alpha, row 0 is the top row.
// Transparent pixels keep the colour of the shape next to them, so bilinear filtering of an
// icon or a panel never bleeds a dark fringe.
struct Image {
  std::string name;
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes
  // The game reads its mean colour and luminance (a theme's surfaces and the hazard band take their tints
  // from them): the start-up sums its pixels where it paints them.
  bool measured = false;
};

// Every name make_image knows, in a fixed order.
std::vector<std::string> image_names();

// The images no screen shows while the player is on the home screen (the ball pictures of the shop and the
// my-balls screen), with the size each is painted at: the start-up leaves them out, and the game paints them
// when it first leaves the home screen.
struct LaterImage {
  std::string name;
  int width = 0, height = 0;
};
std::vector<LaterImage> images_for_later();

// Every name of image_names() once, in groups of images that share their work (a ball's skin and the shop
// picture painted from it); different groups can be painted on different threads at once.
std::vector<std::vector<std::string>> image_groups();
// Paints the images of one group, in its order, to the same bytes make_image gives for each.
std::vector<Image> make_image_group(const std::vector<std::string>& names);

// Paints the named image. An unknown name logs a message and returns a 2x2 magenta/black
// checker carrying the requested name, so a typo shows on screen instead of crashing.
Image make_image(std::string_view name);

// The game's icon for the desktop menu and the window, painted at size x size pixels (16 and up).
Image make_app_icon(int size);

// Writes img as a PNG file. The bytes go to a temporary file beside it first and replace the
// target only once complete, so a failed write never leaves a truncated PNG. False (with a
// message on stderr) when the image is malformed or the file cannot be written.
bool write_png(const Image& img, const std::filesystem::path& file);

}  // namespace quillane
