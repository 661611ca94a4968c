#include "substitute/menus.h"

#include "platform/codec.h"

namespace substitute {
namespace {

using platform::MenuHandle;

struct MenuTable {
  std::string name;
  std::vector<std::pair<std::string, std::vector<std::string>>> items;  // "" = separator
};

// The frame's menu bar, left to right.
const MenuTable& Bar(int k) {
  static const MenuTable kBar[] = {
      {"&File",
       {{"&New\tCtrl+N", {}},
        {"&Open...\tCtrl+O", {}},
        {"&Save\tCtrl+S", {}},
        {"Save &As...", {}},
        {"", {}},
        {"&Print...\tCtrl+P", {}},
        {"", {}},
        {"E&xit", {}}}},
      {"&Edit",
       {{"&Undo\tCtrl+Z", {}},
        {"", {}},
        {"Cu&t\tCtrl+X", {}},
        {"&Copy\tCtrl+C", {}},
        {"&Paste\tCtrl+V", {}},
        {"Select &All\tCtrl+A", {}},
        {"&Find in Top Window...\tCtrl+F", {}}}},
      {"&Window",
       {{"&Cascade", {}},
        {"&Tile", {}},
        {"Arrange &Icons", {}},
        {"Close &All Except Front", {}},
        {"&Remember Window Size and Position", {}},
        {"&Recent Windows", {"&1 Lobby", "&2 Town Square"}}}},
      {"&Sign Off", {{"&Sign Off", {}}, {"S&witch Screen Name", {}}}},
      {"&Help",
       {{"&Offline Help\tF1", {}}, {"&Member Services", {}}, {"&About America Online", {}}}},
  };
  return kBar[k];
}
constexpr int kBarMenus = 5;

// The toolbar's popups, by button.
const std::map<int, MenuTable>& Popups() {
  static const std::map<int, MenuTable> kPopups = {
      {3,
       {"Mail",
        {{"Read &Mail\tCtrl+R", {}},
         {"&Write Mail\tCtrl+M", {}},
         {"&Old Mail", {}},
         {"", {}},
         {"&Sent Mail", {}},
         {"&Address Book", {}},
         {"Mail &Extras", {"&Stationery", "&Photos", "Mail &Signatures"}}}}},
      {6,
       {"My Settings",
        {{"&My Profile", {}},
         {"&Screen Names", {}},
         {"&Preferences", {}},
         {"", {}},
         {"P&arental Controls", {}},
         {"Pass&words", {}}}}},
      {10,
       {"People",
        {{"&Chat Now", {}},
         {"&Find a Chat", {}},
         {"", {}},
         {"&Buddy List", {}},
         {"&Get a Member's Profile", {}},
         {"&Locate Member Online", {}}}}},
  };
  return kPopups;
}

}  // namespace

Menus::Menus(ClientCore& core) : core_(core) {
  platform::Platform& os = core_.os();
  {
    bar_ = os.CreateMenu();
    for (int k = 0; k < kBarMenus; ++k) {
      const MenuTable& table = Bar(k);
      std::vector<Item> items;
      for (const auto& [caption, submenu] : table.items) items.push_back({caption, submenu});
      os.AppendMenu(bar_, platform::kMfPopup, Build(table.name, items), table.name);
    }
    os.SetMenu(core_.frame(), bar_);
  }
  for (const auto& [button, table] : Popups()) {
    std::vector<Item> items;
    for (const auto& [caption, submenu] : table.items) items.push_back({caption, submenu});
    popups_[button] = {table.name, Build(table.name, items)};
    core_.OnToolbarButton(button, [this, button = button] { ShowPopup(button); });
  }
  core_.OnCommand([this](platform::WParam w) { Command(w); });
}

MenuHandle Menus::Build(const std::string& name, const std::vector<Item>& items) {
  platform::Platform& os = core_.os();
  const MenuHandle menu = os.CreatePopupMenu();
  for (const Item& item : items) {
    if (item.caption.empty()) {
      os.AppendMenu(menu, platform::kMfSeparator, 0, "");
    } else if (!item.submenu.empty()) {
      std::vector<Item> inner;
      for (const std::string& caption : item.submenu) inner.push_back({caption, {}});
      os.AppendMenu(menu, platform::kMfPopup, Build(item.caption, inner), item.caption);
    } else {
      const std::uint32_t command = next_command_++;
      entries_[command] = {name, item.caption};
      os.AppendMenu(menu, platform::kMfString, command, item.caption);
    }
  }
  return menu;
}

void Menus::RemoveBar() {
  core_.os().SetMenu(core_.frame(), 0);
  bar_ = 0;
}

void Menus::OnEntry(std::string_view caption, std::function<void()> action) {
  actions_[std::string(caption)] = std::move(action);
}

// Commands come as the menu sends them, the entry's identifier in the low
// word; one the client does not know is logged by its number.
void Menus::Command(platform::WParam w) {
  platform::Platform& os = core_.os();
  auto it = entries_.find(platform::LowWord(w));
  if (it == entries_.end()) {
    // Appended piece by piece: "#" + text trips a false -Wrestrict in GCC 12.
    std::string number = "#";
    number.append(std::to_string(static_cast<std::uint32_t>(w)));
    core_.Record({Received::Kind::kMenuCommand, core_.frame(), "", os.Now(), number});
    return;
  }
  core_.Record({Received::Kind::kMenuCommand, core_.frame(), it->second.caption, os.Now(),
                it->second.menu});
}

// The popup opens under its button. A second press while it is up goes to
// the menu, as on the real desktop.
void Menus::ShowPopup(int button) {
  if (popup_up_) return;
  platform::Platform& os = core_.os();
  Hwnd icon = 0;
  for (int k = 0; k < button; ++k) icon = os.FindWindowEx(core_.toolbar(), icon, kIconClass);
  const platform::Rect at = os.GetWindowRect(icon);
  const auto& [name, menu] = popups_.at(button);
  popup_up_ = true;
  os.TrackPopupMenu(menu, core_.frame(), at.left, at.bottom,
                    [this, name = name](std::uint32_t command) {
                      popup_up_ = false;
                      auto it = entries_.find(command);
                      if (command == 0 || it == entries_.end()) return;
                      const std::string caption = it->second.caption;
                      core_.Record({Received::Kind::kPopupPick, core_.frame(), caption,
                                    core_.os().Now(), it->second.menu});
                      auto action = actions_.find(caption);
                      if (action != actions_.end()) action->second();
                    });
}

}  // namespace substitute
