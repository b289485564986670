#pragma once
// The bounds every JSON file of the game is held to (scenes, templates, settings): the game's own files are
// far inside them; a damaged or hostile file is refused before it can exhaust the stack, the memory or the
// frame.
#include <cstddef>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace qe {

constexpr size_t kMaxJsonFileBytes = 32u << 20;
constexpr int kMaxJsonDepth = 64;  // nesting of objects and arrays
constexpr size_t kMaxJsonStringBytes = 64u << 10;
constexpr size_t kMaxJsonArrayItems = 100000;

// JSON that cannot be used: the message names the file and what is wrong.
class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Parses JSON text within the bounds (size, nesting, text and array lengths, numbers a double can hold;
// comments allowed). Throws JsonError naming `file` and what is wrong.
nlohmann::json parse_bounded_json(const std::string& text, const std::string& file);

}  // namespace qe
