#pragma once
// One frame's drawing worked out on the CPU: what the camera sees, grouped into instanced batches, the trail
// ribbons and the UI batches. Built the same way with or without GL, so null mode counts exactly what a real
// frame would draw.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/types.h"
#include "platform/render/flat_regions.h"
#include "platform/render/mesh.h"
#include "platform/render/render_stats.h"
#include "platform/render/shader.h"
#include "platform/render/ui_draw_list.h"

namespace qe {

class MeshRenderer;

// Per-instance vertex data (the layout the GL side feeds to the shaders).
struct InstanceData {
  Mat4 model;
  Color color;
  Vec4 uv_transform;  // scale x, scale y, offset x, offset y
};

struct MeshBatch {
  const Mesh* mesh;
  const Shader* shader;
  const Texture* texture;  // null: white
  uint32_t first_instance;
  uint32_t instance_count;
};

struct TrailVertex {
  Vec3 position;
  Color color;
};

struct UiVertex {
  Vec2 position;
  Vec2 uv;
  Color color;
  Color outline{0};  // outlined text only (see UiQuad)
};

// The see-through full-screen quads above a thing (a flash, a dimmed background), folded into one step that
// the shaders apply to its colour: rgb * tint.a + tint.rgb. Blending is linear, so tinting each colour before
// it blends gives the picture that blending the quads over the finished frame would.
using Tint = Vec4;
constexpr Tint kNoTint{0, 0, 0, 1};

struct UiBatch {
  const Texture* texture;  // null: white
  Vec4 clip;               // w == 0: none
  bool alpha_only;
  uint32_t first_quad;
  uint32_t quad_count;
  Tint tint = kNoTint;
  // Plain colour with an alpha of one: drawn without blending, which gives the same pixels without reading
  // the frame beneath.
  bool opaque = false;
  bool outlined = false;  // glyphs with their outline (alpha_only too)
};

// The pixels' bounds of a UI quad (window pixels, origin bottom left).
struct UiBox {
  Vec2 lo, hi;
};

struct SceneParams {
  bool has_camera = false;
  Mat4 view_proj{1};
  Vec3 camera_position{0};
  Color clear_color{0.05f, 0.05f, 0.07f, 1};
  Color fog_color{0};
  float fog_start = 1e9f, fog_end = 2e9f;
  Vec3 light_direction{0, -1, 0};  // the way the light travels
  Vec3 light_color{0};
  Vec3 ambient{1};
  Tint tint = kNoTint;  // over the whole world (the clear colour already has it)
};

class FramePlan {
 public:
  // Walks the live cameras, lights, mesh renderers and trails, and the UI list, for a viewport of width x
  // height pixels at game time `now`.
  void build(int width, int height, double now, const UiDrawList& ui);
  // The last quad of `ui` that covers the whole view opaquely (what lies beneath it is not drawn); SIZE_MAX
  // for none.
  static size_t last_covering_quad(const UiDrawList& ui, int width, int height);

  SceneParams scene;
  std::vector<InstanceData> instances;
  std::vector<MeshBatch> opaque, transparent;
  std::vector<TrailVertex> trail_vertices;  // triangle list: the trails, then the particles
  int trail_count = 0;
  std::vector<UiVertex> ui_vertices;  // four per quad
  std::vector<UiBatch> ui_batches;
  // Whole pixels (x, y, w, h, origin bottom left) that an opaque UI quad will cover: nothing of the world is
  // seen there, so the world is not shaded there (a panel over half the screen, a banner).
  std::vector<glm::ivec4> hidden;
  // Opaque plain UI quads drawn as a clear of their pixels (x, y, w, h as above) to their colour, with the
  // depth of `hidden`, before the world: nothing of the UI was drawn there before them, and the rasteriser
  // would have drawn exactly those pixels. They are not among the UI batches.
  struct Fill {
    glm::ivec4 rect;
    Color colour;
  };
  std::vector<Fill> filled;
  int width = 0, height = 0;

  void count(RenderStats& s) const;

 private:
  struct Item {
    const Shader* shader;
    const Texture* texture;
    const Mesh* mesh;
    float depth;
    uint32_t scratch;  // index into scratch_
    // The sort's keys, kept here so that sorting a thousand items reads no other memory.
    bool unlit;
    uint64_t mesh_id;
    uint64_t texture_id;  // 0: none. Ids, not addresses: the same frame sorts the same way in every run.
    uint32_t look;        // opaque: into looks_
  };
  // What an opaque item is drawn with (the sort's keys before depth), and where its items go.
  struct Look {
    bool unlit;
    uint64_t texture_id, mesh_id;
    uint32_t count = 0, first = 0;
    bool operator==(const Look& o) const {
      return unlit == o.unlit && texture_id == o.texture_id && mesh_id == o.mesh_id;
    }
  };
  void collect_meshes();
  void emit_batches(std::vector<Item>& items, std::vector<MeshBatch>& out);
  void build_trails(double now);
  void build_particles();
  void build_ui(const UiDrawList& ui, size_t first);
  // The batch a quad of this look joins, or UINT32_MAX for a new one.
  uint32_t batch_for(const UiBox& box, const Texture* texture, const UiQuad& q, const Tint& tint, bool opaque,
                     bool outlined);
  // tints_[i]: the tint over UI quad i, from the overlays drawn after it; returns the one over everything.
  Tint find_overlays(const UiDrawList& ui, size_t first);

  Vec4 frustum_[6];
  Vec3 camera_forward_{0, 0, 1};
  float pixels_per_unit_ = 1;             // on screen, one unit at a depth of one unit
  std::vector<MeshRenderer*> renderers_;  // this frame's, in the order they are walked
  std::vector<Item> opaque_items_, transparent_items_, sorted_items_;
  std::vector<Look> looks_;
  std::vector<uint32_t> look_order_;
  std::vector<InstanceData> scratch_;
  FlatRegions flat_regions_;
  std::vector<Tint> tints_;
  std::vector<bool> overlay_;  // the UI quads folded into a tint, not drawn
  // The UI's quads as the frame's batches take them in, before their vertices are laid out batch by batch.
  struct StagedQuad {
    UiBox box;
    std::array<UiVertex, 4> corners;
  };
  struct UiBatchQuads {
    UiBox bounds;                 // of all its quads
    std::vector<uint32_t> quads;  // into staged_
  };
  // Moves the quads of a batch into a later batch of its look where nothing drawn between shares a pixel
  // with them.
  void join_later_batches();
  bool batches_overlap(const UiBatchQuads& a, const UiBatchQuads& b) const;
  std::vector<StagedQuad> staged_;
  std::vector<UiBatchQuads> batch_quads_;  // one a batch (kept, with their capacity, between frames)
};

}  // namespace qe
