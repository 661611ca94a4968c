// The substitute's options and log kinds for menus, profiles, preferences
// and parental controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "substitute/scenario.h"

namespace {

using substitute::Received;
using substitute::Scenario;

bool NoFiles(const std::string&, std::string&) { return false; }

TEST(ScenarioMenusTest, OptionsSetTheClientsBehaviour) {
  Scenario s;
  ASSERT_EQ(substitute::ParseArguments(
                {"--menu-bar", "no", "--profile", "Zed=Chess\\r\\nRain \\\\o/", "--long-profile",
                 "Big=70000", "--profile-delay", "1.5", "--mail-checkboxes", "0000001",
                 "--mail-preferences", "no", "--parental-answer", "Set Parental\\r\\nControls",
                 "--parental-text-delay", "2", "--parental-dialog", "no", "--parental-controls",
                 "no"},
                s, NoFiles),
            "");
  EXPECT_FALSE(s.script.menu_bar);
  EXPECT_EQ(s.script.profiles.at("Zed"), "Chess\r\nRain \\o/");
  EXPECT_EQ(s.script.profiles.at("Big").size(), 70000u);
  EXPECT_DOUBLE_EQ(s.script.profile_delay, 1.5);
  EXPECT_EQ(s.script.mail_checkboxes, "0000001");
  EXPECT_FALSE(s.script.open_mail_preferences);
  EXPECT_EQ(s.script.parental_answer, "Set Parental\r\nControls");
  EXPECT_DOUBLE_EQ(s.script.parental_text_delay, 2.0);
  EXPECT_FALSE(s.script.parental_dialog);
  EXPECT_FALSE(s.script.parental_controls);
}

TEST(ScenarioMenusTest, WindowsBuiltInTwoGoesAndAnInterimAnswer) {
  Scenario s;
  EXPECT_EQ(s.script.profile_request_at_first, -1);  // all at once unless asked
  EXPECT_EQ(s.script.preferences_at_first, -1);
  EXPECT_EQ(s.script.parental_at_first, -1);
  EXPECT_EQ(s.script.roster_claims, -1);
  ASSERT_EQ(substitute::ParseArguments(
                {"--profile-request-at-first", "2", "--profile-request-rest-delay", "1.5",
                 "--preferences-at-first", "10", "--preferences-rest-delay", "0.25",
                 "--preferences-labels-last", "yes", "--profile-request-buttons-first", "yes",
                 "--parental-at-first", "0", "--parental-rest-delay", "3", "--answer-interim",
                 "One\\tmoment", "--answer-text-delay", "0.5", "--roster-claims", "2147483647"},
                s, NoFiles),
            "");
  EXPECT_EQ(s.script.profile_request_at_first, 2);
  EXPECT_DOUBLE_EQ(s.script.profile_request_rest_delay, 1.5);
  EXPECT_EQ(s.script.preferences_at_first, 10);
  EXPECT_DOUBLE_EQ(s.script.preferences_rest_delay, 0.25);
  EXPECT_TRUE(s.script.preferences_labels_last);
  EXPECT_TRUE(s.script.profile_request_buttons_first);
  EXPECT_EQ(s.script.parental_at_first, 0);
  EXPECT_DOUBLE_EQ(s.script.parental_rest_delay, 3.0);
  EXPECT_EQ(s.script.answer_interim, "One\tmoment");
  EXPECT_DOUBLE_EQ(s.script.answer_text_delay, 0.5);
  EXPECT_EQ(s.script.roster_claims, 2147483647);
}

TEST(ScenarioMenusTest, MistakesAreReported) {
  const struct {
    std::vector<std::string> args;
    std::string complaint;
  } cases[] = {
      {{"--menu-bar", "maybe"}, "menu-bar wants yes or no"},
      {{"--profile", "Zed"}, "profile wants NAME=TEXT: Zed"},
      {{"--long-profile", "Big=lots"}, "long-profile: not a length: lots"},
      {{"--mail-checkboxes", "10201"}, "mail-checkboxes wants up to seven 0s and 1s: 10201"},
      {{"--mail-checkboxes", "11111111"}, "mail-checkboxes wants up to seven 0s and 1s: 11111111"},
      {{"--parental-dialog-delay", "soon"}, "parental-dialog-delay: not a number of seconds: soon"},
      {{"--profile-request-at-first", "5"},
       "profile-request-at-first wants a number of children from 0 to 4: 5"},
      {{"--preferences-at-first", "-1"},
       "preferences-at-first wants a number of children from 0 to 10: -1"},
      {{"--parental-at-first", "one"},
       "parental-at-first wants a number of children from 0 to 4: one"},
      {{"--parental-rest-delay", "later"}, "parental-rest-delay: not a number of seconds: later"},
      {{"--roster-claims", "2147483648"},
       "roster-claims wants a count from 0 to 2147483647: 2147483648"},
  };
  for (const auto& c : cases) {
    Scenario s;
    EXPECT_EQ(substitute::ParseArguments(c.args, s, NoFiles), c.complaint);
  }
}

TEST(ScenarioMenusTest, NewLogKindsHaveTheirNames) {
  const struct {
    Received::Kind kind;
    std::string to;
    std::string text;
    std::string line;
  } cases[] = {
      {Received::Kind::kMenuCommand, "&Edit", "&Copy\tCtrl+C",
       "MENU\t1.500\t&Edit\t26436F7079094374726C2B43\t&Copy\tCtrl+C"},
      {Received::Kind::kPopupPick, "People", "&Get a Member's Profile",
       "PICK\t1.500\tPeople\t264765742061204D656D6265722773205072"
       "6F66696C65\t&Get a Member's Profile"},
      {Received::Kind::kProfileRequest, "Zed", "", "PROFILE?\t1.500\tZed\t\t"},
      {Received::Kind::kMailPreferencesSaved, "", "0111101",
       "MAIL-PREFS\t1.500\t\t30313131313031\t0111101"},
      {Received::Kind::kWindowClosed, "", "Member Profile",
       "CLOSED\t1.500\t\t4D656D6265722050726F66696C65\tMember Profile"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(substitute::FormatLogLine({c.kind, 0, c.text, 1.5, c.to}, ""), c.line);
  }
}

}  // namespace
