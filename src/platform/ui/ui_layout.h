#pragma once
// The laid-out UI of one frame: every visible element of every active canvas, in draw order (canvases by sort
// order; in a canvas parents before children, siblings in order), with the map from its own space to window
// pixels, its rect, its alpha and the scissor box it is drawn in.
#include <utility>
#include <vector>

#include "platform/scene/object.h"
#include "platform/ui/ui_geometry.h"

namespace qe {

class World;
class Canvas;

struct UiNode {
  GameObject* object = nullptr;
  int parent = -1;       // index of the parent element's node, -1 for a canvas
  Mat3 to_window{1.0f};  // own space (reference pixels, origin at the pivot) -> window pixels
  UiRect rect;           // in own space
  float alpha = 1;       // the canvas groups' alphas multiplied down the tree
  bool clipped = false;  // drawn inside `clip` only
  Vec4 clip{0};          // x, y, w, h in window pixels
  bool visible() const { return !clipped || (clip.z > 0 && clip.w > 0); }
};

class UiLayout {
 public:
  // Lays out every active canvas for a window of `window` pixels. Scroll lists place their entries on the
  // way.
  void build(World& world, Vec2 window);
  const std::vector<UiNode>& nodes() const { return nodes_; }
  const UiNode* find(const GameObject* o) const;
  int index_of(const GameObject* o) const;
  // Whether window point `p` is on the node's rect (and inside its scissor box).
  bool contains(const UiNode& n, Vec2 p) const;
  // The topmost node under `p` that takes touches (a button, a scroll list, an image that is a raycast
  // target); -1 when there is none.
  int hit(Vec2 p) const;

 private:
  void visit(GameObject* o, int parent);
  void index() const;
  std::vector<UiNode> nodes_;
  std::vector<Canvas*> canvases_;  // kept for its memory
  // Each node's object and index, sorted by object: made when a node is first looked up after a build (most
  // frames look none up), in memory kept from build to build.
  mutable std::vector<std::pair<const GameObject*, int>> index_;
  mutable bool indexed_ = false;
};

}  // namespace qe
