// Real frames through an offscreen GL context (skipped where none can be made; this machine has one).
#include <tuple>

#include "platform/backend/backend.h"
#include "platform/render/light.h"
#include "platform/render/texture_file.h"
#include "render_test_support.h"

namespace qe {
namespace {

constexpr int kW = 96, kH = 160;

Backend* offscreen() {
  static std::unique_ptr<Backend> backend = [] {
    auto b = make_headless_backend(true);
    BackendConfig c;
    c.width = kW;
    c.height = kH;
    return b->init(c) ? std::move(b) : nullptr;
  }();
  return backend.get();
}

class Screenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!offscreen() || !offscreen()->has_gl()) GTEST_SKIP() << "no offscreen GL context here";
    rw = std::make_unique<test::RenderWorld>(true);
    ASSERT_TRUE(rw->renderer->has_gl());
  }
  void TearDown() override { rw.reset(); }
  // One frame, read back: RGBA with row 0 on top.
  std::vector<uint8_t> frame() {
    offscreen()->poll(rw->world->input());
    rw->world->frame(1.0f / 60.0f);
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(rw->renderer->read_pixels(px, w, h));
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);
    return px;
  }
  // The pixel at x, y counted from the top left of the image.
  static glm::ivec3 at(const std::vector<uint8_t>& px, int x, int y) {
    const uint8_t* p = &px[size_t((y * kW + x) * 4)];
    return {p[0], p[1], p[2]};
  }
  static void expect_near(glm::ivec3 got, glm::ivec3 want, const char* what, int tol = 3) {
    EXPECT_LE(std::abs(got.r - want.r) + std::abs(got.g - want.g) + std::abs(got.b - want.b), tol)
        << what << ": got (" << got.r << ", " << got.g << ", " << got.b << "), want (" << want.r << ", "
        << want.g << ", " << want.b << ")";
  }
  std::unique_ptr<test::RenderWorld> rw;
};

TEST_F(Screenshot, UnlitCubeInFrontOfTheCameraOverTheClearColour) {
  rw->camera(Vec3(0), Color(1.0f, 0.5f, 0.0f, 1));
  rw->mesh_object("cube", Vec3(0, 0, 3), Color(0.2f, 0.6f, 1.0f, 1), "Unlit");
  // A smaller cube to the right: +x must be on the right of the picture.
  rw->mesh_object("cube", Vec3(1.2f, 0, 6), Color(0, 1, 0, 1), "Unlit")
      ->transform()
      .set_local_scale(Vec3(0.5f));
  const auto px = frame();
  expect_near(at(px, kW / 2, kH / 2), {51, 153, 255}, "the cube, mid-screen");
  expect_near(at(px, 2, 2), {255, 128, 0}, "clear colour, top left");
  expect_near(at(px, kW - 3, kH - 3), {255, 128, 0}, "clear colour, bottom right");
  bool green_right = false, green_left = false;
  for (int x = 0; x < kW; ++x) {
    const bool g = at(px, x, kH / 2) == glm::ivec3(0, 255, 0);
    (x > kW / 2 ? green_right : green_left) |= g;
  }
  EXPECT_TRUE(green_right);
  EXPECT_FALSE(green_left);

  const auto file = test::temp_dir() / "cube.png";
  ASSERT_TRUE(rw->renderer->screenshot(file));
  auto png = load_png_texture(file);
  ASSERT_EQ(png->width(), kW);
  EXPECT_EQ(png->rgba()[size_t(((kH / 2) * kW + kW / 2) * 4) + 2],
            px[size_t(((kH / 2) * kW + kW / 2) * 4) + 2]);
}

