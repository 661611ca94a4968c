// The substitute program's options, scenario files and received-log lines.
#include "substitute/scenario.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "client_fixture.h"

namespace {

using substitute::Scenario;

// Scenario files held in memory.
struct Files {
  std::map<std::string, std::string> texts;
  bool operator()(const std::string& path, std::string& out) const {
    auto it = texts.find(path);
    if (it == texts.end()) return false;
    out = it->second;
    return true;
  }
};

TEST(ScenarioTest, OptionsAndFilesBuildTheSameScenario) {
  Files files{{{"lobby.txt",
                "# a busy lobby\n"
                "room = Lobby\n"
                "member = Zed\n"
                "member = Quorv   # trailing comment\n"
                "\n"
                "im-window-delay = 1.5\r\n"
                "refuse = Nobody=Nobody is not currently signed on.\n"
                "online = Zed\n"}}};
  Scenario from_file;
  EXPECT_EQ(
      substitute::ParseArguments({"--scenario", "lobby.txt", "--log", "out.log"}, from_file, files),
      "");
  ASSERT_EQ(from_file.rooms.size(), 1u);
  EXPECT_EQ(from_file.rooms[0].name, "Lobby");
  EXPECT_EQ(from_file.rooms[0].members, (std::vector<std::string>{"Zed", "Quorv"}));
  EXPECT_DOUBLE_EQ(from_file.script.im_window_delay, 1.5);
  EXPECT_EQ(from_file.script.refusals.at("Nobody"), "Nobody is not currently signed on.");
  EXPECT_EQ(from_file.script.online.count("Zed"), 1u);
  EXPECT_EQ(from_file.log_path, "out.log");

  Scenario from_options;
  EXPECT_EQ(substitute::ParseArguments({"--room", "Lobby", "--member", "Zed", "--member", "Quorv",
                                        "--im-window-delay", "1.5"},
                                       from_options, files),
            "");
  ASSERT_EQ(from_options.rooms.size(), 1u);
  EXPECT_EQ(from_options.rooms[0].members, from_file.rooms[0].members);
  EXPECT_DOUBLE_EQ(from_options.hang_after, -1);  // a client that never hangs

  Scenario hanging;
  EXPECT_EQ(substitute::ParseArguments({"--hang-after", "12.5"}, hanging, files), "");
  EXPECT_DOUBLE_EQ(hanging.hang_after, 12.5);
  EXPECT_DOUBLE_EQ(from_options.script.im_window_delay, 1.5);

  Scenario freezing;
  EXPECT_EQ(
      substitute::ParseArguments({"--hang-for", "5=150", "--hang-for", "400.5=2"}, freezing, files),
      "");
  EXPECT_EQ(freezing.freezes, (std::vector<std::pair<double, double>>{{5.0, 150.0}, {400.5, 2.0}}));
  EXPECT_DOUBLE_EQ(freezing.hang_after, -1);  // it wakes up

  Scenario busy;
  EXPECT_EQ(
      substitute::ParseArguments(
          {"--busy-on-line", "12=Stopped", "--busy-on-line", "0.5=Now Unloaded=yes"}, busy, files),
      "");
  EXPECT_EQ(busy.script.busy_on_lines, (std::vector<std::pair<std::string, double>>{
                                           {"Stopped", 12.0}, {"Now Unloaded=yes", 0.5}}));
}

TEST(ScenarioTest, MistakesAreReportedNotGuessed) {
  const Files files{{{"self.txt", "scenario = self.txt\n"}, {"bad.txt", "room Lobby\n"}}};
  const struct {
    std::vector<std::string> args;
    const char* complaint;
  } cases[] = {
      {{"--member", "Zed"}, "before any room"},
      {{"--room"}, "needs a value"},
      {{"room", "Lobby"}, "expected an option"},
      {{"--colour", "red"}, "unknown option"},
      {{"--im-send-delay", "soon"}, "not a number"},
      {{"--answer-delay", "-1"}, "not a number"},
      {{"--hang-after", "later"}, "not a number"},
      {{"--hang-for", "150"}, "START=SECONDS"},
      {{"--hang-for", "5=long"}, "START=SECONDS"},
      {{"--hang-for", "=150"}, "START=SECONDS"},
      {{"--busy-on-line", "Stopped"}, "SECONDS=TEXT"},
      {{"--busy-on-line", "12="}, "SECONDS=TEXT"},
      {{"--busy-on-line", "soon=Stopped"}, "SECONDS=TEXT"},
      {{"--refuse", "Nobody"}, "NAME=TEXT"},
      {{"--ignore-im-links", "maybe"}, "yes or no"},
      {{"--scenario", "missing.txt"}, "cannot read"},
      {{"--scenario", "bad.txt"}, "no '='"},
      {{"--scenario", "self.txt"}, "nest too deep"},
      {{"--broken-member", "zero"}, "before any room"},
      {{"--room", "Lobby", "--broken-member", "bent"}, "zero, unreadable or garbage"},
      {{"--signed-on", "maybe"}, "yes or no"},
      {{"--im-from", "Zed"}, "NAME=TEXT"},
      {{"--conversation-buttons", "many"}, "a number from 0 to 100"},
      {{"--checkbox-starts", "half"}, "ticked, clear or indeterminate"},
      {{"--checkbox-delay", "later"}, "not a number"},
  };
  for (const auto& c : cases) {
    Scenario scenario;
    const std::string error = substitute::ParseArguments(c.args, scenario, files);
    EXPECT_NE(error.find(c.complaint), std::string::npos) << c.args[0] << ": " << error;
  }
}

TEST(ScenarioTest, LogLinesCarryTheBytesTheClientGot) {
  const substitute::Received line{substitute::Received::Kind::kRoomLine, 0, ".·´ Ω\tx", 12.5, ""};
  EXPECT_EQ(substitute::FormatLogLine(line, "Lobby"),
            "ROOM\t12.500\tLobby\t2EB7B4203F0978\t.\\xB7\\xB4 ?\tx");
  // Plain ASCII whatever the code page that reads it: a backslash doubled,
  // line ends and the code page's upper half as \xHH, in the room's name too.
  const substitute::Received odd{substitute::Received::Kind::kRoomLine, 0, "a\\xB7 \r\n•", 1, ""};
  EXPECT_EQ(substitute::FormatLogLine(odd, "Café"),
            "ROOM\t1.000\tCaf\\xE9\t615C784237200D0A95\ta\\\\xB7 \\x0D\\x0A\\x95");
  const substitute::Received im{substitute::Received::Kind::kInstantMessage, 0, "Brix Idler", 3,
                                "$IM_OFF"};
  EXPECT_EQ(substitute::FormatLogLine(im, ""),
            "IM\t3.000\t$IM_OFF\t427269782049646C6572\tBrix Idler");
}

}  // namespace

