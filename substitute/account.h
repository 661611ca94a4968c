// The signed-on user: while someone is signed on, the client keeps a
// welcome window open, captioned "Welcome, " + the screen name + "!".
#pragma once

#include <optional>
#include <string>

#include "substitute/client_core.h"

namespace substitute {

class Account {
 public:
  explicit Account(ClientCore& core);

  // Signs the user on: opens the welcome window, captioned "Welcome, NAME!"
  // or, when given, exactly `caption` (a client that words it otherwise).
  Hwnd SignOn(std::optional<std::string> caption = std::nullopt);
  Hwnd welcome_window() const { return welcome_; }

 private:
  ClientCore& core_;
  Hwnd welcome_ = 0;
};

}  // namespace substitute
