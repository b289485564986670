#pragma once
// A click listener that carries a fixed value: the shop's buy buttons pass their item's index, the profile's
// entries their avatar's index.
#include <functional>
#include <utility>

#include "platform/ui/button.h"

namespace quillane {

struct ButtonExtension {
  template <class T>
  struct Closure {
    std::function<void(T)> OnClick;
    T param;
    void operator()() const { OnClick(param); }
  };

  // Adds one more listener each call; listeners are never removed.
  template <class T>
  static void AddEventListener(qe::Button& button, T param, std::function<void(T)> OnClick) {
    button.add_listener(Closure<T>{std::move(OnClick), std::move(param)});
  }
};

}  // namespace quillane
