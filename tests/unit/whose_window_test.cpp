// The user keeps using the client while we drive it: each routine that
// opens a window acts only on the one its own action opened, of the client's
// process, and leaves the user's own windows of the same kind as they were.
// The user's windows are set up through the substitute's scenario options.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "aol/core/instant_message.h"
#include "aol/core/new_windows.h"
#include "aol/core/wait_limits.h"
#include "aol/toolkit/mail_cleanup.h"
#include "aol/toolkit/mail_compose.h"
#include "aol/toolkit/member_profile.h"
#include "aol/toolkit/room_wait.h"
#include "aol/toolkit/toolbar_popups.h"
#include "cli/brixkit.h"
#include "mail_fixture.h"
#include "platform/codec.h"
#include "substitute/scenario.h"

namespace {

using platform::Hwnd;
using substitute::Received;
using testing_support::MailFixture;
using Lines = std::vector<std::string>;

class WhoseWindowTest : public MailFixture {
 protected:
  void SetUp() override {
    aol::Limits() = aol::WaitLimits{};  // the fixture puts back what was
    MailFixture::SetUp();
  }

  // Applies scenario options, as the substitute program takes them.
  void Scenario(const std::vector<std::string>& options) {
    substitute::Scenario s;
    ASSERT_EQ(substitute::ParseArguments(options, s,
                                         [](const std::string&, std::string&) { return false; }),
              "");
    AsClient([&](auto& c) {
      substitute::ApplyScenario(s, c);
      return 0;
    });
  }
  std::vector<Hwnd> Boxes() {
    std::vector<Hwnd> out;
    for (Hwnd w = 0; (w = sim.FindWindowEx(0, w, "#32770", std::string("America Online"))) != 0;) {
      out.push_back(w);
    }
    return out;
  }
  std::string FieldText(Hwnd window, const std::string& cls) {
    return TextOf(sim.FindWindowEx(window, 0, cls));
  }
  // Runs `act` soon after the client logs its next `kind`, with the time it
  // was logged.
  void WhenLogged(Received::Kind kind, std::function<void(double)> act) {
    // Each look schedules a copy of itself: no function holds itself, so
    // nothing is left behind when the test ends.
    struct Watch {
      WhoseWindowTest* test;
      Received::Kind kind;
      std::function<void(double)> act;
      std::size_t from;
      void operator()() const {
        const auto log = test->client->Log();
        for (std::size_t k = from; k < log.size(); ++k) {
          if (log[k].kind == kind) {
            act(log[k].time);
            return;
          }
        }
        test->sim.At(test->sim.Now() + 0.01, *this);
      }
    };
    sim.At(sim.Now(), Watch{this, kind, std::move(act), client->Log().size()});
  }
  // The user's half-written IM is there as it was: addressed to Friend,
  // holding their words.
  void ExpectImDraftUntouched() {
    const std::vector<Hwnd> ims = ClientWindows("Send Instant Message");
    ASSERT_EQ(ims.size(), 1u);
    EXPECT_EQ(FieldText(ims[0], "_AOL_Edit"), "Friend");
    EXPECT_EQ(FieldText(ims[0], "RICHCNTL"), "half-written");
  }
};

// ---- Instant Messages ----

TEST_F(WhoseWindowTest, InstantMessagesLeaveTheUsersHalfWrittenImAlone) {
  const struct {
    const char* name;
    void (*routine)();
    std::string to;
  } cases[] = {
      {"TurnImsOff", [] { aol::TurnImsOff(); }, "$IM_OFF"},
      {"TurnImsOnFor", [] { aol::TurnImsOnFor("Zed"); }, "$IM_ON, Zed"},
      {"InstantMessage", [] { aol::InstantMessage("$IM_OFF", "Brix Idler"); }, "$IM_OFF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scenario({"--im-draft", "Friend|half-written"});
    const std::size_t mark = client->InstantMessages().size();
    c.routine();
    sim.RunFor(1);
    const auto sent = client->InstantMessages();
    ASSERT_EQ(sent.size(), mark + 1);
    EXPECT_EQ(sent.back().first, c.to);
    ExpectImDraftUntouched();
    for (Hwnd im : ClientWindows("Send Instant Message")) CloseWindow(im);
  }
}

TEST_F(WhoseWindowTest, AnImWindowTheUserOpensMeanwhileToSomeoneElseIsNotTaken) {
  client->script().im_window_delay = 1.0;
  // The user opens a window to Friend while ours is still coming.
  sim.At(sim.Now() + 0.3, [&] {
    AsClient([](auto& c) { return c.send_im_windows().OpenDraft("Friend", "half-written"); });
  });
  aol::TurnImsOff();
  sim.RunFor(1);
  EXPECT_EQ(client->InstantMessages(),
            (std::vector<std::pair<std::string, std::string>>{{"$IM_OFF", "=)"}}));
  ExpectImDraftUntouched();
}

TEST_F(WhoseWindowTest, TheUsersOwnImToTheSameNameKeepsItsWordsAndStaysOpen) {
  // The user opens their own window to Zed the moment the keyword arrives:
  // it comes first, new and addressed to Zed, but it holds their words.
  // Two seconds later the user sends it.
  Scenario({"--user-im-at-link", "my own words", "--user-im-sent-after", "2"});
  EXPECT_EQ(aol::SendInstantMessage("Zed", "from the routine"), aol::ImOutcome::kSent);
  sim.RunFor(1);
  EXPECT_EQ(client->InstantMessages(),
            (std::vector<std::pair<std::string, std::string>>{{"Zed", "from the routine"}}));
  const std::vector<Hwnd> ims = ClientWindows("Send Instant Message");
  ASSERT_EQ(ims.size(), 1u);
  EXPECT_EQ(FieldText(ims[0], "_AOL_Edit"), "Zed");
  EXPECT_EQ(FieldText(ims[0], "RICHCNTL"), "my own words");
  EXPECT_EQ(aol::TakeUnclearWindow(), "");
  sim.RunFor(2);
  EXPECT_EQ(client->InstantMessages(), (std::vector<std::pair<std::string, std::string>>{
                                           {"Zed", "from the routine"}, {"Zed", "my own words"}}));
}

TEST_F(WhoseWindowTest, TwoEmptyImWindowsToTheNameAreBothLeftAndNothingIsSent) {
  // The user's window to Zed, still empty, and the keyword's come in the
  // same instant: nothing tells them apart.
  Scenario({"--user-im-at-link", "", "--im-window-delay", "0"});
  EXPECT_EQ(aol::SendInstantMessage("Zed", "from the routine"), aol::ImOutcome::kNotSent);
  sim.RunFor(1);
  EXPECT_TRUE(client->InstantMessages().empty());
  const std::vector<Hwnd> ims = ClientWindows("Send Instant Message");
  ASSERT_EQ(ims.size(), 2u);
  for (const Hwnd im : ims) {
    EXPECT_EQ(FieldText(im, "_AOL_Edit"), "Zed");
    EXPECT_EQ(FieldText(im, "RICHCNTL"), "");
  }
  EXPECT_NE(aol::TakeUnclearWindow(), "");
}

TEST_F(WhoseWindowTest, BrixkitReportsTwoImWindowsItCouldNotTellApartAsAFailure) {
  const struct {
    std::vector<std::string> args;
    std::string out;
    std::string err;
  } cases[] = {
      {{"InstantMessage", "Zed", "hi"},
       "",
       "brixkit: InstantMessage did nothing: two \"Send Instant Message\" windows to Zed "
       "opened at once; neither was written into\n"},
      {{"--json", "InstantMessage", "Zed", "hi"},
       "{\"routine\":\"InstantMessage\",\"error\":\"InstantMessage did nothing: two "
       "\\\"Send Instant Message\\\" windows to Zed opened at once; neither was written "
       "into\"}\n",
       "brixkit: InstantMessage did nothing: two \"Send Instant Message\" windows to Zed "
       "opened at once; neither was written into\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    Scenario({"--user-im-at-link", "", "--im-window-delay", "0"});
    std::string out;
    std::string err;
    EXPECT_EQ(cli::RunBrixkit(c.args, out, err), 2);
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(err, c.err);
    sim.RunFor(1);
    EXPECT_TRUE(client->InstantMessages().empty());
    for (Hwnd im : ClientWindows("Send Instant Message")) CloseWindow(im);
  }
}

TEST_F(WhoseWindowTest, TheUsersQuestionBoxIsNoRefusalAndIsLeftUp) {
  Scenario({"--draft", "Zed|Plans|see you", "--draft-closing", "yes"});
  ASSERT_EQ(Boxes().size(), 1u);
  const Hwnd question = Boxes()[0];
  aol::TurnImsOff();
  sim.RunFor(1);
  EXPECT_EQ(client->InstantMessages(),
            (std::vector<std::pair<std::string, std::string>>{{"$IM_OFF", "=)"}}));
  EXPECT_TRUE(sim.IsWindow(question));
  EXPECT_TRUE(Logged(Received::Kind::kMailDiscarded).empty());
  EXPECT_TRUE(ClientWindows("Send Instant Message").empty());
}

TEST_F(WhoseWindowTest, CheckOnlineReadsItsOwnAnswerNotAnOldNotice) {
  Scenario({"--notice", "Zed is online and able to receive Instant Messages.", "--im-draft",
            "Friend|half-written"});
  const Hwnd notice = Boxes().at(0);
  // Zed is not online: the old notice says otherwise.
  EXPECT_FALSE(aol::CheckOnline("Zed"));
  sim.RunFor(1);
  EXPECT_TRUE(sim.IsWindow(notice));
  EXPECT_EQ(Boxes(), (std::vector<Hwnd>{notice}));  // its own answer was dismissed
  ExpectImDraftUntouched();
}

TEST_F(WhoseWindowTest, CheckOnlineTakesNoBoxThatAnswersSomethingElse) {
  // A notice of the client's comes after the click: before the answer, or
  // in the same instant. It is left up, and so is the answer beside it.
  const struct {
    const char* name;
    double answer_delay;
    const char* notice;
    std::size_t boxes_left;
  } cases[] = {
      {"before the answer", 1.0, "Your mail has been sent.", 1},
      // This one even names Zed: in the same instant nothing tells the two apart.
      {"with the answer", 0.3, "Zed has left the room.", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    client->script().online = {"Zed"};
    client->script().answer_delay = c.answer_delay;
    WhenLogged(Received::Kind::kOnlineQuery, [this, &c](double asked) {
      sim.At(asked + std::min(c.answer_delay, 0.5), [this, &c] {
        AsClient([&](auto& client) { return client.core().ShowMessageBox(c.notice); });
      });
    });
    EXPECT_FALSE(aol::CheckOnline("Zed"));
    EXPECT_EQ(Boxes().size(), c.boxes_left);
    EXPECT_NE(aol::TakeUnclearWindow(), "");
    sim.RunFor(2);
    for (const Hwnd box : Boxes()) {
      auto scope = sim.AsProcess(client_pid);
      sim.DestroyWindow(box);
    }
  }
}

// ---- Mail ----

TEST_F(WhoseWindowTest, TheNameProbeAnswersOnlyTheQuestionItsOwnCloseRaised) {
  // The client is a little slow to ask about the probe's mail, and the
  // user's own question about their draft is up already.
  Scenario({"--draft", "Quorv|Plans|see you", "--draft-closing", "yes", "--question-delay", "0.5",
            "--unreachable", "Nobody"});
  sim.RunFor(0.6);  // the user's question comes
  const Hwnd question = Boxes().at(0);
  EXPECT_FALSE(aol::toolkit::IsScreenNameAlive("Nobody"));
  sim.RunFor(2);
  EXPECT_TRUE(sim.IsWindow(question));
  // Only the probe's test mail was thrown away; the user's draft is open.
  EXPECT_EQ(Logged(Received::Kind::kMailDiscarded), (Lines{"*, Nobody | You alive?\t=)"}));
  const std::vector<Hwnd> drafts = ClientWindows("Write Mail");
  ASSERT_EQ(drafts.size(), 1u);
  EXPECT_EQ(TextOf(sim.FindWindowEx(drafts[0], 0, "_AOL_Edit")), "Quorv");
}

TEST_F(WhoseWindowTest, TheUsersQuestionRaisedJustBeforeTheProbesIsNotAnswered) {
  // The user closes their own draft in the same instant as the probe
  // closes its test mail, and the client is slow to ask: both questions
  // come after the probe noted the boxes, the user's first. Nothing tells
  // them apart: neither is answered, and the user's draft is kept.
  Scenario({"--draft", "Quorv|Plans|see you", "--question-delay", "0.5", "--unreachable", "Nobody",
            "--user-closes-draft-too", "yes"});
  EXPECT_FALSE(aol::toolkit::IsScreenNameAlive("Nobody"));
  sim.RunFor(2);
  EXPECT_TRUE(Logged(Received::Kind::kMailDiscarded).empty());
  EXPECT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(ClientWindows("Write Mail").size(), 2u);
  EXPECT_NE(aol::TakeUnclearWindow(), "");
}

TEST_F(WhoseWindowTest, SendMailNeverPressesAComposeWindowAnotherHasTypedInto) {
  // Another sender of ours pressed Write Mail at the same moment: two
  // windows come, and both take the first. While this call pauses before
  // its press, the other types its own mail over the window; this call
  // must then fill and send the other window instead.
  Hwnd taken = 0;
  sim.At(sim.Now() + 0.05, [&] {
    AsClient([](auto& c) {
      const Hwnd button = c.core().toolbar();
      Hwnd second = 0;
      for (int k = 0; k < 2; ++k) second = c.core().os().FindWindowEx(button, second, "_AOL_Icon");
      c.core().os().PostMessage(second, platform::kWmLButtonDown, 0, 0);
      c.core().os().PostMessage(second, platform::kWmLButtonUp, 0, 0);
      return 0;
    });
  });
  // The window whose body this call typed gets the other's text 0.1 s later.
  const std::string body = "mine, whole";
  bool typed_over = false;
  std::function<void()> watch = [&] {
    for (Hwnd w : ClientWindows("Write Mail")) {
      if (!typed_over && FieldText(w, "RICHCNTL") == body) {
        taken = w;
        typed_over = true;
        sim.At(sim.Now() + 0.1, [&, w] {
          AsClient([&](auto& c) {
            Hwnd field = 0;
            const char* texts[] = {"Other", "", "theirs"};
            for (const char* text : texts) {
              field = c.core().os().FindWindowEx(w, field, "_AOL_Edit");
              c.core().SetText(field, text);
            }
            c.core().SetText(c.core().Child(w, "RICHCNTL"), "their body");
            return 0;
          });
        });
      }
    }
    if (!typed_over) sim.At(sim.Now() + 0.01, watch);
  };
  sim.At(sim.Now() + 0.01, watch);
  const Hwnd sent_from = aol::toolkit::TrySendMail("Zed", "mine", body);
  sim.RunFor(2);
  ASSERT_TRUE(typed_over);
  EXPECT_NE(sent_from, 0u);
  EXPECT_NE(sent_from, taken);
  EXPECT_EQ(Logged(Received::Kind::kMailSent), (Lines{"Zed | mine\t" + body}));
  // The other's window is as the other left it, for the other to send.
  const std::vector<Hwnd> left = ClientWindows("Write Mail");
  ASSERT_EQ(left, (std::vector<Hwnd>{taken}));
  EXPECT_EQ(FieldText(taken, "_AOL_Edit"), "Other");
}

TEST_F(WhoseWindowTest, SendMailTakesNoComposeWindowAnotherHasBegunToFill) {
  // Two presses at once again; the client builds its windows in two goes,
  // and the other sender types its recipient into the first as soon as it
  // shows, before it is complete.
  client->script().compose_buttons_at_first = 10;
  client->script().compose_rest_delay = 0.5;
  sim.At(sim.Now() + 0.05, [&] {
    AsClient([](auto& c) {
      Hwnd second = 0;
      for (int k = 0; k < 2; ++k) {
        second = c.core().os().FindWindowEx(c.core().toolbar(), second, "_AOL_Icon");
      }
      c.core().os().PostMessage(second, platform::kWmLButtonDown, 0, 0);
      c.core().os().PostMessage(second, platform::kWmLButtonUp, 0, 0);
      return 0;
    });
  });
  Hwnd theirs = 0;
  std::function<void()> watch = [&] {
    const std::vector<Hwnd> open = ClientWindows("Write Mail");
    if (!open.empty()) {
      theirs = open.back();  // the first to open
      AsClient([&](auto& c) {
        c.core().SetText(c.core().Child(theirs, "_AOL_Edit"), "Other");
        return 0;
      });
      return;
    }
    sim.At(sim.Now() + 0.01, watch);
  };
  sim.At(sim.Now() + 0.01, watch);
  const Hwnd sent_from = aol::toolkit::TrySendMail("Zed", "mine", "mine, whole");
  sim.RunFor(2);
  ASSERT_NE(theirs, 0u);
  EXPECT_NE(sent_from, 0u);
  EXPECT_NE(sent_from, theirs);
  EXPECT_EQ(Logged(Received::Kind::kMailSent), (Lines{"Zed | mine\tmine, whole"}));
  ASSERT_EQ(ClientWindows("Write Mail"), (std::vector<Hwnd>{theirs}));
  EXPECT_EQ(FieldText(theirs, "_AOL_Edit"), "Other");
}

TEST_F(WhoseWindowTest, APressTheClientTookTogetherWithAnothersIsMadeAgain) {
  // Another sender's mouse down reaches the button just before ours and its
  // mouse up just after: the client sees one click, and opens one window,
  // which the other takes at once.
  const Hwnd button = AsClient([](auto& c) {
    Hwnd second = 0;
    for (int k = 0; k < 2; ++k) {
      second = c.core().os().FindWindowEx(c.core().toolbar(), second, "_AOL_Icon");
    }
    c.core().os().PostMessage(second, platform::kWmLButtonDown, 0, 0);
    return second;
  });
  sim.At(sim.Now(), [&] {
    AsClient(
        [&](auto& c) { return c.core().os().PostMessage(button, platform::kWmLButtonUp, 0, 0); });
  });
  Hwnd theirs = 0;
  std::function<void()> watch = [&] {
    const std::vector<Hwnd> open = ClientWindows("Write Mail");
    if (!open.empty()) {
      theirs = open.back();
      AsClient([&](auto& c) {
        c.core().SetText(c.core().Child(theirs, "_AOL_Edit"), "Other");
        return 0;
      });
      return;
    }
    sim.At(sim.Now() + 0.01, watch);
  };
  sim.At(sim.Now() + 0.01, watch);
  const Hwnd sent_from = aol::toolkit::TrySendMail("Zed", "mine", "mine, whole");
  sim.RunFor(2);
  ASSERT_NE(theirs, 0u);
  EXPECT_NE(sent_from, 0u);
  EXPECT_NE(sent_from, theirs);
  EXPECT_EQ(Logged(Received::Kind::kMailSent), (Lines{"Zed | mine\tmine, whole"}));
  ASSERT_EQ(ClientWindows("Write Mail"), (std::vector<Hwnd>{theirs}));
}

TEST_F(WhoseWindowTest, CloseMailWindowsAndForwardMailNeverTakeAnImWindowForAMessage) {
  Scenario({"--im-draft", "Friend|half-written"});
  EXPECT_EQ(aol::toolkit::FindMessageWindow(), 0u);
  aol::toolkit::CloseMailWindows();
  aol::toolkit::ForwardMail("Zed", "see below", false);
  sim.RunFor(2);
  ExpectImDraftUntouched();
  EXPECT_TRUE(Logged(Received::Kind::kMailForwarded).empty());
}

TEST_F(WhoseWindowTest, TwoForwardWindowsOpeningAtOnceAreBothLeftEmpty) {
  // The user presses Forward on a message of their own in the same instant.
  Scenario({"--message", "Hello=Hi there"});
  sim.At(sim.Now(), [this] {
    AsClient([](auto& c) {
      c.mail_compose().Forward("Their own");
      return 0;
    });
  });
  aol::toolkit::ForwardMail("Zed", "see below", false);
  sim.RunFor(2);
  EXPECT_TRUE(Logged(Received::Kind::kMailForwarded).empty());
  const std::vector<Hwnd> open = ClientWindows("Fwd: Hello");
  const std::vector<Hwnd> theirs = ClientWindows("Fwd: Their own");
  ASSERT_EQ(open.size(), 1u);
  ASSERT_EQ(theirs.size(), 1u);
  for (const Hwnd w : {open[0], theirs[0]}) {
    EXPECT_EQ(FieldText(w, "_AOL_Edit"), "");
    EXPECT_EQ(FieldText(w, "RICHCNTL"), "");
  }
  EXPECT_NE(aol::TakeUnclearWindow(), "");
}

// ---- Profiles and popups ----

TEST_F(WhoseWindowTest, GetMemberProfileTakesNoAnswerAboutAnotherName) {
  // While the client looks Zed up, the user's own answer comes first: a
  // profile of Quorv's, or a box about something else. Neither is Zed's.
  const struct {
    const char* name;
    void (*user)(substitute::SubstituteClient&);
  } cases[] = {
      {"the user's profile of Quorv",
       [](substitute::SubstituteClient& c) { c.profiles().Show("Quorv", "Quorv's own"); }},
      {"a notice",
       [](substitute::SubstituteClient& c) {
         c.core().ShowMessageBox("Your mail has been sent.");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Scenario({"--profile", "Zed=Hobbies: chess", "--profile-delay", "0.5"});
    const std::size_t boxes = Boxes().size();
    const std::size_t mark = client->Log().size();
    WhenLogged(Received::Kind::kProfileRequest, [this, &c](double) {
      AsClient([&](auto& client) {
        c.user(client);
        return 0;
      });
    });
    EXPECT_EQ(aol::toolkit::GetMemberProfile("Zed"), "Hobbies: chess");
    sim.RunFor(1);
    EXPECT_GT(client->Log().size(), mark);
    EXPECT_EQ(Boxes().size(), boxes + (c.user == cases[1].user ? 1u : 0u));
    EXPECT_EQ(ClientWindows("Member Profile").size(), c.user == cases[0].user ? 1u : 0u);
    for (Hwnd w : ClientWindows("Member Profile")) CloseWindow(w);
  }
}

TEST_F(WhoseWindowTest, GetMemberProfileReadsAndClosesOnlyTheProfileItAskedFor) {
  Scenario({"--profile", "Zed=Hobbies: chess", "--profile", "Quorv=Hobbies: knots",
            "--open-profile", "Quorv"});
  const Hwnd users = ClientWindows("Member Profile").at(0);
  EXPECT_EQ(aol::toolkit::GetMemberProfile("Zed"), "Hobbies: chess");
  sim.RunFor(1);
  ASSERT_EQ(ClientWindows("Member Profile"), (std::vector<Hwnd>{users}));
  EXPECT_EQ(FieldText(users, "_AOL_View"), "Hobbies: knots");
}

class OtherProgramsPopupTest : public WhoseWindowTest {
 protected:
  // Another program shows a context menu of its own, as a user's right click would.
  void ShowOtherPopup() {
    auto scope = sim.AsProcess(other_);
    sim.RegisterClass("OtherWindow", [this](Hwnd w, const platform::Message& m) {
      return sim.DefWindowProc(w, m);
    });
    const Hwnd owner = sim.CreateWindow({"OtherWindow", "Explorer", 0, {0, 0, 200, 200}});
    const platform::MenuHandle menu = sim.CreatePopupMenu();
    sim.AppendMenu(menu, platform::kMfString, 1, "Open");
    sim.AppendMenu(menu, platform::kMfString, 2, "Delete");
    sim.AppendMenu(menu, platform::kMfString, 3, "Properties");
    sim.TrackPopupMenu(menu, owner, 50, 50, [this](std::uint32_t command) { picked_ = command; });
  }
  platform::Pid other_ = sim.CreateProcess("explorer");
  std::uint32_t picked_ = 0xFFFF;  // not ended
};

TEST_F(OtherProgramsPopupTest, ThePopupOfAnotherProgramIsNeverPressed) {
  ShowOtherPopup();
  aol::toolkit::PickIcon3Down2();
  sim.RunFor(1);
  EXPECT_EQ(picked_, 0xFFFFu);  // still up, nothing picked in it
  ASSERT_EQ(Logged(Received::Kind::kPopupPick).size(), 1u);
}

TEST_F(OtherProgramsPopupTest, WithoutTheClientsOwnPopupNothingIsPressed) {
  aol::Limits().popup_appears = 1.0;
  // The client's popup never comes (a client without it); the other
  // program's comes up just after the click.
  AsClient([](auto& c) {
    c.core().OnToolbarButton(3, [] {});
    return 0;
  });
  sim.At(sim.Now() + 0.2, [&] { ShowOtherPopup(); });
  aol::toolkit::PickIcon3Down2();
  sim.RunFor(1);
  EXPECT_EQ(picked_, 0xFFFFu);
  EXPECT_TRUE(Logged(Received::Kind::kPopupPick).empty());
}

}  // namespace
