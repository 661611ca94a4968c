// Preferences: "&Preferences" in the toolbar's "My Settings" popup opens
// "Preferences" with the labels "General", "Mail", "Font" and "Marketing"
// and a row of buttons, the third of which opens the top-level "_AOL_Modal"
// "Mail Preferences": seven "_AOL_Checkbox" and the "_AOL_icon" buttons OK
// (saves the boxes and closes) and Cancel. A box takes BM_SETCHECK as the
// client does: any non-zero wParam sets it. A client may build
// "Preferences" in two goes (preferences_at_first).
#pragma once

#include <map>
#include <string>

#include "substitute/client_core.h"
#include "substitute/menus.h"

namespace substitute {

inline constexpr std::string_view kPreferencesCaption = "Preferences";
inline constexpr std::string_view kMailPreferencesCaption = "Mail Preferences";

class Preferences {
 public:
  Preferences(ClientCore& core, Menus& menus);

  // The mail settings as last saved, one "1" (set) or "0" per box; "" before any save.
  const std::string& saved_mail_settings() const { return saved_; }

 private:
  void Open();
  void Wire(Hwnd prefs);
  void OpenMailPreferences();
  void Save(Hwnd dialog);
  LResult HandleCheckbox(Hwnd box, const Message& message);

  ClientCore& core_;
  std::string saved_;
  Hwnd mail_dialog_ = 0;
  bool mail_dialog_coming_ = false;
  std::map<Hwnd, bool> checked_;
};

}  // namespace substitute
