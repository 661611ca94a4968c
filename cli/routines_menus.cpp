// Menus and toolbar popups: menu-bar commands, popup picks, a member's
// profile, mail preferences, and the parental-controls probe.
#include "aol/toolkit/mail_preferences.h"
#include "aol/toolkit/member_profile.h"
#include "aol/toolkit/menu_commands.h"
#include "aol/toolkit/parental_controls.h"
#include "aol/toolkit/toolbar_popups.h"
#include "cli/routine.h"

namespace cli {

namespace tk = aol::toolkit;

std::vector<Routine> MenuRoutines() {
  return {
      Define("RunMenuByPosition", {{"menuPosition", Kind::kLong}, {"itemPosition", Kind::kLong}},
             tk::RunMenuByPosition),
      Define("RunMenuByCaption", {{"caption", Kind::kString}}, tk::RunMenuByCaption),
      Define("PickToolbarMenuItem", {{"button", Kind::kLong}, {"keys", Kind::kKeys}},
             tk::PickToolbarMenuItem),
      Define("PickIcon3Down4", {}, tk::PickIcon3Down4),
      Define("PickIcon3Down5", {}, tk::PickIcon3Down5),
      Define("PickIcon3UpRight", {}, tk::PickIcon3UpRight),
      Define("PickIcon3Down2", {}, tk::PickIcon3Down2),
      Define("GetMemberProfile", {{"screenName", Kind::kString}}, tk::GetMemberProfile),
      Define("SetMailPreferences", {}, tk::SetMailPreferences),
      Define("CheckParentalControls", {}, tk::CheckParentalControls),
  };
}

}  // namespace cli
