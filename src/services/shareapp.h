#pragma once
// The share button: sends the challenge text with a link to the game's store page through the system's
// share sheet. A further press while a share is under way (until the app has focus again after the sheet)
// is ignored.
#include <string>

#include "platform/scene/component.h"
#include "platform/ui/button.h"

namespace quillane {

class Shareapp : public qe::Component {
 public:
  static void describe(qe::TypeBuilder<Shareapp>& t);
  qe::Ref<qe::Button> shareButton;

  static const char* const kSubject;
  static const char* const kChooserTitle;
  // The challenge, a line break, "Cheers", two line breaks, and the store-page link.
  static std::string body();

  void start() override;
  void on_application_focus(bool focus) override;
  qe::Routine ShareTextInAnroid();

  bool focused() const { return isFocus; }
  bool processing() const { return isProcessing; }

 private:
  void ShareText();
  bool isFocus = false;
  bool isProcessing = false;
};

}  // namespace quillane