TEST_F(Screenshot, LitFacesFacingTheSunAreBrighterAndFogReachesItsColour) {
  Camera* cam = rw->camera(Vec3(0), Color(0.6f, 0.8f, 1.0f, 1));
  cam->fog_color = Color(0.6f, 0.8f, 1.0f, 1);
  cam->fog_start = 20;
  cam->fog_end = 40;
  GameObject* sun = rw->world->create_object("Sun");
  sun->transform().set_euler({90, 0, 0});  // straight down
  rw->mesh_object("cube", Vec3(0, -1.5f, 4), Color(1, 1, 1, 1))->transform().set_local_scale(Vec3(3, 1, 1));
  rw->mesh_object("cube", Vec3(0, 0, 100), Color(1, 0, 0, 1))->transform().set_local_scale(Vec3(40));
  sun->add_component<Light>();
  const auto px = frame();
  // The top of the lower box faces the sun, its front does not.
  int top = 0, front = 0;
  for (int y = kH / 2; y < kH; ++y) {
    const int v = at(px, kW / 2, y).r;
    if (v > 0 && y < kH * 3 / 4) top = std::max(top, v);
    if (y > kH * 3 / 4) front = std::max(front, at(px, kW / 2, y).r);
  }
  EXPECT_GT(top, front + 40) << "top " << top << " front " << front;
  expect_near(at(px, kW / 2, kH / 4), {153, 204, 255}, "the far red box, fully fogged", 6);
}

TEST_F(Screenshot, UiIsDrawnOnTopWithItsOriginBottomLeft) {
  rw->camera(Vec3(0), Color(0, 0, 0, 1));
  rw->mesh_object("cube", Vec3(0, 0, 8), Color(1), "Unlit")->transform().set_local_scale(Vec3(10));
  UiQuad red;
  red.p0 = {10, 10};
  red.p1 = {40, 10};
  red.p2 = {40, 30};
  red.p3 = {10, 30};
  red.color = Color(1, 0, 0, 1);
  // A two-row texture: the top row (row 0) is blue, the bottom row green; it must show that way up.
  auto tex = std::make_shared<Texture>(1, 2, std::vector<uint8_t>{0, 0, 255, 255, 0, 255, 0, 255});
  tex->linear = false;
  UiQuad image = red;
  image.texture = tex.get();
  image.color = Color(1);
  for (Vec2* p : {&image.p0, &image.p1, &image.p2, &image.p3}) *p += Vec2(0, 80);
  // Half-covered glyph texels tint the frame with the glyph colour at half strength.
  auto atlas = std::make_shared<Texture>(1, 1, std::vector<uint8_t>{128, 0, 0, 0});
  UiQuad glyph = red;
  glyph.texture = atlas.get();
  glyph.alpha_only = true;
  glyph.color = Color(0, 0, 1, 1);
  for (Vec2* p : {&glyph.p0, &glyph.p1, &glyph.p2, &glyph.p3}) *p += Vec2(50, 0);
  // Clipped to nothing but its left half.
  UiQuad clipped = red;
  clipped.color = Color(0, 1, 0, 1);
  clipped.clip = Vec4(10, 120, 15, 20);
  for (Vec2* p : {&clipped.p0, &clipped.p1, &clipped.p2, &clipped.p3}) *p += Vec2(0, 110);
  rw->renderer->ui_draw_list().quads = {red, image, glyph, clipped};
  const auto px = frame();
  expect_near(at(px, 25, kH - 20), {255, 0, 0}, "red quad over the white cube");
  expect_near(at(px, 5, kH - 20), {255, 255, 255}, "the cube beside it");
  expect_near(at(px, 25, kH - 105), {0, 0, 255}, "texture top row at the top");
  expect_near(at(px, 25, kH - 95), {0, 255, 0}, "texture bottom row at the bottom");
  expect_near(at(px, 75, kH - 20), {127, 127, 255}, "half-covered glyph", 4);
  expect_near(at(px, 15, kH - 130), {0, 255, 0}, "inside the clip");
  expect_near(at(px, 35, kH - 130), {255, 255, 255}, "clipped away");
  EXPECT_TRUE(rw->renderer->ui_draw_list().quads.empty());
}