namespace {

using platform::Hwnd;

class ScenarioWindowsTest : public testing_support::ClientFixture {};

TEST_F(ScenarioWindowsTest, TheChatAndAccountOptionsOpenWhatTheySay) {
  Scenario s;
  ASSERT_EQ(substitute::ParseArguments({"--welcome-caption",
                                        "Welcome, Sam",
                                        "--room",
                                        "Lobby",
                                        "--member",
                                        "Zed",
                                        "--broken-member",
                                        "garbage",
                                        "--message",
                                        "Hello=Hi there",
                                        "--im-from",
                                        "Zed=are you there?",
                                        "--im-caption-lead",
                                        "",
                                        "--conversation-buttons",
                                        "9",
                                        "--checkbox-starts",
                                        "ticked",
                                        "--refuse-room",
                                        "Private=No."},
                                       s, Files{}),
            "");
  StartClient();
  AsClient([&](auto& c) {
    substitute::ApplyScenario(s, c);
    return 0;
  });
  std::vector<std::string> captions;  // front to back
  for (Hwnd w = 0; (w = sim.FindWindowEx(client->mdi(), w, "AOL Child")) != 0;) {
    captions.push_back(sim.Inspect(w)->text);
  }
  EXPECT_EQ(captions, (std::vector<std::string>{"Instant Message From: Zed", "Hello", "Lobby",
                                                "Welcome, Sam"}));
  const Hwnd room = sim.FindWindowEx(client->mdi(), 0, "AOL Child", std::string_view("Lobby"));
  EXPECT_EQ(client->rooms().Members(room), (std::vector<std::string>{"Zed", ""}));
  EXPECT_EQ(client->script().checkbox_starts, 1);
  EXPECT_EQ(client->script().room_refusals.at("Private"), "No.");
}

}  // namespace
