#pragma once
// The score: one point a second of running, after a two-second wait; the restart; three ways out.
#include "platform/scene/component.h"
#include "platform/ui/text.h"

namespace quillane {

class Scor_Manager : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<Scor_Manager>& t);
  // The current run's score; -1 when the app starts, 0 after each game over.
  static int scoreInt;

  qe::Ref<qe::Text> ScoreText;
  qe::Ref<qe::Text> Hscore;
  bool isscore = false;

  void start() override;
  void update() override;

  void RestartGame();
  void GameExit();
  void BallShoping();
  void Game_Setting();
  void GameRate();
  void MoreGame();

  // Started by name once per visit, in the first frame of the run.
  qe::Routine IncreasScore();
  // A revived run counts on from `score`: the next point comes a second after the run resumes.
  void CarryOn(int score);

 private:
  qe::Routine count_on(float first_wait);
};

}  // namespace quillane