// See-through quads over the whole view are folded into the colours beneath them: the picture is the one
// blending them over the frame would give, for the clear colour, the world, and the UI drawn before them.
TEST_F(Screenshot, FullScreenSeeThroughQuadsLookAsIfBlendedOverTheFrame) {
  rw->camera(Vec3(0), Color(1.0f, 0.5f, 0.0f, 1));
  rw->mesh_object("cube", Vec3(0, 0, 3), Color(0.2f, 0.6f, 1.0f, 1), "Unlit");
  rw->mesh_object("cube", Vec3(0, 0, 2), Color(1, 1, 1, 0.5f), "UnlitTransparent")
      ->transform()
      .set_local_scale(Vec3(0.2f));
  using test::ui_quad;
  const UiQuad beneath = ui_quad({5, 5}, {20, 20}, Color(1, 0, 0, 1));
  const UiQuad dim = ui_quad({0, 0}, {kW, kH}, Color(0, 0, 0.5f, 0.5f));
  const UiQuad flash = ui_quad({0, 0}, {kW, kH}, Color(1, 1, 1, 0.25f));
  const UiQuad between = ui_quad({5, 40}, {20, 20}, Color(0, 1, 0, 1));
  const UiQuad above = ui_quad({5, 80}, {20, 20}, Color(0, 0, 1, 1));
  rw->renderer->ui_draw_list().quads = {beneath, dim, between, flash, above};
  const auto px = frame();
  // Over the frame: x -> x * 0.5 + (0, 0, 0.25), then x -> x * 0.75 + 0.25.
  auto both = [](glm::vec3 c) {
    const glm::vec3 v = (c * 0.5f + glm::vec3(0, 0, 0.25f)) * 0.75f + glm::vec3(0.25f);
    return glm::ivec3(glm::round(v * 255.0f));
  };
  expect_near(at(px, 2, 2), both({1, 0.5f, 0}), "the clear colour under both");
  expect_near(at(px, kW / 2 - 12, kH / 2), both({0.2f, 0.6f, 1}), "the cube under both");
  expect_near(at(px, kW / 2, kH / 2), both({0.6f, 0.8f, 1}), "the see-through cube over it, under both");
  expect_near(at(px, 15, kH - 15), both({1, 0, 0}), "the UI quad beneath both");
  expect_near(at(px, 15, kH - 50), glm::ivec3(glm::round((glm::vec3(0, 1, 0) * 0.75f + 0.25f) * 255.0f)),
              "the UI quad between them, under the flash only");
  expect_near(at(px, 15, kH - 90), {0, 0, 255}, "the UI quad above both");
}

TEST_F(Screenshot, ASingleValueGlyphPageDrawsItsCoverageAndItsWritesInPlace) {
  rw->camera(Vec3(0), Color(0, 0, 0, 1));
  // Two coverage texels side by side, one byte each, as the glyph cache keeps its pages.
  auto page = std::make_shared<Texture>(2, 1, std::vector<uint8_t>{255, 0}, "page", TexelFormat::r8);
  page->linear = false;
  page->mipmaps = false;
  UiQuad glyph = test::ui_quad({10, 10}, {40, 20}, Color(1, 1, 0, 1), page.get());
  glyph.alpha_only = true;
  rw->renderer->ui_draw_list().quads = {glyph};
  auto px = frame();
  expect_near(at(px, 20, kH - 20), {255, 255, 0}, "the covered texel");
  expect_near(at(px, 40, kH - 20), {0, 0, 0}, "the empty texel");
  // A glyph added in place shows once the page says it changed.
  page->pixels_in_place()[1] = 255;
  page->changed();
  rw->renderer->ui_draw_list().quads = {glyph};
  px = frame();
  expect_near(at(px, 40, kH - 20), {255, 255, 0}, "the texel written in place");
}

