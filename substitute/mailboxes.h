// The client's mailbox, in both of its forms. The plain one is the window
// "Incoming/Saved Mail" with its list ("_AOL_Tree") and five buttons, the
// fourth of which deletes the selected entry. The tabbed one holds an
// "_AOL_TabControl" with up to three "_AOL_TabPage", each with a list of its
// own, and eight buttons on the mailbox window, the seventh of which deletes
// the selected entry of the page shown.
//
// A list answers LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT, LB_SETCURSEL and
// LB_GETCURSEL; its entries read "first field TAB sender TAB subject". Enter
// on a list (or the first button) opens the selected mail for reading.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "substitute/client_core.h"
#include "substitute/mail_reading.h"

namespace substitute {

inline constexpr std::string_view kPlainMailboxCaption = "Incoming/Saved Mail";

class Mailboxes {
 public:
  Mailboxes(ClientCore& core, MailReading& reading);

  // Opens the plain mailbox in front, holding `entries` (whole entry texts).
  Hwnd OpenPlain(std::vector<std::string> entries);
  // Opens the tabbed mailbox in front: one page per element of `pages` (at
  // most three), page `shown` (from 1) the one showing.
  Hwnd OpenTabbed(std::vector<std::vector<std::string>> pages, int shown = 1);

  // New mail: `entry` goes to the top of the plain mailbox's list (and of
  // page 1 of the tabbed one), moving the others down.
  void Arrive(const std::string& entry);

  // What a mailbox holds now: the plain one, or page `page` of the tabbed
  // one (empty when it is not open).
  std::vector<std::string> PlainEntries() const;
  std::vector<std::string> TabEntries(int page) const;

 private:
  struct List {
    std::string mailbox;  // "plain", "tab1", ... as the log names it
    std::vector<std::string> entries;
    int selection = -1;
  };

  Hwnd MakeList(Hwnd parent, platform::Rect at, std::string mailbox,
                std::vector<std::string> entries);
  LResult HandleList(Hwnd list, const Message& message);
  void OpenSelected(Hwnd list);
  void DeleteSelected(Hwnd list);
  bool IsTabList(Hwnd list) const;
  void ShowPage(int page);
  void UserActsAt(Hwnd list, std::int64_t index);
  void CloseMailbox(Hwnd list);
  void ShowEntries(Hwnd list);
  std::vector<std::string> EntriesOf(Hwnd list) const;

  ClientCore& core_;
  MailReading& reading_;
  std::map<Hwnd, List> lists_;
  Hwnd plain_list_ = 0;
  std::vector<Hwnd> tab_lists_;
  std::vector<Hwnd> tab_pages_;
  int shown_page_ = 1;
};

}  // namespace substitute
