// The menu and sleep scenarios. Every expected value is what Windows
// answers (Wine 8 under Xvfb); the same code runs over the simulated
// desktop and over the real Windows calls.
#include "tests/conformance/menu_scenarios.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/messages.h"

namespace conformance {
namespace {

using namespace platform;

constexpr std::string_view kHostClass = "BrixConfMenuHost";
constexpr Msg kOwn = kWmUser + 0x140;
constexpr std::uint32_t kKeysTimer = 1;
constexpr std::uint32_t kSleepTimer = 2;
// Ticks after the last step before the scenario closes a menu that stayed up.
constexpr int kSafetyTicks = 20;

std::string Show(const std::optional<std::string>& text) {
  if (!text) return "not found";
  std::string out = "\"";
  for (char c : *text) {
    if (c == '\t') {
      out += "\\t";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// What the host window sees.
struct HostState {
  int own_messages = 0;
  int sleep_ticks = 0;
  int key_ticks = 0;
  // The key presses of each tick, posted to the first popup window found.
  std::vector<std::vector<std::uint32_t>> steps;
  std::string popups_per_tick;  // visible "#32768" windows at each tick, before its keys
};

std::vector<Hwnd> VisiblePopups(Platform& os) {
  std::vector<Hwnd> out;
  Hwnd at = 0;
  for (int k = 0; k < 10; ++k) {
    at = os.FindWindowEx(0, at, kPopupMenuClass);
    if (at == 0) break;
    if (os.IsWindowVisible(at)) out.push_back(at);
  }
  return out;
}

void OnKeysTick(Platform& os, HostState& state) {
  const int tick = state.key_ticks++;
  const std::vector<Hwnd> popups = VisiblePopups(os);
  const auto step = static_cast<std::size_t>(tick);
  if (step < state.steps.size()) {
    if (!state.popups_per_tick.empty()) state.popups_per_tick += ",";
    state.popups_per_tick += std::to_string(popups.size());
    // FindWindow gives the front one, as the routines look it up.
    const Hwnd menu = os.FindWindow(kPopupMenuClass);
    for (std::uint32_t key : state.steps[step]) {
      os.PostMessage(menu, kWmKeyDown, key, 0);
      os.PostMessage(menu, kWmKeyUp, key, 0);
    }
  } else if (tick > static_cast<int>(state.steps.size()) + kSafetyTicks) {
    for (Hwnd popup : popups) {
      for (int k = 0; k < 3; ++k) os.PostMessage(popup, kWmKeyDown, kVkEscape, 0);
    }
  }
}

}  // namespace

std::vector<ConformanceResult> RunMenuScenarios(Platform& os) {
  std::vector<ConformanceResult> results;
  const auto expect = [&](std::string name, std::string got, std::string expected) {
    results.push_back({std::move(name), std::move(got), std::move(expected)});
  };

  HostState state;
  os.RegisterClass(kHostClass, [&os, &state](Hwnd window, const Message& message) -> LResult {
    if (message.id == kOwn) {
      ++state.own_messages;
      return 0;
    }
    if (message.id == kWmTimer && message.w == kKeysTimer) {
      OnKeysTick(os, state);
      return 0;
    }
    if (message.id == kWmTimer && message.w == kSleepTimer) {
      ++state.sleep_ticks;
      return 0;
    }
    return os.DefWindowProc(window, message);
  });
  WindowSpec spec{std::string(kHostClass), "menu host", 0, {80, 80, 380, 280}};
  spec.title_bar = true;
  const Hwnd host = os.CreateWindow(spec);
  expect("the host window is made", host != 0 ? "yes" : "no", "yes");

  // ---- Captions by command and by position -------------------------------------
  const MenuHandle bar = os.CreateMenu();
  const MenuHandle file = os.CreatePopupMenu();
  const MenuHandle deeper = os.CreatePopupMenu();
  os.AppendMenu(deeper, kMfString, 501, "Deep");
  os.AppendMenu(file, kMfString, 101, "&Open\tCtrl+O");
  os.AppendMenu(file, kMfSeparator, 0, "");
  os.AppendMenu(file, kMfPopup, deeper, "&More");
  os.AppendMenu(bar, kMfPopup, file, "&File");
  expect("GetMenuItemID of a separator", std::to_string(os.GetMenuItemID(file, 1)), "0");
  expect("GetMenuItemID of a submenu entry", std::to_string(os.GetMenuItemID(file, 2)),
         "4294967295");
  expect("GetMenuItemID past the end", std::to_string(os.GetMenuItemID(file, 3)), "4294967295");
  expect("GetMenuItemID at -1", std::to_string(os.GetMenuItemID(file, -1)), "4294967295");
  expect("GetSubMenu past the end", std::to_string(os.GetSubMenu(bar, 5)), "0");
  expect("GetMenuString by command, shortcut after a tab",
         Show(os.GetMenuString(file, 101, 100, kMfByCommand)), "\"&Open\\tCtrl+O\"");
  expect("GetMenuString with the flag 1 still looks up by command",
         Show(os.GetMenuString(file, 101, 100, 1)), "\"&Open\\tCtrl+O\"");
  expect("GetMenuString by command of a separator writes only the zero",
         Show(os.GetMenuString(file, 0, 100, kMfByCommand)), "\"\"");
  expect("GetMenuString by command -1 finds nothing",
         Show(os.GetMenuString(file, 0xFFFFFFFFu, 100, kMfByCommand)), "not found");
  expect("GetMenuString of a missing command finds nothing",
         Show(os.GetMenuString(file, 999, 100, kMfByCommand)), "not found");
  expect("GetMenuString by command looks into submenus",
         Show(os.GetMenuString(bar, 501, 100, kMfByCommand)), "\"Deep\"");
  expect("GetMenuString cuts to the buffer", Show(os.GetMenuString(file, 101, 4, kMfByCommand)),
         "\"&Op\"");
  expect("GetMenuString of a missing menu", Show(os.GetMenuString(0, 101, 100, kMfByCommand)),
         "not found");

  // ---- Popup menus walked by posted keys -----------------------------------------
  const MenuHandle popup = os.CreatePopupMenu();
  const MenuHandle more = os.CreatePopupMenu();
  os.AppendMenu(more, kMfString, 21, "Sub &One");
  os.AppendMenu(more, kMfString, 22, "Sub &Two");
  os.AppendMenu(popup, kMfString, 11, "&First");
  os.AppendMenu(popup, kMfString, 12, "&Second");
  os.AppendMenu(popup, kMfSeparator, 0, "");
  os.AppendMenu(popup, kMfString, 13, "&Third");
  os.AppendMenu(popup, kMfString, 14, "F&ourth");
  os.AppendMenu(popup, kMfString, 15, "Fi&fth");
  os.AppendMenu(popup, kMfPopup, more, "&More");

  expect("no popup window is visible before any menu",
         std::to_string(VisiblePopups(os).size()), "0");

  constexpr std::uint32_t D = kVkDown, U = kVkUp, R = kVkRight, L = kVkLeft, E = kVkReturn,
                          X = kVkEscape;
  struct Case {
    std::string name;
    std::vector<std::vector<std::uint32_t>> steps;
    std::string command;
    std::string popups_per_tick;
  };
  const Case cases[] = {
      {"Down Down Enter", {{D, D, E}}, "12", "1"},
      {"Down x4 Enter passes over the separator", {{D, D, D, D, E}}, "14", "1"},
      {"Down x5 Enter", {{D, D, D, D, D, E}}, "15", "1"},
      {"Down x7 Enter wraps round", {{D, D, D, D, D, D, D, E}}, "11", "1"},
      {"Up Up Enter: Up starts at the last entry", {{U, U, E}}, "15", "1"},
      {"Up Right Enter opens the submenu at its first entry", {{U, R, E}}, "21", "1"},
      // Enter on a submenu entry, with more keys in the same batch, or with
      // the menu dismissed afterwards, is left out: Wine 8 then lets the keys
      // act on the menu above, or ends the menu with -2.
      {"Enter opens a submenu at its first entry", {{U, E}, {D, E}}, "22", "1,2"},
      {"Left closes the submenu and keeps the highlight", {{U, R, L, U, E}}, "15", "1"},
      {"Enter with nothing highlighted picks nothing", {{E}}, "0", "1"},
      {"Escape dismisses", {{X}}, "0", "1"},
      {"a submenu is a popup window of its own", {{U, R}, {X}, {X}}, "0", "1,2,1"},
  };
  for (const Case& c : cases) {
    state.steps = c.steps;
    state.key_ticks = 0;
    state.popups_per_tick.clear();
    std::optional<std::uint32_t> picked;
    os.SetTimer(host, kKeysTimer, 50);
    os.TrackPopupMenu(popup, host, 120, 120, [&](std::uint32_t command) { picked = command; });
    // On Windows the menu has ended by now; in the simulated desktop the
    // ticks come during this wait.
    for (int k = 0; k < 60 && !picked; ++k) os.WaitUntil(os.Now() + 0.05);
    os.KillTimer(host, kKeysTimer);
    expect(c.name + ": command", picked ? std::to_string(*picked) : "menu never ended", c.command);
    expect(c.name + ": popup windows per step", state.popups_per_tick, c.popups_per_tick);
    expect(c.name + ": no popup window left", std::to_string(VisiblePopups(os).size()), "0");
  }
  std::optional<std::uint32_t> refused;
  os.TrackPopupMenu(popup, 0, 120, 120, [&](std::uint32_t command) { refused = command; });
  os.WaitUntil(os.Now() + 0.05);
  expect("a popup menu without an owner ends at once with 0",
         refused ? std::to_string(*refused) : "never ended", "0");

  // ---- Sleep: the caller's own messages and timers wait -----------------------------
  state.own_messages = 0;
  os.PostMessage(host, kOwn, 0, 0);
  const double before = os.Now();
  os.Sleep(0.2);
  const double slept = os.Now() - before;
  expect("a posted message waits during Sleep", std::to_string(state.own_messages), "0");
  expect("Sleep lasts at least its time", slept >= 0.2 ? "yes" : "no", "yes");
  os.Yield();
  expect("the posted message comes at the next yield", std::to_string(state.own_messages), "1");
  state.sleep_ticks = 0;
  os.SetTimer(host, kSleepTimer, 20);
  os.Sleep(0.1);
  expect("a timer does not tick during Sleep", std::to_string(state.sleep_ticks), "0");
  os.WaitUntil(os.Now() + 0.1);
  os.KillTimer(host, kSleepTimer);
  expect("it ticks once the program waits again", state.sleep_ticks > 0 ? "yes" : "no", "yes");

  os.DestroyWindow(host);
  return results;
}

}  // namespace conformance
