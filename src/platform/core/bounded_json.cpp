/*
 * Parses JSON under fixed limits: the size is checked before parsing, the rest by a callback while
 * the parser runs, and each kind of failure leaves as a JsonError that starts with the file's
 * name.
 */
#include "platform/core/bounded_json.h"

namespace qe {

nlohmann::json parse_bounded_json(const std::string& text, const std::string& file) {
  using Json = nlohmann::json;
  if (text.size() > kMaxJsonFileBytes) throw JsonError(file + ": the file is larger than a scene may be");
  std::string bound;  // what went past a bound, if anything
  const Json::parser_callback_t limits = [&bound](int depth, Json::parse_event_t event, Json& parsed) {
    if (depth > kMaxJsonDepth) bound = "values are nested deeper than " + std::to_string(kMaxJsonDepth);
    if (event == Json::parse_event_t::value && parsed.is_string() &&
        parsed.get_ref<const std::string&>().size() > kMaxJsonStringBytes)
      bound = "a text is longer than " + std::to_string(kMaxJsonStringBytes) + " bytes";
    if (event == Json::parse_event_t::array_end && parsed.size() > kMaxJsonArrayItems)
      bound = "an array holds more than " + std::to_string(kMaxJsonArrayItems) + " items";
    // Throwing ends the parse at once; returning false would only drop the value and read on.
    if (!bound.empty()) throw JsonError(bound);
    return true;
  };
  try {
    return Json::parse(text, limits, true, /*ignore_comments=*/true);
  } catch (const Json::parse_error& e) {
    throw JsonError(file + ": not valid JSON: " + e.what());
  } catch (const Json::exception& e) {
    // parse_error derives from this class, so its handler must come first. A number too large for
    // a double, such as 1e999, ends up here.
    throw JsonError(file + ": not usable JSON: " + e.what());
  } catch (const JsonError& e) {
    throw JsonError(file + ": " + e.what());
  }
}

}  // namespace qe
