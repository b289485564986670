/*
 * Converts clips between JSON and the in-memory tracks that are sampled. Reading descends from
 * clip to track to key, checks each level before using it, and reports a bad value through
 * ctx.fail with a text naming the clip, track and key index where they apply. Writing goes the
 * other way and leaves out empty tracks. The reader leaves the tracks it fills non-empty and
 * sorted by time, which Track::sample and last_key both rely on.
 */
#include "platform/ui/animation_clip.h"

#include <algorithm>

namespace qe {

namespace {

// One key: [t, values...] with a count of values the track accepts.
std::vector<float> read_key(const Json& k, const std::string& where, const std::vector<size_t>& counts,
                            const std::string& form, LoadContext& ctx) {
  // The counts include the time, so {2, 4} accepts [0.3, 1] and refuses [0.3, 1, 1]. The callers'
  // make functions index the values unchecked and depend on this test.
  if (!k.is_array() || std::find(counts.begin(), counts.end(), k.size()) == counts.end())
    ctx.fail(where + ": expected " + form + ", got " + k.dump());
  std::vector<float> v;
  for (auto& x : k) {
    if (!x.is_number()) ctx.fail(where + ": expected " + form + ", got " + k.dump());
    v.push_back(x.get<float>());
  }
  // Only the time has a range check; values such as a position or an angle may be negative.
  if (v[0] < 0) ctx.fail(where + ": a key's time cannot be negative");
  return v;
}

// make receives the whole checked row, with the time at index 0 and the values from index 1, and
// returns the track's value type.
template <class V, class Make>
void read_track(Track<V>& track, const Json& keys, const std::string& where,
                const std::vector<size_t>& counts, const std::string& form, LoadContext& ctx, Make make) {
  // An empty array is refused, so a track named in the scene has at least one key; a track that
  // should not animate is left out instead.
  if (!keys.is_array() || keys.empty()) ctx.fail(where + ": expected a non-empty array of keys " + form);
  for (size_t i = 0; i < keys.size(); ++i) {
    auto v = read_key(keys[i], where + " key " + std::to_string(i), counts, form, ctx);
    track.keys.emplace_back(v[0], make(v));
  }
  // Keys may be listed in any order. The stable sort keeps keys of equal time as listed, which
  // allows a jump: with [1, 0] then [1, 5], times up to 1 lead to 0 and times after 1 start from
  // 5.
  std::stable_sort(track.keys.begin(), track.keys.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
}

// out appends the value's numbers after the time, giving each row the layout that read_key
// accepts.
template <class V, class Out>
Json write_track(const Track<V>& t, Out out) {
  Json a = Json::array();
  for (auto& [time, v] : t.keys) {
    Json k = Json::array({time});
    out(k, v);
    a.push_back(k);
  }
  return a;
}

// back() is the latest key only because the tracks are sorted. A position track ending at 0.3 and
// an alpha track ending at 0.5 give 0.5; a clip without tracks gives 0.
float last_key(const AnimationClip& c) {
  float t = 0;
  if (!c.position.empty()) t = std::max(t, c.position.keys.back().first);
  if (!c.scale.empty()) t = std::max(t, c.scale.keys.back().first);
  if (!c.rotation.empty()) t = std::max(t, c.rotation.keys.back().first);
  if (!c.alpha.empty()) t = std::max(t, c.alpha.keys.back().first);
  return t;
}

}  // namespace

void FieldCodec<AnimationClips>::read(AnimationClips& out, const Json& j, LoadContext& ctx) {
  out.clips.clear();
  if (!j.is_object())
    ctx.fail("expected an object of clips {\"name\": {\"length\", \"loop\", \"keys\"}}, got " + j.dump());
  for (auto& [name, cj] : j.items()) {
    const std::string where = "clip '" + name + "'";
    if (!cj.is_object()) ctx.fail(where + ": expected {\"length\", \"loop\", \"keys\"}, got " + cj.dump());
    AnimationClip c;
    bool has_length = false;
    for (auto& [key, v] : cj.items()) {
      if (key == "length") {
        // Zero is allowed, and a length shorter than the last key is taken as given.
        if (!v.is_number() || v.get<float>() < 0)
          ctx.fail(where + ": \"length\" must be a number of seconds >= 0");
        c.length = v.get<float>();
        has_length = true;
      } else if (key == "loop") {
        if (!v.is_boolean()) ctx.fail(where + ": \"loop\" must be true or false");
        c.loop = v.get<bool>();
      } else if (key == "keys") {
        if (!v.is_object()) ctx.fail(where + ": \"keys\" must be an object of tracks");
        for (auto& [track, keys] : v.items()) {
          const std::string tw = where + " track '" + track + "'";
          if (track == "position") {
            read_track(c.position, keys, tw, {3}, "[t, x, y]", ctx, [](auto& k) { return Vec2(k[1], k[2]); });
          } else if (track == "scale") {
            // The row size includes the time, so 2 means one factor for all axes and 4 means one
            // factor per axis.
            read_track(c.scale, keys, tw, {2, 4}, "[t, s] or [t, x, y, z]", ctx,
                       [](auto& k) { return k.size() == 2 ? Vec3(k[1]) : Vec3(k[1], k[2], k[3]); });
          } else if (track == "rotation") {
            read_track(c.rotation, keys, tw, {2}, "[t, degrees]", ctx, [](auto& k) { return k[1]; });
          } else if (track == "alpha") {
            read_track(c.alpha, keys, tw, {2}, "[t, alpha]", ctx, [](auto& k) { return k[1]; });
          } else {
            ctx.fail(tw + ": unknown track (use position, scale, rotation or alpha)");
          }
        }
      } else {
        ctx.fail(where + ": unknown key \"" + key + "\" (use length, loop and keys)");
      }
    }
    // This waits until the whole clip is read, because it needs the sorted tracks. The flag keeps
    // an explicit length of 0 apart from a missing one.
    if (!has_length) c.length = last_key(c);
    out.clips.emplace(name, std::move(c));
  }
}

Json FieldCodec<AnimationClips>::write(const AnimationClips& cs) {
  Json j = Json::object();
  for (auto& [name, c] : cs.clips) {
    Json keys = Json::object();
    if (!c.position.empty())
      keys["position"] =
          write_track(c.position, [](Json& k, const Vec2& v) { k.push_back(v.x), k.push_back(v.y); });
    // Scale is written per axis even if it was read as one factor: [0, 0.5] comes back as [0, 0.5,
    // 0.5, 0.5].
    if (!c.scale.empty())
      keys["scale"] = write_track(
          c.scale, [](Json& k, const Vec3& v) { k.push_back(v.x), k.push_back(v.y), k.push_back(v.z); });
    if (!c.rotation.empty())
      keys["rotation"] = write_track(c.rotation, [](Json& k, float v) { k.push_back(v); });
    if (!c.alpha.empty()) keys["alpha"] = write_track(c.alpha, [](Json& k, float v) { k.push_back(v); });
    // The length is written even when it was derived from the keys, so after saving and loading it
    // is an explicit value.
    j[name] = {{"length", c.length}, {"loop", c.loop}, {"keys", keys}};
  }
  return j;
}

}  // namespace qe