// A glyph page that gains a shelf of glyphs sends the driver those rows only: rows written since and named
// show, the others keep what the driver was given, and a change of the whole texture sends it all again.
TEST_F(Screenshot, AGlyphPageUploadsOnlyTheRowsItNames) {
  rw->camera(Vec3(0), Color(0, 0, 0, 1));
  auto page = std::make_shared<Texture>(1, 4, std::vector<uint8_t>{255, 0, 0, 0}, "page", TexelFormat::r8);
  page->linear = false;
  page->mipmaps = false;
  UiQuad glyph = test::ui_quad({10, 10}, {20, 40}, Color(1, 1, 0, 1), page.get());
  glyph.alpha_only = true;
  // Row r of the page, ten pixels a row from the top of the quad, counted from the image's top.
  auto row = [&](const std::vector<uint8_t>& px, int r) { return at(px, 20, kH - 50 + 10 * r + 5); };
  const glm::ivec3 ink{255, 255, 0}, none{0, 0, 0};
  rw->renderer->ui_draw_list().quads = {glyph};
  auto px = frame();
  expect_near(row(px, 0), ink, "row 0 at first");
  expect_near(row(px, 1), none, "row 1 at first");
  // Two shelves named before the next frame: both show (and the row between them, in their span).
  std::vector<uint8_t>& texels = page->pixels_in_place();
  texels[1] = 255;
  page->changed_rows(1, 2);
  texels[3] = 255;
  page->changed_rows(3, 4);
  texels[0] = 0;  // written, never named: the driver keeps the old row
  rw->renderer->ui_draw_list().quads = {glyph};
  px = frame();
  expect_near(row(px, 0), ink, "row 0, not named");
  expect_near(row(px, 1), ink, "row 1, named");
  expect_near(row(px, 2), none, "row 2, between the two");
  expect_near(row(px, 3), ink, "row 3, named");
  page->changed();
  rw->renderer->ui_draw_list().quads = {glyph};
  px = frame();
  expect_near(row(px, 0), none, "row 0 after the whole page changed");
  expect_near(row(px, 3), ink, "row 3 after the whole page changed");
}

// Outlined text is one quad a glyph from a page of two values a texel: the glyph's coverage (red) in its
// colour over the outline's (green) in the outline's, and the frame beneath where neither reaches. A quarter
// of the page each: the glyph over its outline, the outline alone, half the glyph's ink over the outline, and
// nothing.
TEST_F(Screenshot, AnOutlinedGlyphDrawsItsOutlineBeneathItInOneQuad) {
  rw->camera(Vec3(0), Color(0, 0, 0, 1));
  auto page = std::make_shared<Texture>(2, 2, std::vector<uint8_t>{255, 255, 0, 255, 128, 255, 0, 0}, "page",
                                        TexelFormat::rg8);
  page->linear = false;
  page->mipmaps = false;
  // 40 pixels square at (30, 30): each texel 20 pixels square (the page's top row is the quad's).
  UiQuad glyph = test::ui_quad({30, 30}, {40, 40}, Color(1, 1, 0, 1), page.get());
  glyph.alpha_only = true;
  glyph.outline = Color(0, 0, 1, 1);
  rw->renderer->ui_draw_list().quads = {glyph};
  auto px = frame();
  auto pixel = [&](int x, int y) { return at(px, x, kH - 1 - y); };  // window pixels, origin bottom left
  expect_near(pixel(40, 60), {255, 255, 0}, "the glyph over its outline");
  expect_near(pixel(60, 60), {0, 0, 255}, "the outline alone");
  expect_near(pixel(40, 40), {128, 128, 128}, "half the glyph's ink over the outline");
  expect_near(pixel(60, 40), {0, 0, 0}, "neither");
  // A fading label: the outline at half its alpha blends half of it over the frame.
  glyph.outline.a = 0.5f;
  rw->renderer->ui_draw_list().quads = {glyph};
  px = frame();
  expect_near(pixel(60, 60), {0, 0, 128}, "half the outline");
  expect_near(pixel(40, 60), {255, 255, 0}, "the glyph over half the outline");
}

