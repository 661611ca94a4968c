// Member profiles: "&Get a Member's Profile" in the toolbar's "People"
// popup opens "Get a Member's Profile" (a label, the "_AOL_Edit" field for
// the name, then the go and cancel buttons). Go asks for the name's profile:
// "Member Profile" opens with the text in its "_AOL_View", or, for a name
// without a profile, the client's message box says so. A client may build
// "Get a Member's Profile" in two goes (profile_request_at_first).
#pragma once

#include "substitute/client_core.h"
#include "substitute/menus.h"

namespace substitute {

inline constexpr std::string_view kProfileRequestCaption = "Get a Member's Profile";
inline constexpr std::string_view kProfileCaption = "Member Profile";

class Profiles {
 public:
  Profiles(ClientCore& core, Menus& menus);
  // A profile the user is reading, open now: "Member Profile" of `name`.
  Hwnd Show(const std::string& name, const std::string& text);

 private:
  void OpenRequest();
  void WireRequest(Hwnd request);
  void Ask(Hwnd request);
  LResult HandleClosing(Hwnd window, const Message& message, std::string_view caption);

  ClientCore& core_;
};

}  // namespace substitute
