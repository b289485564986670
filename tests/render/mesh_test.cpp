#include <gtest/gtest.h>

#include "platform/render/mesh.h"

namespace qe {
namespace {

class BuiltinMesh : public ::testing::TestWithParam<std::string> {};

TEST_P(BuiltinMesh, IsAWellFormedFlatShadedShape) {
  auto m = make_builtin_mesh(GetParam());
  ASSERT_TRUE(m);
  EXPECT_EQ(m->name(), GetParam());
  const auto& v = m->vertices();
  const auto& idx = m->indices();
  ASSERT_GT(idx.size(), 0u);
  ASSERT_EQ(idx.size() % 3, 0u);
  const bool open = GetParam() == "plane" || GetParam() == "quad";
  Vec3 area_weighted(0), inside(0);
  for (const MeshVertex& x : v) inside += x.position / float(v.size());
  for (const MeshVertex& x : v) {
    EXPECT_NEAR(glm::length(x.normal), 1.0f, 1e-4f);
    for (int k = 0; k < 3; ++k) EXPECT_LE(std::abs(x.position[k]), 0.5f + 1e-5f) << "outside the unit box";
    EXPECT_GE(x.uv.x, -1e-5f);
    EXPECT_LE(x.uv.x, 1 + 1e-5f);
  }
  for (size_t t = 0; t < idx.size(); t += 3) {
    ASSERT_LT(idx[t], v.size());
    ASSERT_LT(idx[t + 1], v.size());
    ASSERT_LT(idx[t + 2], v.size());
    const MeshVertex &a = v[idx[t]], &b = v[idx[t + 1]], &c = v[idx[t + 2]];
    const Vec3 cross = glm::cross(b.position - a.position, c.position - a.position);
    ASSERT_GT(glm::length(cross), 1e-7f) << "degenerate triangle " << t / 3;
    const Vec3 face = glm::normalize(cross);
    // Flat shading: the three corners carry the face's own normal, and the winding agrees with it (the
    // renderer culls by winding).
    for (const MeshVertex* x : {&a, &b, &c})
      EXPECT_GT(glm::dot(face, x->normal), 0.999f) << "triangle " << t / 3;
    if (!open) {
      const Vec3 centre = (a.position + b.position + c.position) / 3.0f;
      EXPECT_GT(glm::dot(centre - inside, face), 0.0f) << "triangle " << t / 3 << " faces inward";
    }
    area_weighted += cross;
  }
  // A closed surface's area-weighted normals cancel out: no missing or doubled face.
  if (!open) {
    EXPECT_LT(glm::length(area_weighted), 1e-4f);
  }
  EXPECT_LE(m->bounding_radius(), 0.8661f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, BuiltinMesh, ::testing::ValuesIn(builtin_mesh_names()));

TEST(Mesh, ShapesHaveTheirPromisedProportions) {
  auto sphere = make_builtin_mesh("sphere");
  // 24 segments x 16 rings: quads between the rings, triangles at the poles.
  EXPECT_EQ(sphere->triangle_count(), size_t(24 * 14 * 2 + 24 * 2));
  EXPECT_NEAR(sphere->bounding_radius(), 0.5f, 1e-5f);
  EXPECT_EQ(make_builtin_mesh("cube")->triangle_count(), 12u);
  EXPECT_EQ(make_builtin_mesh("cube")->vertices().size(), 24u);

  // (Each mesh is held while its vertices are walked.)
  const auto plane = make_builtin_mesh("plane"), quad = make_builtin_mesh("quad"),
             ramp = make_builtin_mesh("ramp");
  for (const MeshVertex& x : plane->vertices()) EXPECT_GT(x.normal.y, 0.9999f);
  for (const MeshVertex& x : quad->vertices()) EXPECT_LT(x.normal.z, -0.9999f);

  // The ramp rises toward +z: its highest points are all at the back.
  for (const MeshVertex& x : ramp->vertices())
    if (x.position.y > 0.49f) {
      EXPECT_NEAR(x.position.z, 0.5f, 1e-5f);
    }

  EXPECT_EQ(make_builtin_mesh("teapot"), nullptr);
}

TEST(Mesh, IdsAreNeverShared) {
  auto a = make_builtin_mesh("cube"), b = make_builtin_mesh("cube");
  EXPECT_NE(a->id(), b->id());
}

}  // namespace
}  // namespace qe
