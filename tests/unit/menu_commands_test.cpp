// Menu-bar commands by position and by caption, against the substitute
// client's frame.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "aol/toolkit/menu_commands.h"
#include "client_fixture.h"

namespace {

using platform::Hwnd;
using platform::sim::CallRecord;
using testing_support::ClientFixture;

using Command = std::pair<std::string, std::string>;  // (menu, entry) as the client logged it;
                                                      // ("#id", "") for a command it does not know

class MenuCommandsTest : public ClientFixture {
 protected:
  std::vector<Command> Commands() const {
    std::vector<Command> out;
    for (const auto& r : client->Log()) {
      if (r.kind == substitute::Received::Kind::kMenuCommand) out.emplace_back(r.to, r.text);
    }
    return out;
  }
  // The WM_COMMAND messages the program sent: (window, wParam).
  std::vector<std::pair<Hwnd, platform::WParam>> CommandsSent() const {
    std::vector<std::pair<Hwnd, platform::WParam>> out;
    for (const CallRecord& call : ProgramCalls()) {
      if (call.name == "SendMessage" && call.msg == 0x111) {
        EXPECT_EQ(call.l, 0);
        out.emplace_back(call.window, call.w);
      }
    }
    return out;
  }
};

TEST_F(MenuCommandsTest, ByPositionRunsTheEntryOrSendsMinusOne) {
  StartClient();
  const struct {
    int menu;
    int item;
    platform::WParam sent;
    Command logged;
  } cases[] = {
      {0, 0, 100, {"&File", "&New\tCtrl+N"}},
      {1, 3, 108, {"&Edit", "&Copy\tCtrl+C"}},
      {0, 4, 0, {"#0", ""}},                       // a separator's identifier
      {2, 5, 0xFFFFFFFF, {"#4294967295", ""}},     // an entry that opens a submenu
      {0, 99, 0xFFFFFFFF, {"#4294967295", ""}},    // no such entry
      {9, 0, 0xFFFFFFFF, {"#4294967295", ""}},     // no such menu
      {-1, -1, 0xFFFFFFFF, {"#4294967295", ""}},
  };
  for (const auto& c : cases) {
    sim.ClearCalls();
    const auto before = Commands().size();
    aol::toolkit::RunMenuByPosition(c.menu, c.item);
    EXPECT_EQ(CommandsSent(), (std::vector<std::pair<Hwnd, platform::WParam>>{{client->frame(), c.sent}}))
        << c.menu << "," << c.item;
    ASSERT_EQ(Commands().size(), before + 1);
    EXPECT_EQ(Commands().back(), c.logged) << c.menu << "," << c.item;
  }
}

TEST_F(MenuCommandsTest, ByCaptionRunsTheFirstEntryWhoseBufferHoldsTheText) {
  StartClient();
  const std::string spaces100(100, ' ');
  const struct {
    std::string text;
    std::vector<Command> logged;
  } cases[] = {
      {"COPY", {{"&Edit", "&Copy\tCtrl+C"}}},              // letter case does not matter
      {"ctrl+v", {{"&Edit", "&Paste\tCtrl+V"}}},           // shortcut text is searched too
      {"save", {{"&File", "&Save\tCtrl+S"}}},              // the first of two, not "Save &As..."
      {"a", {{"&File", "&Save\tCtrl+S"}}},
      {"", {{"&File", "&New\tCtrl+N"}}},                   // empty: the very first entry
      {"&about", {{"&Help", "&About America Online"}}},
      {"cut", {}},                                         // "Cu&t": spans the marker
      {"help topics", {}},
      {std::string(1000, 'x'), {}},
      {"Ω", {}},                                           // outside the client's code page
      // n spaces: the caption's own length plus its zero leave 99 - n spaces
      // behind it. "&New\tCtrl+N" has 11 characters, so 88 spaces still match it.
      {" ", {{"&File", "&New\tCtrl+N"}}},
      {std::string(88, ' '), {{"&File", "&New\tCtrl+N"}}},
      // A separator's buffer is its zero and 99 spaces.
      {std::string(89, ' '), {{"#0", ""}}},
      {std::string(99, ' '), {{"#0", ""}}},
      // An entry that opens a submenu finds no caption: 100 untouched spaces.
      {spaces100, {{"#4294967295", ""}}},
      {spaces100 + " ", {}},
  };
  for (const auto& c : cases) {
    const auto before = Commands().size();
    const std::string caller_text = c.text;
    aol::toolkit::RunMenuByCaption(caller_text);
    EXPECT_EQ(caller_text, c.text);
    const std::vector<Command> all = Commands();
    const std::vector<Command> got(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    EXPECT_EQ(got, c.logged) << "search text of " << c.text.size() << " bytes: " << c.text;
  }
}

TEST_F(MenuCommandsTest, ByCaptionTakesBothCountsOnceAndLooksUpEachEntryByCommand) {
  StartClient();
  sim.ClearCalls();
  aol::toolkit::RunMenuByCaption("&copy");
  std::vector<std::string> calls;
  for (const CallRecord& call : CallsBesideTheTurn()) {
    std::string line = call.name;
    for (auto n : call.numbers) line += " " + std::to_string(n);
    calls.push_back(line);
  }
  const platform::MenuHandle bar = client->menus().bar();
  const platform::MenuHandle file = sim.GetSubMenu(bar, 0);
  const platform::MenuHandle edit = sim.GetSubMenu(bar, 1);
  const auto n = [](auto v) { return std::to_string(v); };
  std::vector<std::string> expected = {"FindWindow", "GetMenu", "GetMenuItemCount " + n(bar),
                                       "GetSubMenu " + n(bar) + " 0",
                                       "GetMenuItemCount " + n(file)};
  // File: eight entries, looked up by identifier into 100 characters, with
  // the flag 1 (the by-position bit clear).
  const int file_ids[] = {100, 101, 102, 103, 0, 104, 0, 105};
  for (int k = 0; k < 8; ++k) {
    expected.push_back("GetMenuItemID " + n(file) + " " + n(k));
    expected.push_back("GetMenuString " + n(file) + " " + n(file_ids[k]) + " 100 1");
  }
  expected.push_back("GetSubMenu " + n(bar) + " 1");
  expected.push_back("GetMenuItemCount " + n(edit));
  const int edit_ids[] = {106, 0, 107, 108};
  for (int k = 0; k < 4; ++k) {
    expected.push_back("GetMenuItemID " + n(edit) + " " + n(k));
    expected.push_back("GetMenuString " + n(edit) + " " + n(edit_ids[k]) + " 100 1");
  }
  expected.push_back("SendMessage");
  EXPECT_EQ(calls, expected);
}

TEST_F(MenuCommandsTest, WithoutAMenuBarOrAClientNothingBreaks) {
  aol::toolkit::RunMenuByCaption("copy");
  aol::toolkit::RunMenuByPosition(0, 0);
  // No client: the frame is 0, and so is where the message went.
  EXPECT_EQ(CommandsSent(), (std::vector<std::pair<Hwnd, platform::WParam>>{{0, 0xFFFFFFFF}}));

  StartClient();
  {
    auto scope = sim.AsProcess(client_pid);
    client->menus().RemoveBar();
  }
  sim.ClearCalls();
  aol::toolkit::RunMenuByCaption("");
  EXPECT_TRUE(CommandsSent().empty());
  aol::toolkit::RunMenuByPosition(0, 0);
  EXPECT_EQ(Commands(), (std::vector<Command>{{"#4294967295", ""}}));
}

}  // namespace
