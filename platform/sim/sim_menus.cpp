// Simulated menus: a bar of drop-down menus, read by position or command.
#include <algorithm>
#include <type_traits>

#include "platform/codec.h"
#include "platform/sim/sim_ansi.h"
#include "platform/sim/sim_internal.h"
#include "platform/sim/sim_platform.h"

namespace platform::sim {

MenuHandle SimPlatform::CreateMenu() {
  const MenuHandle handle = next_menu_;
  next_menu_ += 4;
  menus_[handle] = std::make_unique<Menu>();
  Log("CreateMenu").result = handle;
  return handle;
}

MenuHandle SimPlatform::CreatePopupMenu() {
  const MenuHandle handle = CreateMenu();
  menus_[handle]->popup = true;
  return handle;
}

bool SimPlatform::AppendMenu(MenuHandle menu, std::uint32_t flags, std::uint32_t id,
                             std::string_view text) {
  CallRecord& call = Log("AppendMenu");
  call.numbers = {menu, flags, id};
  call.text = Utf8ToAnsi(text);
  auto it = menus_.find(menu);
  if (it == menus_.end()) return false;
  it->second->items.push_back({flags, id, Utf8ToAnsi(text)});
  return true;
}

bool SimPlatform::SetMenu(Hwnd window, MenuHandle menu) {
  Log("SetMenu", window).numbers = {menu};
  Window* w = Find(window);
  if (w == nullptr) return false;
  w->menu = menu;
  return true;
}

MenuHandle SimPlatform::GetMenu(Hwnd window) {
  Log("GetMenu", window);
  const Window* w = Find(window);
  const MenuHandle menu = w == nullptr ? 0 : w->menu;
  calls_.back().result = menu;
  return menu;
}

MenuHandle SimPlatform::GetSubMenu(MenuHandle menu, int position) {
  Log("GetSubMenu").numbers = {menu, position};
  auto it = menus_.find(menu);
  if (it == menus_.end() || position < 0 ||
      static_cast<std::size_t>(position) >= it->second->items.size()) {
    return 0;
  }
  const Menu::Item& item = it->second->items[static_cast<std::size_t>(position)];
  const MenuHandle sub = (item.flags & kMfPopup) != 0 ? item.id : 0;
  calls_.back().result = sub;
  return sub;
}

int SimPlatform::GetMenuItemCount(MenuHandle menu) {
  Log("GetMenuItemCount").numbers = {menu};
  auto it = menus_.find(menu);
  const int count = it == menus_.end() ? -1 : static_cast<int>(it->second->items.size());
  calls_.back().result = count;
  return count;
}

std::uint32_t SimPlatform::GetMenuItemID(MenuHandle menu, int position) {
  Log("GetMenuItemID").numbers = {menu, position};
  auto it = menus_.find(menu);
  std::uint32_t id = 0xFFFFFFFFu;
  if (it != menus_.end() && position >= 0 &&
      static_cast<std::size_t>(position) < it->second->items.size()) {
    const Menu::Item& item = it->second->items[static_cast<std::size_t>(position)];
    if ((item.flags & kMfPopup) == 0) id = item.id;
  }
  calls_.back().result = id;
  return id;
}

namespace {

// By command, Windows walks the entries in order and looks into each
// submenu where it stands; a separator is found by its command too.
template <class Menus>
auto FindByCommand(const Menus& menus, MenuHandle menu, std::uint32_t command, int depth)
    -> std::add_pointer_t<const std::remove_reference_t<decltype(menus.begin()->second->items.front())>> {
  auto it = menus.find(menu);
  if (it == menus.end() || depth > 16) return nullptr;
  for (const auto& candidate : it->second->items) {
    if ((candidate.flags & kMfPopup) != 0) {
      if (const auto* found = FindByCommand(menus, candidate.id, command, depth + 1)) return found;
    } else if (candidate.id == command) {
      return &candidate;
    }
  }
  return nullptr;
}

}  // namespace

std::optional<std::string> SimPlatform::GetMenuString(MenuHandle menu, std::uint32_t item,
                                                      int capacity, std::uint32_t flags) {
  Log("GetMenuString").numbers = {menu, item, capacity, flags};
  const std::size_t index = calls_.size() - 1;
  auto it = menus_.find(menu);
  if (it == menus_.end()) return std::nullopt;
  const Menu::Item* found = nullptr;
  if ((flags & kMfByPosition) != 0) {
    if (item < it->second->items.size()) found = &it->second->items[item];
  } else {
    found = FindByCommand(menus_, menu, item, 0);
  }
  if (found == nullptr) return std::nullopt;
  // A separator has no text: Windows writes only the terminating zero.
  std::string bytes = (found->flags & kMfSeparator) != 0 ? std::string() : found->text;
  if (capacity <= 0) return std::string();
  if (bytes.size() > static_cast<std::size_t>(capacity - 1)) bytes.resize(capacity - 1);
  calls_[index].text = bytes;
  calls_[index].result = static_cast<std::int64_t>(bytes.size());
  return Cp1252ToUtf8(bytes);
}

// ---- Popup menus ---------------------------------------------------------------

namespace {

constexpr int kPopupWidth = 180;
constexpr int kEntryHeight = 20;
constexpr int kSeparatorHeight = 8;

template <class Item>
bool Selectable(const Item& item) {
  return (item.flags & kMfSeparator) == 0;
}

}  // namespace

void SimPlatform::TrackPopupMenu(MenuHandle menu, Hwnd owner, int x, int y,
                                 std::function<void(std::uint32_t)> done) {
  Log("TrackPopupMenu", owner).numbers = {menu, x, y};
  const bool busy = std::any_of(trackings_.begin(), trackings_.end(),
                                [&](const auto& t) { return t->pid == current_pid_; });
  // One menu at a time per program, for a window and a menu that exist.
  if (busy || Find(owner) == nullptr || menus_.count(menu) == 0) {
    if (done) done(0);
    return;
  }
  auto tracking = std::make_unique<PopupTracking>();
  tracking->pid = current_pid_;
  tracking->owner = owner;
  tracking->done = std::move(done);
  PopupTracking& t = *tracking;
  trackings_.push_back(std::move(tracking));
  ShowPopupLevel(t, menu, x, y);
  calls_.back().result = 1;
}

// A "#32768" window for one level of the menu, in front of every other
// window (menus are topmost), kept on the screen.
Hwnd SimPlatform::ShowPopupLevel(PopupTracking& tracking, MenuHandle menu, int x, int y) {
  int height = 4;
  for (const Menu::Item& item : menus_.at(menu)->items) {
    height += Selectable(item) ? kEntryHeight : kSeparatorHeight;
  }
  x = std::clamp(x, 0, std::max(0, screen_.width - kPopupWidth));
  y = std::clamp(y, 0, std::max(0, screen_.height - height));
  ProcessScope scope(*this, tracking.pid);
  WindowSpec spec{std::string(kPopupMenuClass), "", 0, {x, y, x + kPopupWidth, y + height}};
  const Hwnd window = CreateWindow(spec);
  if (Window* w = Find(window)) {
    w->topmost = true;
    desktop_.erase(std::remove(desktop_.begin(), desktop_.end(), window), desktop_.end());
    desktop_.insert(desktop_.begin(), window);
  }
  tracking.levels.push_back({menu, window, -1});
  return window;
}

SimPlatform::PopupTracking* SimPlatform::TrackingOf(Hwnd popup_window) {
  for (const auto& tracking : trackings_) {
    for (const PopupTracking::Level& level : tracking->levels) {
      if (level.window == popup_window) return tracking.get();
    }
  }
  return nullptr;
}

// The keys of Windows' menu loop, on the deepest open level: Down and Up
// move the highlight over the entries that are no separators (from none,
// Down takes the first and Up the last; both wrap round), Right and Enter
// on a submenu entry open it with its first entry highlighted, Left and
// Escape close a submenu, Enter picks the highlighted entry (with none
// highlighted it ends the menu with nothing), Escape on the menu itself
// dismisses it.
void SimPlatform::PopupKey(Hwnd popup_window, std::uint32_t key) {
  PopupTracking* tracking = TrackingOf(popup_window);
  if (tracking == nullptr || tracking->ending) return;
  const Hwnd root = tracking->levels.front().window;
  PopupTracking::Level& level = tracking->levels.back();
  const std::vector<Menu::Item>& items = menus_.at(level.menu)->items;
  const int n = static_cast<int>(items.size());

  const auto move = [&](PopupTracking::Level& at, int direction) {
    const std::vector<Menu::Item>& entries = menus_.at(at.menu)->items;
    const int count = static_cast<int>(entries.size());
    for (int step = 1; step <= count; ++step) {
      const int i = at.highlight < 0 ? (direction > 0 ? step - 1 : count - step)
                                     : ((at.highlight + direction * step) % count + count) % count;
      if (Selectable(entries[static_cast<std::size_t>(i)])) {
        at.highlight = i;
        return;
      }
    }
  };
  const auto close_deepest = [&] {
    const Hwnd window = tracking->levels.back().window;
    tracking->levels.pop_back();
    DestroyTree(window, true);
  };
  const auto open_submenu = [&]() -> bool {
    if (level.highlight < 0) return false;
    const Menu::Item& item = items[static_cast<std::size_t>(level.highlight)];
    if ((item.flags & kMfPopup) == 0 || menus_.count(item.id) == 0) return false;
    const Rect at = GetWindowRect(level.window);
    const MenuHandle sub = item.id;
    ShowPopupLevel(*tracking, sub, at.right, at.top + level.highlight * kEntryHeight);
    move(tracking->levels.back(), +1);
    return true;
  };

  switch (key) {
    case kVkDown:
    case kVkUp:
      if (n > 0) move(level, key == kVkDown ? +1 : -1);
      return;
    case kVkRight:
      open_submenu();
      return;
    case kVkLeft:
      if (tracking->levels.size() > 1) close_deepest();
      return;
    case kVkEscape:
      if (tracking->levels.size() > 1) {
        close_deepest();
      } else {
        EndTracking(root, 0);
      }
      return;
    case kVkReturn: {
      if (level.highlight < 0) {
        EndTracking(root, 0);
        return;
      }
      if (open_submenu()) return;
      const std::uint32_t command = items[static_cast<std::size_t>(level.highlight)].id;
      EndTracking(root, command);
      return;
    }
    default:
      return;
  }
}

void SimPlatform::EndTracking(Hwnd root, std::uint32_t command) {
  auto it = std::find_if(trackings_.begin(), trackings_.end(), [&](const auto& t) {
    return !t->levels.empty() && t->levels.front().window == root;
  });
  if (it == trackings_.end() || (*it)->ending) return;
  PopupTracking& tracking = **it;
  tracking.ending = true;
  while (!tracking.levels.empty()) {
    const Hwnd window = tracking.levels.back().window;
    tracking.levels.pop_back();
    if (Find(window) != nullptr && !Find(window)->destroying) DestroyTree(window, true);
  }
  // Taken out before `done` runs: it may show the next menu.
  std::unique_ptr<PopupTracking> ended = std::move(*std::find_if(
      trackings_.begin(), trackings_.end(), [&](const auto& t) { return t.get() == &tracking; }));
  trackings_.erase(std::remove(trackings_.begin(), trackings_.end(), nullptr), trackings_.end());
  if (ended->done) {
    ProcessScope scope(*this, ended->pid);
    ended->done(command);
  }
}

}  // namespace platform::sim
