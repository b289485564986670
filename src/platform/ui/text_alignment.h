#pragma once
// Where text sits in its rect. Scene files write it as one or two words in either order, separated by a
// space,
// '-' or '_': "center", "top left", "middle-right", "bottom center". A single word leaves the other axis
// centred.
#include <optional>
#include <string>
#include <string_view>

#include "platform/scene/field_codec.h"

namespace qe {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct TextAlignment {
  HAlign h = HAlign::Center;
  VAlign v = VAlign::Middle;
  bool operator==(const TextAlignment&) const = default;

  static std::optional<TextAlignment> parse(std::string_view s);
  std::string to_string() const;  // "top left", "middle center", ...
};

template <>
struct FieldCodec<TextAlignment> {
  static constexpr bool kReference = false;
  static void read(TextAlignment& out, const Json& j, LoadContext& ctx);
  static Json write(const TextAlignment& a) { return a.to_string(); }
  static bool is_set(const TextAlignment&) { return true; }
  static void remap(TextAlignment&, const RemapFn&) {}
};

}  // namespace qe
