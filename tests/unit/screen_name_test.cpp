// The signed-on screen name, from the welcome window's caption.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aol/toolkit/screen_name.h"
#include "client_fixture.h"

namespace {

using platform::Hwnd;
using testing_support::ClientFixture;

class ScreenNameTest : public ClientFixture {};

TEST_F(ScreenNameTest, TheNameComesFromTheFrontmostWelcomeCaption) {
  const struct {
    std::vector<std::string> captions;  // opened in this order: the last is in front
    std::string name;
  } cases[] = {
      {{"Welcome, Sam!"}, "Sam"},
      {{"Welcome, !"}, ""},
      {{" Welcome, Sam!"}, ""},     // not at the first character
      {{"welcome, Sam!"}, ""},      // the match is exact
      {{"Welcome, Sam!!"}, "Sam"},  // up to the first "!"
      {{"Welcome, Sam! Ready?"}, "Sam"},
      {{"Welcome, Sam"}, "Sam"},  // no "!": the rest of the caption
      {{"Welcome,Sam!"}, ""},     // no space after the comma
      {{"Lobby", "Welcome, Zoë!", "Mail"}, "Zo\u00EB"},
      {{"Welcome, Old!", "Welcome, New!"}, "New"},
      {{"Welcome, Ωmega!"}, "Omega"},  // the ANSI client got the look-alike
      {{"Lobby", "Write Mail"}, ""},
  };
  StartClient();
  for (const auto& c : cases) {
    std::vector<Hwnd> opened;
    for (const std::string& caption : c.captions)
      opened.push_back(OpenWindow(caption, {"_AOL_Static"}));
    EXPECT_EQ(aol::toolkit::GetScreenName(), c.name) << c.captions.back();
    for (Hwnd window : opened) CloseWindow(window);
  }
}

TEST_F(ScreenNameTest, TheSubstitutesWelcomeWindowNamesTheUser) {
  StartClient();
  AsClient([](auto& c) { return c.account().SignOn(); });
  OpenRoom("Lobby");
  EXPECT_EQ(aol::toolkit::GetScreenName(), "BrixUser");
}

TEST_F(ScreenNameTest, EveryWindowsCaptionIsReadFrontToBackAndThenTheZeroAfterThem) {
  StartClient();
  const Hwnd back = OpenWindow("Mail", {});
  const Hwnd front = OpenWindow("Lobby", {});
  sim.ClearCalls();
  EXPECT_EQ(aol::toolkit::GetScreenName(), "");
  std::vector<Hwnd> read;
  for (const auto& call : ProgramCalls()) {
    if (call.name == "GetWindowTextLength") read.push_back(call.window);
  }
  EXPECT_EQ(read, (std::vector<Hwnd>{front, back, 0}));
}

TEST_F(ScreenNameTest, WithoutTheClientTheNameIsEmpty) {
  EXPECT_EQ(aol::toolkit::GetScreenName(), "");
}

}  // namespace
