#pragma once
// The search for a way down the course: the road is cut into lines across it, and the ball moves from line to
// line, frame by frame, within a thumb's reach and never through something deadly. A line is closed at a
// frame when the ball there would touch something deadly, at the height the ball has then: on the road, or
// in the air after a pad (every pad the way crosses throws the ball, and the way flies as the physics will
// fly it).
//
// Each line of each frame is valued by the longest the ball lives from it, then by the diamonds it gathers
// and the room it keeps; the best of a line's moves is a sliding maximum over its reach, so the search costs
// the lines times the frames times the flights in progress.
#include <cstdint>
#include <vector>

#include "app/bot/course.h"
#include "app/bot/flight.h"

namespace quillane::bot {

struct RouteRules {
  float lane = 0.2f;          // width of a line, units
  float reach = 2.2f;         // the furthest the ball moves across in one frame, units
  float margin = 0.05f;       // room kept from deadly boxes, always
  float room = 0.3f;          // further room kept where the way allows it
  float doubt = 0.25f;        // lines this close to a pad's edge are avoided: the throw may or may not come
  bool diamonds = true;       // value the diamonds on the way
  bool through_ball = false;  // lay the lines through the ball's own x (lane = the steering's pixel step)
};

struct RouteStart {
  float x = 0;
  Flight flight;  // the ball's flight now (resting on the road when not airborne)
};

struct Route {
  float x = 0;           // where to be next frame
  bool through = false;  // the ball lives to the end of the course
  int frames_alive = 0;  // on the best way, when it is not through
};

class Router {
 public:
  Route plan(const Course& c, const RouteStart& start, const RouteRules& rules, const FlightModel& model);

 private:
  struct Mode {
    int kick;                        // frame of the pad's throw; the start's own flight is frame 0
    const std::vector<Span>* spans;  // heights from the throw's frame on
    int length() const { return int(spans->size()); }
  };
  struct Row {
    std::vector<float> value;
    std::vector<uint8_t> closed, tight;
  };
  void close(const Course::Frame& f, Span y, Row& row) const;
  void pads_of(const Course::Frame& f, std::vector<uint8_t>& on, std::vector<uint8_t>& doubtful) const;
  void step(const Course& c, int k, Span y, const Row& next, bool last, Row& out);
  float lane_x(int l) const;

  RouteRules rules_;
  int lanes_ = 0, reach_ = 0, frames_ = 0;
  float x0_ = 0;  // x of the first line
  std::vector<Span> thrown_, own_;
  std::vector<Mode> modes_;
  std::vector<Row> now_, next_;  // a row per mode (ground first), this frame and the next
  Row ground_next_;              // the next frame as a rolling ball meets it: pads throw it
  std::vector<std::vector<uint8_t>> on_pad_, doubtful_;  // frame by frame
  std::vector<float> xs_, base_;                         // each line's x, and its value before anything else
  std::vector<int> stretch_, window_;
};

}  // namespace quillane::bot