// The world is not shaded under a large opaque UI quad, and shows up to the quad's very edge: its edge pixels
// are the quad's where their centres lie inside it and the world's where they do not.
TEST_F(Screenshot, TheWorldShowsRightUpToALargeOpaqueQuad) {
  rw->camera(Vec3(0), Color(0, 0, 0, 1));
  rw->mesh_object("cube", Vec3(0, 0, 8), Color(1), "Unlit")->transform().set_local_scale(Vec3(10));
  // Edges at 10.4 and 80.6 across, 20.6 and 100.4 up: pixels 10 and 80 across, 21 and 99 up are its own.
  UiQuad panel = test::ui_quad({10.4f, 20.6f}, {70.2f, 79.8f}, Color(1, 0, 0, 1));
  rw->renderer->ui_draw_list().quads = {panel};
  const auto px = frame();
  auto pixel = [&](int x, int y) { return at(px, x, kH - 1 - y); };  // window pixels, origin bottom left
  for (auto [x, y, what] : {std::tuple{10, 50, "its left column"},
                            {80, 50, "its right column"},
                            {40, 21, "its bottom row"},
                            {40, 99, "its top row"}})
    expect_near(pixel(x, y), {255, 0, 0}, what);
  for (auto [x, y, what] : {std::tuple{9, 50, "left of it"},
                            {81, 50, "right of it"},
                            {40, 20, "below it"},
                            {40, 100, "above it"}})
    expect_near(pixel(x, y), {255, 255, 255}, what);
}

TEST_F(Screenshot, ChangedTexturePixelsAreUploadedAgain) {
  rw->camera(Vec3(0), Color(0, 0, 0, 1));
  auto tex = std::make_shared<Texture>(1, 1, std::vector<uint8_t>{255, 0, 0, 255});
  auto* r = rw->mesh_object("quad", Vec3(0, 0, 1), Color(1), "Unlit")->get_component<MeshRenderer>();
  r->material().main_texture = tex;
  expect_near(at(frame(), kW / 2, kH / 2), {255, 0, 0}, "first upload");
  tex->set_pixels(1, 1, {0, 0, 255, 255});
  expect_near(at(frame(), kW / 2, kH / 2), {0, 0, 255}, "after set_pixels");
  *tex = Texture(1, 1, {0, 255, 0, 255});
  expect_near(at(frame(), kW / 2, kH / 2), {0, 255, 0}, "after assigning another texture over it");
}

TEST_F(Screenshot, ACopiedTextureIsDrawnWithItsOwnPixels) {
  rw->camera(Vec3(0), Color(0, 0, 0, 1));
  auto red = std::make_shared<Texture>(1, 1, std::vector<uint8_t>{255, 0, 0, 255});
  auto blue = std::make_shared<Texture>(*red);
  blue->set_pixels(1, 1, {0, 0, 255, 255});
  rw->mesh_object("quad", Vec3(-0.5f, 0, 1), Color(1), "Unlit")
      ->get_component<MeshRenderer>()
      ->material()
      .main_texture = red;
  rw->mesh_object("quad", Vec3(0.5f, 0, 1), Color(1), "Unlit")
      ->get_component<MeshRenderer>()
      ->material()
      .main_texture = blue;
  const auto px = frame();
  expect_near(at(px, kW / 4, kH / 2), {255, 0, 0}, "the original, left");
  expect_near(at(px, kW * 3 / 4, kH / 2), {0, 0, 255}, "the copy, right");
  EXPECT_EQ(rw->renderer->stats().gpu_textures, 2u);
}

TEST_F(Screenshot, ChangedSamplingIsUsedOnTheNextFrame) {
  rw->camera(Vec3(0), Color(0, 0, 0, 1));
  // Left texel red, right texel blue, laid twice across the quad: wrapping and clamping differ.
  const std::vector<uint8_t> pixels{255, 0, 0, 255, 0, 0, 255, 255};
  auto tex = std::make_shared<Texture>(2, 1, pixels);
  tex->linear = false;
  auto* r = rw->mesh_object("quad", Vec3(0, 0, 1), Color(1), "Unlit")->get_component<MeshRenderer>();
  r->material().main_texture = tex;
  r->material().texture_scale = Vec2(2, 1);
  const auto wrapped = frame();
  tex->repeat = false;
  const auto changed = frame();
  auto clamped = std::make_shared<Texture>(2, 1, pixels);
  clamped->linear = false;
  clamped->repeat = false;
  r->material().main_texture = clamped;
  EXPECT_NE(changed, wrapped);
  EXPECT_EQ(changed, frame()) << "as a texture made to clamp from the start";
}

