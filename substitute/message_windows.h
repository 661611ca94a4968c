// A window showing a message the user received: its text in one rich-text
// box, with the client's buttons for it, and no formatting controls.
#pragma once

#include <string>
#include <vector>

#include "substitute/client_core.h"

namespace substitute {

class MessageWindows {
 public:
  explicit MessageWindows(ClientCore& core);

  // Opens a received message in front: captioned `title`, showing `text`.
  Hwnd Open(const std::string& title, const std::string& text);

 private:
  ClientCore& core_;
};

}  // namespace substitute
