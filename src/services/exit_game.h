#pragma once
// The back key and the exit dialog. On every screen but home the back key leads home at once; on home it
// does nothing (the start panel's exit button leads to the dialog). A screen whose `exitPanel` is set shows
// that dialog from its first frame on; its "yes" quits and its "no" goes home.
#include "platform/scene/component.h"

namespace quillane {

class Exit_Game : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<Exit_Game>& t);

  void update() override;
  // 1 quits the game; any other choice hides the dialog and goes home.
  void OnUserClickYesNo(int Choice);

 private:
  qe::ObjectRef exitPanel;
};

// A button of the exit dialog: a click passes its `Choice` to the dialog's `OnUserClickYesNo`.
class ExitChoice : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<ExitChoice>& t);
  qe::Ref<Exit_Game> dialog;
  int Choice = 0;

  void start() override;
};

}  // namespace quillane
