// The client's "Error" window: after a mail it could not deliver, it lists
// the recipients it did not accept in an "_AOL_View", two heading lines
// first, then one "name - reason" line each, lines separated by CR.
#pragma once

#include <string>
#include <vector>

#include "substitute/client_core.h"

namespace substitute {

inline constexpr std::string_view kErrorCaption = "Error";

class MailErrors {
 public:
  explicit MailErrors(ClientCore& core);

  // The recipients among `recipients` the client cannot reach: "*" always,
  // and those the script names (ignoring spacing and letter case, as screen
  // names are compared).
  std::vector<std::string> Refused(const std::vector<std::string>& recipients) const;
  // Opens an "Error" window in front listing `refused`.
  Hwnd Open(const std::vector<std::string>& refused);

 private:
  ClientCore& core_;
};

}  // namespace substitute
