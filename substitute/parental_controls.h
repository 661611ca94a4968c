// Parental controls: the link "bbk://2926:0096.afofwyk.36636663.435203322"
// opens "Parental Controls" (a label and three buttons). A press on its first
// button opens a top-level "_AOL_Modal" whose first "_AOL_Static" holds the
// client's answer ("Set Parental Controls" by default), then an OK button.
// The answer may be filled in a while after the dialog shows, and the
// window may be built in two goes (parental_at_first).
#pragma once

#include "substitute/client_core.h"

namespace substitute {

inline constexpr std::string_view kParentalControlsCaption = "Parental Controls";
inline constexpr std::string_view kParentalControlsLink =
    "bbk://2926:0096.afofwyk.36636663.435203322";

class ParentalControls {
 public:
  explicit ParentalControls(ClientCore& core);

 private:
  void Open();
  void Wire(Hwnd controls);
  void OpenDialog();

  ClientCore& core_;
  Hwnd dialog_ = 0;
  bool dialog_coming_ = false;
};

}  // namespace substitute
