#pragma once
// The game's clips as the synthesiser makes them: float samples at kRate, not yet levelled. sound_assets.cpp
// levels them, removes any offset and turns them into 16-bit PCM.

#include <vector>

namespace quillane::synth {

std::vector<float> menu_music();
std::vector<float> run_music_1();
std::vector<float> run_music_2();

std::vector<float> crash_sound();
std::vector<float> crash_hit_sound();
std::vector<float> jump_sound();
std::vector<float> pickup_sound();
std::vector<float> click_sound();
std::vector<float> purchase_sound();
std::vector<float> no_coins_sound();
std::vector<float> wind_sound();  // loops

}  // namespace quillane::synth
