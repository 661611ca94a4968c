// The frame's menu bar and the toolbar's popup menus. A command of the bar
// reaches the frame as WM_COMMAND and is logged with its entry's caption;
// buttons 3, 6 and 10 of the toolbar open popup menus, and an entry picked
// there is logged with the popup's and the entry's captions; either then
// does what another area asked for it (OnEntry). File > Exit closes the
// client.
//
// The bar: "&File", "&Edit", "&Window", "&Sign Off", "&Help"; captions carry
// their "&" marker and, after a TAB, the shortcut; "&File" holds separators
// and "&Window" an entry that opens a submenu.
// The popups: button 3 "Mail" (Read, Write, Old, a separator, Sent, Address
// Book, and "Mail &Extras" opening a submenu), button 6 "My Settings" (its
// third entry "&Preferences"), button 10 "People" (its last but one
// "&Get a Member's Profile").
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "substitute/client_core.h"

namespace substitute {

class Menus {
 public:
  explicit Menus(ClientCore& core);

  // What an entry of the bar or of a toolbar popup does once picked, by its
  // caption.
  void OnEntry(std::string_view caption, std::function<void()> action);
  // A frame without a menu bar, as some builds of the client have.
  void RemoveBar();
  // The menu bar's handle (0 without one), for tests.
  platform::MenuHandle bar() const { return bar_; }

 private:
  struct Entry {
    std::string menu;     // the drop-down menu or popup it is in
    std::string caption;  // as the menu shows it
  };
  // One entry of a table: a caption (empty: a separator) and, for an
  // entry that opens a submenu, its entries.
  struct Item {
    std::string caption;
    std::vector<std::string> submenu;
  };

  platform::MenuHandle Build(const std::string& name, const std::vector<Item>& items);
  void ShowPopup(int button);
  void Command(platform::WParam w);

  ClientCore& core_;
  platform::MenuHandle bar_ = 0;
  std::map<int, std::pair<std::string, platform::MenuHandle>> popups_;  // by button
  std::map<std::uint32_t, Entry> entries_;                              // by command
  std::map<std::string, std::function<void()>> actions_;                // by caption
  std::uint32_t next_command_ = 100;
  bool popup_up_ = false;
};

}  // namespace substitute
