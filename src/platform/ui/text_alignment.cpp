/*
 * Converts text alignments to and from their written form. parse() splits the string into words
 * and gives each to the axis it names, and the field codec reports what parse() refuses through
 * the load context. to_string() writes the vertical word first, in a form parse() reads back.
 */
#include "platform/ui/text_alignment.h"

#include <vector>

namespace qe {

std::optional<TextAlignment> TextAlignment::parse(std::string_view s) {
  std::vector<std::string_view> words;
  size_t start = 0;
  // Runs one past the end, so that the last word is closed like the others.
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == ' ' || s[i] == '-' || s[i] == '_') {
      // Empty pieces are skipped, so "top - left" still gives two words.
      if (i > start) words.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  if (words.empty() || words.size() > 2) return std::nullopt;
  TextAlignment a;
  bool have_h = false, have_v = false;
  int centres = 0;  // "center" names either axis: whichever the other word leaves free
  for (std::string_view w : words) {
    if (w == "left" || w == "right") {
      // A second word for the same axis is refused, as in "left right".
      if (have_h) return std::nullopt;
      a.h = w == "left" ? HAlign::Left : HAlign::Right;
      have_h = true;
    } else if (w == "top" || w == "bottom" || w == "middle") {
      if (have_v) return std::nullopt;
      a.v = w == "top" ? VAlign::Top : w == "bottom" ? VAlign::Bottom : VAlign::Middle;
      have_v = true;
    } else if (w == "center" || w == "centre") {
      // Nothing to store: both axes start centred, so "top center" sets only the vertical one.
      ++centres;
    } else {
      return std::nullopt;
    }
  }
  if (centres > int(!have_h) + int(!have_v)) return std::nullopt;
  return a;
}

std::string TextAlignment::to_string() const {
  // Indexed by the enum values, so both tables must keep the order of VAlign and HAlign.
  static const char* kV[] = {"top", "middle", "bottom"};
  static const char* kH[] = {"left", "center", "right"};
  return std::string(kV[int(v)]) + " " + kH[int(h)];
}

void FieldCodec<TextAlignment>::read(TextAlignment& out, const Json& j, LoadContext& ctx) {
  if (!j.is_string())
    ctx.fail("expected an alignment such as \"middle center\" or \"top left\", got " + j.dump());
  auto a = TextAlignment::parse(j.get<std::string>());
  if (!a)
    ctx.fail("'" + j.get<std::string>() +
             "' is no alignment: use left, center or right and top, middle or bottom, e.g. \"top left\"");
  out = *a;
}

}  // namespace qe
