// A member's window, opened by a double-click on his entry in a room's
// member list: his name, an "Ignore Member" checkbox, a glyph and two
// buttons. The checkbox answers BM_GETCHECK and flips on a click.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "substitute/client_core.h"

namespace substitute {

class MemberWindows {
 public:
  explicit MemberWindows(ClientCore& core);

  // Opens the member's window in front, as the client does after a
  // double-click (the delay is the caller's).
  Hwnd Open(const std::string& member);
  // The open member windows, front to back.
  std::vector<Hwnd> Windows() const;
  // The state of a member's checkbox, which is the member's and outlives
  // his window: 0 clear, 1 ticked.
  int Checked(const std::string& member) const;

 private:
  int& StateOf(const std::string& member);

  ClientCore& core_;
  std::map<std::string, int> states_;  // by member, in lower case
  std::map<Hwnd, std::string> open_;   // member window -> member
};

}  // namespace substitute