// Objects with a texture and a mesh of their own come and go for a while: each one's GPU copies go with it,
// while those of a texture something still holds stay and keep drawing.
// A texture still held but no longer drawn (a theme of an earlier run, the shop's pictures after the shop)
// gives its GPU copy up after ten seconds of frames, and is uploaded again when it is drawn again.
TEST_F(Screenshot, ATextureLongUndrawnGivesItsGpuCopyUpAndComesBackWhenDrawn) {
  rw->camera(Vec3(0), Color(0, 0, 0, 1));
  auto texture = std::make_shared<Texture>(1, 1, std::vector<uint8_t>{255, 0, 0, 255});
  GameObject* o = rw->mesh_object("quad", Vec3(0, 0, 1), Color(1), "Unlit");
  o->get_component<MeshRenderer>()->material().main_texture = texture;
  frame();
  const size_t drawn = rw->renderer->stats().gpu_textures;
  o->set_active(false);
  for (int i = 0; i < 599; ++i) rw->world->frame(1.0f / 60.0f);
  EXPECT_EQ(rw->renderer->stats().gpu_textures, drawn) << "kept while undrawn for less than ten seconds";
  rw->world->frame(1.0f / 60.0f);
  EXPECT_EQ(rw->renderer->stats().gpu_textures, drawn - 1);
  o->set_active(true);
  expect_near(at(frame(), kW / 2, kH / 2), {255, 0, 0}, "drawn again from its pixels");
  EXPECT_EQ(rw->renderer->stats().gpu_textures, drawn);
}

TEST_F(Screenshot, GpuCopiesGoWithTheirTexturesAndMeshes) {
  rw->camera(Vec3(0), Color(0, 0, 0, 1));
  auto shared = std::make_shared<Texture>(1, 1, std::vector<uint8_t>{0, 255, 0, 255});
  GameObject* keeper = rw->mesh_object("quad", Vec3(-0.5f, 0, 1), Color(1), "Unlit");
  keeper->get_component<MeshRenderer>()->material().main_texture = shared;
  frame();
  const RenderStats before = rw->renderer->stats();
  for (int round = 0; round < 30; ++round) {
    const uint8_t shade = uint8_t(100 + round * 5);
    GameObject* o = rw->mesh_object("quad", Vec3(0.5f, 0, 1), Color(1), "Unlit");
    auto* r = o->get_component<MeshRenderer>();
    r->mesh = std::make_shared<Mesh>(*make_builtin_mesh("quad"));  // a mesh of its own
    r->material().main_texture = std::make_shared<Texture>(1, 1, std::vector<uint8_t>{0, 0, shade, 255});
    GameObject* twin = nullptr;  // now and then one shares the keeper's texture and mesh, and goes with it
    if (round % 3 == 0) {
      twin = rw->mesh_object("quad", Vec3(0.5f, 0.5f, 1), Color(1), "Unlit");
      twin->get_component<MeshRenderer>()->material().main_texture = shared;
    }
    const auto px = frame();
    expect_near(at(px, kW * 3 / 4, kH / 2), {0, 0, shade}, "this round's own texture");
    EXPECT_EQ(rw->renderer->stats().gpu_textures, before.gpu_textures + 1);
    EXPECT_EQ(rw->renderer->stats().gpu_meshes, before.gpu_meshes + 1);
    rw->world->destroy(o);
    if (twin) rw->world->destroy(twin);
    expect_near(at(frame(), kW / 4, kH / 2), {0, 255, 0}, "the texture still held");
    ASSERT_EQ(rw->renderer->stats().gpu_textures, before.gpu_textures) << "round " << round;
    ASSERT_EQ(rw->renderer->stats().gpu_meshes, before.gpu_meshes) << "round " << round;
  }
}

}  // namespace
}  // namespace qe
