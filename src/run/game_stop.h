#pragma once
// The ball's crash: a "Finish" contact bursts the ball into a cube of spheres thrown apart by an explosion,
// and 0.3 s later the game-over step keeps the best score and shows the panel. Also counts the diamonds
// picked up and carries the continue panel's buttons.
#include <memory>
#include <vector>

#include "game/primitives.h"
#include "platform/audio/audio_source.h"
#include "platform/render/material.h"
#include "platform/scene/component.h"
#include "platform/ui/animation.h"
#include "platform/ui/text.h"

namespace quillane {

class Game_Stop : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<Game_Stop>& t);
  static qe::Ref<Game_Stop> Instance;
  static int d;

  float cubeSize = 0.4f;
  int cubesInRow = 5;
  std::shared_ptr<qe::Material> SphereMaterial;
  float cubesPivotDistance = 0;
  qe::Vec3 cubesPivot{0};
  float explosionForce = 50;
  float explosionRadius = 4;
  float explosionUpward = 0.4f;
  qe::ObjectRef Ball;
  qe::Vec3 BallPosition{0};
  qe::Ref<qe::Animation> RestartAnimation;
  qe::Ref<qe::Animation> Continue;
  qe::Ref<qe::Animation> RestartHideAnimation;
  qe::ObjectRef GameUI;
  qe::ObjectRef ContinueGame;
  qe::ObjectRef ReAlive;
  qe::ObjectRef Loading;
  qe::Ref<qe::Text> hscor;
  qe::Ref<qe::Text> daimond;
  qe::Ref<qe::AudioSource> Coin_Sound;

  void awake() override;
  void start() override;
  void on_collision_enter(const qe::Collision& c) override;
  void on_trigger_enter(qe::Collider& other) override;

  void explode();
  void Decection();
  // The continue panel's buttons.
  void ReAliveBall();
  void ReAliveClose();
  void CallRealiveAds();
  void CallMoreDaimondAds();
  void adsLoading();
  void Show();

  // What the last crash left behind, for a revive.
  struct Crash {
    bool happened = false;
    qe::Vec3 ball{0};  // where the ball burst
    int distance = 0;  // the obstacle-row counters before the crash reset them
    int small_cube = 0;
    int score = 0;              // the score at game over
    float music[2] = {-1, -1};  // seconds into the two run musics (-1: not playing)
  };
  const Crash& crash() const { return crash_; }
  // The burst ball comes back whole at `position`, at rest: the spheres go and the obstacle rows count on
  // from where they were.
  void ReAliveAt(const qe::Vec3& position);
  // The height the ball rolls at.
  float rest_height() const { return rest_y_; }

 private:
  // Where a piece goes and the pixel of the ball's skin it wears, worked out for the whole burst before the
  // pieces are brought in, so that the skin's pixels are fetched together.
  struct PieceLook {
    qe::Vec3 position;
    const uint8_t* pixel;
  };
  LooseSphere createPiece(const PieceLook& look);
  void note_crash();

  std::vector<qe::ObjectRef> pieces_;
  std::vector<PieceLook> looks_;
  Crash crash_;
  float rest_y_ = 0.5f;
  const qe::Texture* skin() const;  // what the ball wears now
};

// A time-freeze trigger: the ball entering it stops all scaled time.
class Restart : public qe::Component {
 public:
  void on_trigger_enter(qe::Collider& other) override;
};

}  // namespace quillane
