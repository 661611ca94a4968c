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
using aol::WaitLimits;

namespace {

// Every pick from a toolbar popup waits twice.
std::vector<Wait> PopupWaits() {
  return {{"the popup menu to show after the button's click", &WaitLimits::popup_appears},
          {"the popup to close after the keys, before the cursor is put back",
           &WaitLimits::popup_closes}};
}

std::vector<Wait> Then(std::vector<Wait> first, const std::vector<Wait>& more) {
  first.insert(first.end(), more.begin(), more.end());
  return first;
}

}  // namespace

std::vector<Routine> MenuRoutines() {
  const auto pick = [](std::string_view keys_said) {
    return About{Area::kMenus, keys_said,
                 "Clicks toolbar button 3 and walks the popup menu it opens with the keys "
                 "named above, then Enter; the client acts on the entry in its own time. The "
                 "mouse cursor is moved out of the way meanwhile and put back afterwards.",
                 PopupWaits(), "Returns at once, the cursor untouched."};
  };
  return {
      Define("RunMenuByPosition",
             {{"menuPosition", Kind::kLong, "the menu on the client's menu bar, from 0"},
              {"itemPosition", Kind::kLong, "the entry of that menu, from 0"}},
             tk::RunMenuByPosition,
             {Area::kMenus,
              "runs a command of the client's menu bar by position",
              "Sends the client's frame the command of that entry, as if it had been picked. "
              "Positions are not checked: one that does not exist sends the command -1.",
              {},
              "Does nothing."}),
      Define("RunMenuByCaption",
             {{"caption", Kind::kString, "part of the entry's caption, letter case aside"}},
             tk::RunMenuByCaption,
             {Area::kMenus,
              "runs a command of the client's menu bar by caption",
              "Runs the first entry, menus left to right and entries top to bottom, whose "
              "caption holds the text, ignoring letter case. The caption is read as the client "
              "gives it, \"&\" markers and shortcut text included. No match sends nothing.",
              {},
              "Does nothing."}),
      Define("PickToolbarMenuItem",
             {{"button", Kind::kLong, "the toolbar button, from 1"},
              {"keys", Kind::kKeys, "the keys that walk the popup, e.g. Down,Down,Enter"}},
             tk::PickToolbarMenuItem,
             {Area::kMenus, "picks from a toolbar button's popup menu with keys",
              "Clicks the toolbar button and, once its popup menu shows, presses the keys in it. "
              "The mouse cursor is moved to the screen's corner meanwhile and put back after the "
              "popup has closed. Nothing waits for the client to act on the entry. Only a popup "
              "of the client's that showed after the click gets the keys; no such popup in time "
              "presses no key.",
              PopupWaits(), "Returns at once, the cursor untouched."}),
      Define("PickIcon3Down4", {}, tk::PickIcon3Down4, pick("toolbar button 3: Down 4 times")),
      Define("PickIcon3Down5", {}, tk::PickIcon3Down5, pick("toolbar button 3: Down 5 times")),
      Define("PickIcon3UpRight", {}, tk::PickIcon3UpRight, pick("toolbar button 3: Up, Right")),
      Define("PickIcon3Down2", {}, tk::PickIcon3Down2, pick("toolbar button 3: Down twice")),
      Define("GetMemberProfile", {{"screenName", Kind::kString, "the member"}},
             tk::GetMemberProfile,
             {Area::kAccount, "a member's profile",
              "Opens \"Get a Member's Profile\" from toolbar button 10's popup, asks for the "
              "screen name and gives the text of the \"Member Profile\" that comes, or \"< No "
              "Profile >\" when the client answers with its message box. Every window it opened "
              "is closed, and only those: a profile or box the user had open stays. Empty when "
              "the client shows neither in time.",
              Then(PopupWaits(),
                   {{"the \"Get a Member's Profile\" window", &WaitLimits::window_appears},
                    {"the profile, or the client's message box", &WaitLimits::client_answers}}),
              "Gives an empty text at once."}),
      Define("SetMailPreferences", {}, tk::SetMailPreferences,
             {Area::kMail, "sets three of the client's mail options",
              "Opens \"Preferences\" from toolbar button 6's popup, presses its mail button "
              "until \"Mail Preferences\" opens, clears the first and sixth checkboxes, ticks "
              "the second, saves and closes \"Preferences\".",
              Then(PopupWaits(), {{"the \"Preferences\" window with its four labels",
                                   &WaitLimits::window_appears},
                                  {"\"Mail Preferences\", pressing the mail button every 0.6 s",
                                   &WaitLimits::window_appears}}),
              "Returns at once."}),
      Define("CheckParentalControls", {}, tk::CheckParentalControls,
             {Area::kAccount,
              "whether parental controls can be set here",
              "Opens the client's parental controls through their link, presses the window's "
              "first button until a dialog shows a text, and gives true when that text is \"Set "
              "Parental Controls\". Closes what it opened; false when nothing comes in time.",
              {{"the \"Parental Controls\" window and its button", &WaitLimits::window_appears},
               {"a settling pause before the first press", nullptr, 0.3},
               {"a dialog with a text, pressing again every 0.8 s", &WaitLimits::client_answers}},
              "Gives false at once."}),
  };
}

}  // namespace cli
