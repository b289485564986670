#pragma once
// The shop asks the ad controller for rewarded videos by operation name, so that the shop works the same
// whether or not an ad controller lives in this app run.
#include <string_view>

namespace quillane {

// Runs `op` of the live ad controller ("Admob"); false when there is none or it lacks the operation.
bool call_ad_controller(std::string_view op);

}  // namespace quillane
