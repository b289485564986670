// What a frame draws, worked out the same way with or without GL (these run in null mode).
#include "platform/render/frame_plan.h"

#include <string>
#include <tuple>

#include "platform/render/light.h"
#include "render_test_support.h"

namespace qe {
namespace {

using test::ui_quad;

TEST(FramePlan, GroupsByMeshAndLookAndCountsWhatWouldBeDrawn) {
  test::RenderWorld rw;
  rw.camera();
  auto tex = std::make_shared<Texture>(1, 1, std::vector<uint8_t>{255, 0, 0, 255});
  for (int i = 0; i < 10; ++i)  // colours differ per instance: still one draw
    rw.mesh_object("cube", Vec3(float(i - 5) * 0.5f, 0, 10), Color(float(i) / 10, 0, 0, 1));
  rw.mesh_object("cube", Vec3(-4.5f, 0, 10));  // outside the view, to the left
  for (int i = 0; i < 3; ++i) rw.mesh_object("sphere", Vec3(float(i), 1, 12));
  rw.mesh_object("sphere", Vec3(0, 2, 12))->get_component<MeshRenderer>()->material().main_texture = tex;
  rw.mesh_object("cube", Vec3(0, 0, 8), Color(1), "Unlit");
  rw.mesh_object("cube", Vec3(0, 0, 9))->set_active(false);  // hidden
  rw.mesh_object("cube", Vec3(0, 0, -10));                   // behind the camera
  GameObject* parent = rw.world->create_object("parent");
  rw.mesh_object("cube", Vec3(0, 0, 10))->set_parent(parent);
  parent->set_active(false);  // hidden with its parent
  rw.renderer->ui_draw_list().quads.push_back(ui_quad({0, 0}, {10, 10}, Color(1)));
  rw.world->frame(1.0f / 60.0f);

  const RenderStats s = rw.renderer->stats();
  // Lit cubes, lit white spheres, the textured sphere, the unlit cube, and one UI batch.
  EXPECT_EQ(s.draw_calls, 5);
  EXPECT_EQ(s.instances, 15);
  const int64_t sphere = int64_t(rw.world->assets().find<Mesh>("sphere")->triangle_count());
  EXPECT_EQ(s.triangles, 11 * 12 + 4 * sphere);
  EXPECT_EQ(s.ui_quads, 1);
  EXPECT_EQ(s.frames, 1u);
  EXPECT_TRUE(rw.renderer->ui_draw_list().quads.empty()) << "the renderer clears the UI list once drawn";

  Json state;
  rw.renderer->dump(state);
  EXPECT_EQ(state["render"]["instances"], 15);
  EXPECT_EQ(state["render"]["gl"], false);
}

// Small on screen, a sphere is drawn with fewer triangles: near, far, and a burst piece's size.
TEST(FramePlan, SpheresSmallOnScreenDrawCoarserStandIns) {
  struct Case {
    float depth, scale;
    int64_t triangles;
  };
  // One unit at depth d covers 1.732 * 480 / d pixels of a 960-pixel-high view at 60 degrees.
  for (Case c : {Case{5, 1, 720}, Case{12, 1, 720}, Case{30, 1, 168}, Case{100, 1, 64}, Case{20, 0.4f, 64},
                 Case{8, 0.4f, 168}}) {
    test::RenderWorld rw;
    rw.camera();
    rw.mesh_object("sphere", Vec3(0, 0, c.depth))->transform().set_local_scale(Vec3(c.scale));
    rw.world->frame(1.0f / 60.0f);
    EXPECT_EQ(rw.renderer->stats().triangles, c.triangles) << "at " << c.depth << ", scale " << c.scale;
  }
}

TEST(FramePlan, NoCameraDrawsOnlyTheUi) {
  test::RenderWorld rw;
  rw.mesh_object("cube", Vec3(0, 0, 5));
  rw.renderer->ui_draw_list().quads.push_back(ui_quad({0, 0}, {10, 10}, Color(1)));
  rw.world->frame(1.0f / 60.0f);
  EXPECT_EQ(rw.renderer->stats().instances, 0);
  EXPECT_EQ(rw.renderer->stats().draw_calls, 1);
  EXPECT_FALSE(rw.renderer->screenshot(test::temp_dir() / "null.png"))
      << "null mode has nothing to read back";
}

TEST(FramePlan, TheFirstActiveCameraLeads) {
  test::RenderWorld rw;
  Camera* first = rw.camera(Vec3(0), Color(1, 0, 0, 1));
  rw.camera(Vec3(0), Color(0, 1, 0, 1));
  EXPECT_EQ(Camera::main(), first);
  first->game_object().set_active(false);
  EXPECT_EQ(Camera::main()->clear_color, Color(0, 1, 0, 1));
}

// Opaque draws come lit first, then by texture and mesh (their ids), each draw's instances near to far and,
// at one depth, in the order made: with a few looks and with more than are sorted apart from their items.
TEST(FramePlan, OpaqueDrawsComeByProgramTextureAndMeshEachNearToFar) {
  for (int meshes : {3, 60}) {
    test::RenderWorld rw;
    rw.camera();
    std::vector<std::shared_ptr<Mesh>> shapes;
    for (int i = 0; i < meshes; ++i) shapes.push_back(make_sphere_mesh("s" + std::to_string(i), 6, 4));
    auto tex = std::make_shared<Texture>(1, 1, std::vector<uint8_t>{255, 0, 0, 255});
    for (int i = 0; i < 300; ++i) {
      // Depths repeat (ties keep the order made) and the looks come in no order.
      const float z = 10 + float((i * 37) % 11);
      auto* r = rw.mesh_object("cube", Vec3(float(i % 7) - 3, float(i % 5) - 2, z), Color(1),
                               i % 4 == 0 ? "Unlit" : "Lit")
                    ->get_component<MeshRenderer>();
      r->mesh = shapes[size_t((i * 13) % meshes)];
      if (i % 3 == 0) r->material().main_texture = tex;
      r->tint = Color(float(i) / 1000, 0, 0, 1);  // which one it was
    }
    FramePlan plan;
    plan.build(540, 960, 0, UiDrawList{});
    ASSERT_EQ(plan.instances.size(), 300u) << meshes;
    auto key = [](const MeshBatch& b) {
      return std::tuple(!b.shader->lit, b.texture ? b.texture->id() : 0, b.mesh->id());
    };
    for (size_t b = 0; b < plan.opaque.size(); ++b) {
      if (b > 0) {
        EXPECT_LT(key(plan.opaque[b - 1]), key(plan.opaque[b])) << meshes << " meshes, draw " << b;
      }
      const MeshBatch& m = plan.opaque[b];
      for (uint32_t i = m.first_instance + 1; i < m.first_instance + m.instance_count; ++i) {
        const InstanceData &x = plan.instances[i - 1], &y = plan.instances[i];
        EXPECT_TRUE(x.model[3].z < y.model[3].z || (x.model[3].z == y.model[3].z && x.color.r < y.color.r))
            << meshes << " meshes, instance " << i;
      }
    }
  }
}

TEST(FramePlan, TransparentObjectsComeLastAndFarthestFirst) {
  test::RenderWorld rw;
  rw.camera();
  rw.mesh_object("sphere", Vec3(0, 0, 5), Color(1, 1, 1, 0.5f), "Transparent");
  rw.mesh_object("cube", Vec3(0, 0, 20), Color(1, 1, 1, 0.5f), "UnlitTransparent");
  rw.mesh_object("sphere", Vec3(0, 0, 30), Color(1, 1, 1, 0.5f), "Transparent");
  rw.mesh_object("sphere", Vec3(0, 0, 31), Color(1, 1, 1, 0.5f), "Transparent");
  rw.mesh_object("cube", Vec3(0, 0, 50));
  FramePlan plan;
  plan.build(540, 960, 0, UiDrawList{});
  ASSERT_EQ(plan.opaque.size(), 1u);
  ASSERT_EQ(plan.transparent.size(), 3u);
  // 31 and 30 share a look and are neighbours in depth order: one draw. Then the cube at 20, then 5.
  EXPECT_EQ(plan.transparent[0].instance_count, 2u);
  EXPECT_FLOAT_EQ(plan.instances[plan.transparent[0].first_instance].model[3].z, 31);
  EXPECT_EQ(plan.transparent[1].mesh->name(), "cube");
  EXPECT_FALSE(plan.transparent[1].shader->lit);
  EXPECT_FLOAT_EQ(plan.instances[plan.transparent[2].first_instance].model[3].z, 5);
}

TEST(FramePlan, InstancesCarryColourAndTexturePlacement) {
  test::RenderWorld rw;
  rw.camera();
  auto* r = rw.mesh_object("cube", Vec3(1, 2, 10))->get_component<MeshRenderer>();
  Material& m = r->material();
  m.color = Color(0.1f, 0.2f, 0.3f, 1);
  m.texture_scale = Vec2(2, 3);
  m.texture_offset = Vec2(0.25f, 0.5f);
  r->transform().set_local_scale(Vec3(4, 1, 1));
  FramePlan plan;
  plan.build(540, 960, 0, UiDrawList{});
  ASSERT_EQ(plan.instances.size(), 1u);
  EXPECT_EQ(plan.instances[0].color, m.color);
  EXPECT_EQ(plan.instances[0].uv_transform, Vec4(2, 3, 0.25f, 0.5f));
  EXPECT_EQ(plan.instances[0].model, r->transform().world_matrix());
}

// A quad over the whole view: opaque (a full-screen ad, a menu), it hides the world and the UI drawn before
// it and becomes the clear colour; see-through (a flash, a dimmed background), it is folded into a tint of
// what lies beneath; anything short of that (textured, clipped, smaller, turned) is drawn as it is.
TEST(FramePlan, AQuadOverTheWholeViewHidesOrTintsWhatLiesBeneath) {
  enum Outcome { kHides, kTints, kDrawn };
  struct Case {
    const char* what;
    UiQuad cover;
    Outcome outcome;
  };
  Texture white(1, 1, {255, 255, 255, 255});
  const UiQuad full = ui_quad({0, 0}, {540, 960}, Color(0.2f, 0.1f, 0.3f, 1));
  UiQuad see_through = full, textured = full, clipped = full, turned = full;
  see_through.color.a = 0.25f;
  textured.texture = &white;
  clipped.clip = Vec4(0, 0, 540, 480);
  turned.p1 += Vec2(0, 5);
  std::vector<Case> cases = {{"opaque, full screen", full, kHides},
                             {"larger than the screen", ui_quad({-10, -10}, {560, 980}, Color(1)), kHides},
                             {"see-through", see_through, kTints},
                             {"textured", textured, kDrawn},
                             {"clipped", clipped, kDrawn},
                             {"short of the top", ui_quad({0, 0}, {540, 959}, Color(1)), kDrawn},
                             {"turned", turned, kDrawn}};
  for (const Case& c : cases) {
    test::RenderWorld rw;
    rw.camera(Vec3(0), Color(1, 0.5f, 0, 1));
    rw.mesh_object("cube", Vec3(0, 0, 10));
    UiDrawList ui;
    ui.quads.push_back(ui_quad({10, 10}, {50, 50}, Color(1)));  // beneath
    ui.quads.push_back(c.cover);
    ui.quads.push_back(ui_quad({20, 20}, {50, 50}, Color(1, 0, 0, 1), &white));  // on top
    FramePlan plan;
    plan.build(540, 960, 0, ui);
    EXPECT_EQ(plan.instances.empty(), c.outcome == kHides) << c.what;
    EXPECT_EQ(plan.ui_vertices.size() / 4, c.outcome == kDrawn   ? 3u
                                           : c.outcome == kTints ? 2u
                                                                 : 1u)
        << c.what;
    EXPECT_EQ(plan.ui_batches.back().tint, kNoTint) << c.what << ": the quad on top is drawn as it is";
    const Tint tint = c.outcome == kTints ? Tint(0.05f, 0.025f, 0.075f, 0.75f) : kNoTint;
    auto near = [](Vec4 a, Vec4 b) { return glm::length(a - b) < 1e-5f; };
    EXPECT_TRUE(near(plan.scene.tint, tint)) << c.what;
    if (c.outcome == kTints) {
      EXPECT_TRUE(near(plan.ui_batches.front().tint, tint)) << c.what << ": the quad beneath is tinted";
      EXPECT_TRUE(near(plan.scene.clear_color, Color(0.8f, 0.4f, 0.075f, 1))) << c.what;
    }
    if (c.outcome == kHides) {
      const Color& cc = c.cover.color;
      EXPECT_EQ(plan.scene.clear_color, Color(cc.r, cc.g, cc.b, 1)) << c.what;
    }
  }
}

// A picture quad that samples only one colour of its texture (the middle of a nine-slice panel) is drawn as
// that plain colour; one that can reach a texel of another colour keeps its texture.
TEST(FramePlan, APictureQuadOverOneColourOfItsTextureIsDrawnPlain) {
  // 8 x 8: a grey middle (2..5 both ways) in a red frame.
  std::vector<uint8_t> px(8 * 8 * 4);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool middle = x >= 2 && x <= 5 && y >= 2 && y <= 5;
      const uint8_t c[4] = {uint8_t(middle ? 102 : 255), uint8_t(middle ? 102 : 0), uint8_t(middle ? 102 : 0),
                            255};
      std::copy(c, c + 4, &px[size_t(y * 8 + x) * 4]);
    }
  auto clamped = std::make_shared<Texture>(8, 8, px), repeated = std::make_shared<Texture>(8, 8, px);
  clamped->repeat = false;
  struct Case {
    const char* what;
    const Texture* texture;
    Vec2 uv_lo, uv_hi;
    std::optional<Vec3> plain;  // the texel colour it is drawn with, or none: textured
  };
  const Vec3 grey(0.4f), red(1, 0, 0);
  // Bilinear samples at u reach texels floor(8u - 0.5) and the one after.
  for (const Case& c : {Case{"the middle", clamped.get(), {3 / 8.f, 3 / 8.f}, {5 / 8.f, 5 / 8.f}, grey},
                        Case{"reaching the frame", clamped.get(), {2 / 8.f, 3 / 8.f}, {5 / 8.f, 5 / 8.f}, {}},
                        Case{"the whole texture", clamped.get(), {0, 0}, {1, 1}, {}},
                        Case{"a corner, clamped", clamped.get(), {-1, -1}, {1 / 8.f, 1 / 8.f}, red},
                        Case{"a corner, wrapping round", repeated.get(), {0, 0}, {1 / 8.f, 1 / 8.f}, {}}}) {
    test::RenderWorld rw;
    UiQuad q = ui_quad({0, 0}, {100, 50}, Color(1, 1, 1, 0.5f), c.texture);
    q.uv0 = c.uv_lo;
    q.uv1 = {c.uv_hi.x, c.uv_lo.y};
    q.uv2 = c.uv_hi;
    q.uv3 = {c.uv_lo.x, c.uv_hi.y};
    UiDrawList ui;
    ui.quads = {q, q};  // the second asks again: the same answer
    FramePlan plan;
    plan.build(540, 960, 0, ui);
    ASSERT_EQ(plan.ui_batches.size(), 1u) << c.what;
    EXPECT_EQ(plan.ui_batches[0].texture == nullptr, c.plain.has_value()) << c.what;
    const Color want = c.plain ? Color(*c.plain, 0.5f) : q.color;
    for (const UiVertex& v : plan.ui_vertices) EXPECT_LT(glm::length(v.color - want), 1e-5f) << c.what;
  }
}

// A small see-through quad over one colour of a picture stays a picture, so that it joins the pictures of
// that texture around it; opaque, or as large as a panel's middle, it is drawn plain.
TEST(FramePlan, ASmallSeeThroughQuadOverOneColourStaysAPictureAmongPictures) {
  std::vector<uint8_t> px(8 * 8 * 4, 255);
  px[0] = 0;  // one dark texel in a corner: the middle is flat white
  auto tex = std::make_shared<Texture>(8, 8, px);
  tex->repeat = false;
  struct Case {
    const char* what;
    Vec2 size;
    float alpha;
    size_t batches;
  };
  for (const Case& c : {Case{"small, see-through", {30, 30}, 0.5f, 1}, Case{"small, opaque", {30, 30}, 1, 2},
                        Case{"a panel's size, see-through", {80, 60}, 0.5f, 2}}) {
    UiQuad picture = ui_quad({0, 0}, {20, 20}, Color(1), tex.get()),
           flat = ui_quad({30, 0}, c.size, Color(1, 1, 1, c.alpha), tex.get());
    flat.uv0 = flat.uv3 = Vec2(0.5f);
    flat.uv1 = flat.uv2 = Vec2(0.6f);
    // Over the flat quad: the pictures are one draw only if the flat quad is a picture too.
    const UiQuad after = ui_quad({35, 5}, {20, 20}, Color(1), tex.get());
    test::RenderWorld rw;
    UiDrawList ui;
    ui.quads = {picture, flat, after};
    FramePlan plan;
    plan.build(540, 960, 0, ui);
    EXPECT_EQ(plan.ui_batches.size(), c.batches) << c.what;
    EXPECT_EQ(plan.ui_vertices.size(), 12u) << c.what;
  }
}

// Quads of one look batch; a quad joins an earlier batch of its look when nothing drawn between them shares a
// pixel with it (touching is not sharing), and stays above what it overlaps. A batch that shares no pixel
// with what is drawn after it, up to a later batch of its look, is drawn with that one, its quads first.
TEST(FramePlan, UiQuadsBatchByLookUnlessSomethingBetweenOverlapsThem) {
  test::RenderWorld rw;
  Texture atlas(1, 1, {255, 255, 255, 255});
  UiDrawList ui;
  ui.quads.push_back(ui_quad({0, 0}, {5, 5}, Color(1)));
  ui.quads.push_back(ui_quad({5, 0}, {5, 5}, Color(1, 0, 0, 1)));
  UiQuad glyph = ui_quad({0, 10}, {5, 5}, Color(1), &atlas);
  glyph.alpha_only = true;
  ui.quads.push_back(glyph);
  ui.quads.push_back(glyph);
  UiQuad clipped = glyph;
  clipped.clip = Vec4(0, 0, 100, 100);
  ui.quads.push_back(clipped);
  ui.quads.push_back(ui_quad({0, 0}, {5, 5}, Color(1, 1, 1, 0)));   // invisible: skipped
  ui.quads.push_back(ui_quad({0, 5}, {5, 5}, Color(0, 1, 0, 1)));   // touches the glyphs: joins the first
  ui.quads.push_back(ui_quad({2, 12}, {5, 5}, Color(0, 0, 1, 1)));  // over the glyphs: stays above them
  FramePlan plan;
  plan.build(540, 960, 0, ui);
  // The first batch shares no pixel with the glyphs: it goes with the blue quad, after them.
  ASSERT_EQ(plan.ui_batches.size(), 3u);
  EXPECT_TRUE(plan.ui_batches[0].alpha_only);
  EXPECT_EQ(plan.ui_batches[0].first_quad, 0u);
  EXPECT_EQ(plan.ui_batches[0].quad_count, 2u);
  EXPECT_EQ(plan.ui_batches[1].clip, Vec4(0, 0, 100, 100));
  EXPECT_EQ(plan.ui_batches[2].first_quad, 3u);
  EXPECT_EQ(plan.ui_batches[2].quad_count, 4u);
  EXPECT_EQ(plan.ui_vertices[3 * 4].color, Color(1));
  EXPECT_EQ(plan.ui_vertices[5 * 4].position, Vec2(0, 5)) << "the joining quad comes after its batch's own";
  EXPECT_EQ(plan.ui_vertices[5 * 4].color, Color(0, 1, 0, 1));
  EXPECT_EQ(plan.ui_vertices[6 * 4].color, Color(0, 0, 1, 1)) << "the later batch's own quads come last";
  EXPECT_EQ(plan.ui_vertices.size(), 7u * 4);

  // A glyph over the first quad keeps it before the glyph, and a later quad over the glyph after it.
  ui.quads = {ui_quad({0, 0}, {5, 5}, Color(1)), glyph, ui_quad({0, 0}, {5, 5}, Color(1))};
  ui.quads[1].p0 = {1, 1};
  ui.quads[1].p1 = {6, 1};
  ui.quads[1].p2 = {6, 6};
  ui.quads[1].p3 = {1, 6};
  plan.build(540, 960, 0, ui);
  ASSERT_EQ(plan.ui_batches.size(), 3u);
  EXPECT_TRUE(plan.ui_batches[1].alpha_only);
}

// A large opaque plain quad over the world is a clear of its pixels to its colour (tinted as the quad would
// be) when nothing of the UI before it shares a pixel with it and the rasteriser would draw just the pixels
// whose centres lie inside it; otherwise it is drawn, over the world kept from under it, or over the world.
TEST(FramePlan, AnOpaquePanelAloneIsAClearOfItsPixels) {
  enum Outcome { kFilled, kKeptFromTheWorld, kOverTheWorld };
  struct Case {
    const char* what;
    UiQuad panel;
    bool quad_beneath;  // a small quad drawn before it, on its corner
    Outcome outcome;
  };
  const UiQuad panel = ui_quad({10.4f, 20.6f}, {300.2f, 400.8f}, Color(0.2f, 0.4f, 0.6f, 1));
  UiQuad see_through = panel;
  see_through.color.a = 0.5f;
  for (const Case& c :
       {Case{"alone", panel, false, kFilled}, Case{"over a quad", panel, true, kKeptFromTheWorld},
        Case{"a side on pixel centres", ui_quad({10.5f, 20.6f}, {300, 400}, Color(1)), false,
             kKeptFromTheWorld},
        Case{"small", ui_quad({10.4f, 20.6f}, {40, 40}, Color(1)), false, kOverTheWorld},
        Case{"see-through", see_through, false, kOverTheWorld}}) {
    test::RenderWorld rw;
    rw.camera(Vec3(0), Color(1));
    rw.mesh_object("cube", Vec3(0, 0, 10));
    UiDrawList ui;
    if (c.quad_beneath) ui.quads.push_back(ui_quad({0, 0}, {20, 30}, Color(1)));
    ui.quads.push_back(c.panel);
    ui.quads.push_back(ui_quad({0, 0}, {540, 960}, Color(0, 0, 0, 0.5f)));  // a dimmed screen over all
    FramePlan plan;
    plan.build(540, 960, 0, ui);
    ASSERT_EQ(plan.filled.size(), c.outcome == kFilled ? 1u : 0u) << c.what;
    EXPECT_EQ(plan.hidden.size(), c.outcome == kKeptFromTheWorld ? 1u : 0u) << c.what;
    EXPECT_EQ(plan.ui_vertices.size() / 4, (c.outcome == kFilled ? 0u : 1u) + (c.quad_beneath ? 1u : 0u))
        << c.what;
    if (c.outcome == kFilled) {
      EXPECT_EQ(plan.filled[0].rect, glm::ivec4(10, 21, 301, 400)) << c.what;
      EXPECT_LT(glm::length(plan.filled[0].colour - Color(0.1f, 0.2f, 0.3f, 1)), 1e-5f) << c.what;
    }
  }
}

}  // namespace
}  // namespace qe
