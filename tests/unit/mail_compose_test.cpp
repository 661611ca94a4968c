// Writing, sending and forwarding mail, and reading the "Error" window.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "aol/toolkit/mail_compose.h"
#include "aol/toolkit/mail_lists.h"
#include "mail_fixture.h"

namespace {

using platform::Hwnd;
using testing_support::ExpectTrace;
using testing_support::MailFixture;
using testing_support::Received;
namespace tk = aol::toolkit;

using Lines = std::vector<std::string>;

class MailComposeTest : public MailFixture {
 protected:
  Hwnd ToolbarButton(int n) {
    const Hwnd strip = Child(Child(client->frame(), "AOL Toolbar"), "_AOL_Toolbar");
    return Child(strip, "_AOL_Icon", n);
  }
  // Opens the plain mailbox's first mail for reading and waits for its window.
  Hwnd ReadFirstMail(const std::string& sender, const std::string& subject) {
    OpenPlain({"d\t" + sender + "\t" + subject});
    tk::OpenMail(0);
    sim.RunFor(1);
    return ClientWindows(subject).at(0);
  }
  // Windows that receive a press (mouse down) from the program.
  std::vector<Hwnd> Pressed() const {
    std::vector<Hwnd> out;
    for (const auto& call : ProgramCalls()) {
      if (call.name == "SendMessage" && call.msg == platform::kWmLButtonDown)
        out.push_back(call.window);
    }
    return out;
  }
  // A message window made by hand whose seventh button (forward) calls
  // `on_forward`, as the client's own work; without it the button does nothing.
  Hwnd HandMadeReader(std::function<void()> on_forward = {}) {
    const Hwnd reader =
        ClientWindow("by hand", {"RICHCNTL", "_AOL_Icon", "_AOL_Icon", "_AOL_Icon", "_AOL_Icon",
                                 "_AOL_Icon", "_AOL_Icon", "_AOL_Icon"});
    if (on_forward) {
      auto scope = sim.AsProcess(client_pid);
      client->core().SetHandler(Child(reader, "_AOL_Icon", 7),
                                client->core().ButtonHandler(std::move(on_forward)));
    }
    return reader;
  }
  // A draft the user is writing, open now.
  Hwnd Draft(bool forward, const std::string& to, const std::string& subject,
             const std::string& body) {
    auto scope = sim.AsProcess(client_pid);
    return client->mail_compose().OpenDraft(forward, to, subject, body);
  }
  Hwnd QuestionOrMessageBox() {
    return sim.FindWindow("#32770", std::string_view("America Online"));
  }
  // A compose window made by hand: the classes a forward window has, with
  // `buttons` buttons and a subject field holding `subject`.
  Hwnd HandMadeForward(const std::string& subject, int buttons = 14) {
    std::vector<std::string> classes{"_AOL_Edit",     "_AOL_Edit",      "_AOL_Edit",  "RICHCNTL",
                                     "_AOL_Combobox", "_AOL_Fontcombo", "_AOL_Static"};
    classes.insert(classes.end(), static_cast<std::size_t>(buttons), "_AOL_Icon");
    const Hwnd compose = ClientWindow("Fwd: by hand", classes);
    ClientSetText(Child(compose, "_AOL_Static"), "Send Now");
    ClientSetText(Child(compose, "_AOL_Edit", 3), subject);
    return compose;
  }
};

TEST_F(MailComposeTest, SendMailFillsTheFirstAndThirdFieldAndTheBodyThenPressesTheFourteenth) {
  sim.ClearCalls();
  tk::SendMail("Zed, Quorv", "Hi there", "Body text");
  const Hwnd compose = ClientWindows("Write Mail").at(0);
  ExpectTrace(Trace({{ToolbarButton(2), "toolbar 2"},
                     {Child(compose, "_AOL_Edit", 1), "to"},
                     {Child(compose, "_AOL_Edit", 2), "copy to"},
                     {Child(compose, "_AOL_Edit", 3), "subject"},
                     {Child(compose, "RICHCNTL"), "body"},
                     {Child(compose, "_AOL_Icon", 14), "14th button"}},
                    true),
              {
                  "Post toolbar 2 0x201 w=0",
                  "Post toolbar 2 0x202 w=0",
                  // A window whose address field someone has begun to fill is not taken.
                  "Send to 0xE w=0",
                  "Send to 0xD w=1",
                  "Send to 0xC w=0 \"Zed, Quorv\"",
                  "Send subject 0xC w=0 \"Hi there\"",
                  "Send body 0xC w=0 \"Body text\"",
                  // Before the press, each field still holds what this call typed.
                  "Send to 0xE w=0",
                  "Send to 0xD w=11 \"Zed, Quorv\"",
                  "Send subject 0xE w=0",
                  "Send subject 0xD w=9 \"Hi there\"",
                  "Send body 0xE w=0",
                  "Send body 0xD w=10 \"Body text\"",
                  "Send 14th button 0x201 w=0",
                  "Send 14th button 0x202 w=0",
              });
  sim.RunFor(1);
  EXPECT_EQ(Logged(Received::Kind::kMailSent), (Lines{"Zed, Quorv | Hi there\tBody text"}));
  EXPECT_TRUE(ClientWindows("Write Mail").empty());
}

TEST_F(MailComposeTest, AWindowBuiltInTwoGoesIsSentOnlyThroughItsRealFourteenthButton) {
  const struct {
    int buttons;
    int at_first;
    bool sent;
  } cases[] = {
      {16, 10, true},
      {16, 11, true},
      {16, 12, true},
      {16, 13, true},
      // Never complete: no fourteenth, or a chain that would wrap round.
      {13, -1, false},
      {12, -1, false},
      {11, -1, false},
      {10, -1, false},
      {3, -1, false},
  };
  aol::Limits().compose_ready = 3;
  for (const auto& c : cases) {
    client->script().compose_buttons = c.buttons;
    client->script().compose_buttons_at_first = c.at_first;
    client->script().compose_rest_delay = 0.5;
    sim.ClearCalls();
    const double start = sim.Now();
    const bool pressed = tk::TrySendMail("Zed", "s", "b") != 0;
    EXPECT_EQ(pressed, c.sent) << c.buttons << "/" << c.at_first;
    const Hwnd compose = ClientWindows("Write Mail").at(0);
    if (c.sent) {
      EXPECT_EQ(Pressed(), (std::vector<Hwnd>{Child(compose, "_AOL_Icon", 14)}));
    } else {
      // Nothing typed, nothing pressed, and back within the bound.
      EXPECT_TRUE(Pressed().empty());
      for (const auto& call : ProgramCalls()) EXPECT_NE(call.msg, platform::kWmSetText);
      EXPECT_LT(sim.Now() - start, 3.5);
      CloseWindow(compose);
    }
    sim.RunFor(1);
  }
  EXPECT_EQ(Logged(Received::Kind::kMailSent).size(), 4u);
}

TEST_F(MailComposeTest, AUsersDraftOpenBeforeIsNeitherFilledNorSent) {
  // The user's mail, complete and open in "Write Mail" when SendMail starts.
  const Hwnd draft = Draft(false, "Mo", "my subject", "my words");
  tk::SendMail("Zed", "early", "b");
  sim.RunFor(2);
  ASSERT_TRUE(sim.IsWindow(draft));
  EXPECT_EQ(TextOf(Child(draft, "_AOL_Edit", 1)), "Mo");
  EXPECT_EQ(TextOf(Child(draft, "_AOL_Edit", 3)), "my subject");
  EXPECT_EQ(TextOf(Child(draft, "RICHCNTL")), "my words");
  // The mail went from the window the toolbar press opened.
  ASSERT_EQ(Logged(Received::Kind::kMailSent), (Lines{"Zed | early\tb"}));
  for (const Received& r : client->Log()) {
    if (r.kind == Received::Kind::kMailSent) {
      EXPECT_NE(r.window, draft);
    }
  }
  EXPECT_EQ(ClientWindows("Write Mail"), (std::vector<Hwnd>{draft}));
}

TEST_F(MailComposeTest, SendMailYieldsAfterEachFieldAndPausesBeforeThePress) {
  sim.ClearCalls();
  tk::SendMail("Zed", "Hi", "Body");
  // The handles of the window's fields are known from the calls made to them.
  const auto calls = ProgramCalls();
  std::map<Hwnd, std::string> roles;
  const char* names[] = {"to", "subject", "body"};
  int fields = 0;
  for (const auto& call : calls) {
    if (call.name == "SendMessage" && call.msg == platform::kWmSetText && fields < 3) {
      roles[call.window] = names[fields++];
    } else if (call.name == "SendMessage" && call.msg == platform::kWmLButtonDown) {
      roles[call.window] = "14th button";
    }
  }
  ExpectTrace(Steps(roles, "to"), {
                                      "Send to 0xE w=0",
                                      "Send to 0xD w=1",
                                      "Send to 0xC w=0 \"Zed\"",
                                      "Yield",
                                      "Send subject 0xC w=0 \"Hi\"",
                                      "Yield",
                                      "Send body 0xC w=0 \"Body\"",
                                      "Yield",
                                      "Wait 200ms",
                                      "Send to 0xE w=0",
                                      "Send to 0xD w=4 \"Zed\"",
                                      "Send subject 0xE w=0",
                                      "Send subject 0xD w=3 \"Hi\"",
                                      "Send body 0xE w=0",
                                      "Send body 0xD w=5 \"Body\"",
                                      "Send 14th button 0x201 w=0",
                                      "Send 14th button 0x202 w=0",
                                  });
  sim.RunFor(1);
  EXPECT_EQ(Logged(Received::Kind::kMailSent), (Lines{"Zed | Hi\tBody"}));
}

TEST_F(MailComposeTest, TextsOfAMegabyteAndOutsideTheCodePageArriveAsTheClientCanHoldThem) {
  const std::string huge(1 << 20, 'm');
  tk::SendMail("Zed, Ω" + huge, "Ω → 中 Łódź" + huge, huge);
  sim.RunFor(1);
  const Lines sent = Logged(Received::Kind::kMailSent);
  ASSERT_EQ(sent.size(), 1u);
  // Windows' look-alikes where there are some, "?" where there are none.
  EXPECT_EQ(sent[0], "Zed, O" + huge + " | O ? ? Lódz" + huge + "\t" + huge);
}

TEST_F(MailComposeTest, WithoutAClientNothingIsSentAndNothingWaits) {
  client.reset();
  const double start = sim.Now();
  EXPECT_EQ(tk::TrySendMail("Zed", "s", "b"), 0u);
  EXPECT_LT(sim.Now() - start, 0.01);
  EXPECT_EQ(tk::FindSendWindow(), 0u);
  tk::ForwardMail("Zed", "b", true);
  EXPECT_EQ(tk::CountMailErrors(), 0);
  EXPECT_EQ(tk::GetMailErrorName(1), "");
}

TEST_F(MailComposeTest, ForwardingSignsTheSubjectSendsAndClosesTheMessage) {
  const struct {
    bool sign;
    std::string sent;
  } cases[] = {
      {true, "Quorv | Nyxa - Hello\tsee below"},
      {false, "Quorv | Fwd: Hello\tsee below"},
  };
  for (const auto& c : cases) {
    const Hwnd reader = ReadFirstMail("Zed", "Hello");
    EXPECT_EQ(tk::FindSendWindow(), 0u);
    tk::ForwardMail("Quorv", "see below", c.sign);
    sim.RunFor(1);
    EXPECT_EQ(Logged(Received::Kind::kMailForwarded).back(), c.sent);
    EXPECT_FALSE(sim.IsWindow(reader));
    EXPECT_EQ(tk::FindSendWindow(), 0u);
    CloseWindow(Child(client->mdi(), "AOL Child"));  // the mailbox
  }
}

TEST_F(MailComposeTest, SigningDropsTheFirstFiveCharactersNotBytes) {
  const struct {
    std::string subject;
    std::string signed_subject;
  } cases[] = {
      {"Fwd: Hello", "Nyxa - Hello"},
      {"ÀÉÎÕÜrest", "Nyxa - rest"},
      // Shorter than the client's prefix: nothing of it is left.
      {"Hi", "Nyxa - "},
      {"", "Nyxa - "},
      {"12345", "Nyxa - "},
  };
  aol::Limits().mail_sends = 3;
  for (const auto& c : cases) {
    // A message window whose forward button opens a forward window whose
    // buttons do nothing.
    Hwnd compose = 0;
    const Hwnd reader = HandMadeReader([&] { compose = HandMadeForward(c.subject); });
    const double start = sim.Now();
    tk::ForwardMail("Zed", "b", true);
    EXPECT_EQ(sim.Inspect(Child(compose, "_AOL_Edit", 3))->text, c.signed_subject) << c.subject;
    // It pressed send once a second until its bound, then left both open.
    EXPECT_GE(sim.Now() - start, 3.0);
    EXPECT_LT(sim.Now() - start, 5.0);
    EXPECT_TRUE(sim.IsWindow(reader));
    EXPECT_TRUE(sim.IsWindow(compose));
    CloseWindow(reader);
    CloseWindow(compose);
  }
}

TEST_F(MailComposeTest, ForwardingPressesTheTwelfthButtonOncePerSecond) {
  aol::Limits().mail_sends = 4.5;
  Hwnd compose = 0;
  const Hwnd reader = HandMadeReader([&] { compose = HandMadeForward("Fwd: x", 16); });
  sim.ClearCalls();
  tk::ForwardMail("Zed", "b", false);
  const Hwnd twelfth = Child(compose, "_AOL_Icon", 12);
  const std::vector<Hwnd> presses = Pressed();
  // The message window's seventh, then the twelfth of the compose window in
  // each pass of 1 s within 4.5 s.
  ASSERT_EQ(presses.size(), 6u);
  EXPECT_EQ(presses[0], Child(reader, "_AOL_Icon", 7));
  EXPECT_EQ(std::count(presses.begin(), presses.end(), twelfth), 5);
}

TEST_F(MailComposeTest, AButtonChainThatWouldWrapRoundIsNoForwardOrSendButton) {
  aol::Limits().compose_ready = 2;
  // A message window with three buttons: seven lookups would come round to the first.
  ClientWindow("by hand", {"RICHCNTL", "_AOL_Icon", "_AOL_Icon", "_AOL_Icon"});
  sim.ClearCalls();
  tk::ForwardMail("Zed", "b", true);
  for (const Hwnd pressed : Pressed()) EXPECT_EQ(pressed, 0u);
}

TEST_F(MailComposeTest, AnUnreachableRecipientLeavesBothWindowsOpenAfterOneSendOnly) {
  client->script().unreachable.insert("Nobody");
  const Hwnd reader = ReadFirstMail("Zed", "Hello");
  tk::ForwardMail("Quorv, nobody", "b", true);
  sim.RunFor(3);
  // One attempt, one "Error" window: no press once the client had answered.
  EXPECT_EQ(Logged(Received::Kind::kMailRefused), (Lines{"Quorv, nobody | Nyxa - Hello\tb"}));
  EXPECT_EQ(ClientWindows("Error").size(), 1u);
  EXPECT_TRUE(Logged(Received::Kind::kMailForwarded).empty());
  EXPECT_TRUE(sim.IsWindow(reader));
  EXPECT_NE(tk::FindSendWindow(), 0u);
  EXPECT_EQ(tk::CountMailErrors(), 1);
  EXPECT_EQ(tk::GetMailErrorName(1), "nobody");
}

TEST_F(MailComposeTest, AnErrorWindowLeftFromEarlierDoesNotStopAForward) {
  tk::SendMail("*", "s", "b");
  sim.RunFor(1);
  ASSERT_EQ(ClientWindows("Error").size(), 1u);
  const Hwnd reader = ReadFirstMail("Zed", "Hello");
  tk::ForwardMail("Quorv", "b", false);
  EXPECT_EQ(Logged(Received::Kind::kMailForwarded), (Lines{"Quorv | Fwd: Hello\tb"}));
  sim.Yield();
  EXPECT_FALSE(sim.IsWindow(reader));
}

TEST_F(MailComposeTest, ASlowClientGetsPressesItIgnoresWhileItSendsAndSendsOnce) {
  client->script().mail_send_delay = 2.5;
  const Hwnd reader = ReadFirstMail("Zed", "Hello");
  tk::ForwardMail("Quorv", "b", false);
  sim.RunFor(5);
  EXPECT_EQ(Logged(Received::Kind::kMailForwarded), (Lines{"Quorv | Fwd: Hello\tb"}));
  EXPECT_FALSE(sim.IsWindow(reader));
}

TEST_F(MailComposeTest, NoMessageWindowNoForward) {
  OpenRoom("Lobby", {"Zed"});  // two rich-text boxes: no message window
  sim.ClearCalls();
  tk::ForwardMail("Quorv", "b", true);
  EXPECT_TRUE(Pressed().empty());
  for (const auto& call : ProgramCalls()) EXPECT_NE(call.name, "PostMessage");
}

TEST_F(MailComposeTest, ForwardingFillsSubjectRecipientBodyInTurnAndClosesTheMessageByPost) {
  const Hwnd reader = ReadFirstMail("Zed", "Hello");
  sim.ClearCalls();
  tk::ForwardMail("Quorv", "see below", true);
  ASSERT_EQ(Logged(Received::Kind::kMailForwarded), (Lines{"Quorv | Nyxa - Hello\tsee below"}));
  std::map<Hwnd, std::string> roles{{reader, "reader"}, {Child(reader, "_AOL_Icon", 7), "forward"}};
  // The forward window has gone: its handles are those of the messages sent to it.
  for (const auto& call : ProgramCalls()) {
    if (call.msg == platform::kWmGetTextLength) roles[call.window] = "subject";
    if (call.msg == platform::kWmSetText && call.text == "Quorv") roles[call.window] = "to";
    if (call.msg == platform::kWmSetText && call.text == "see below") roles[call.window] = "body";
    if (call.msg == platform::kWmLButtonDown && !roles.count(call.window)) {
      roles[call.window] = "12th button";
    }
  }
  ExpectTrace(Steps(roles, "subject"),
              {
                  "Send subject 0xE w=0",
                  "Send subject 0xD w=11 \"Fwd: Hello\"",
                  "Send subject 0xC w=0 \"Nyxa - Hello\"",
                  "Yield",
                  "Send to 0xC w=0 \"Quorv\"",
                  "Yield",
                  "Send body 0xC w=0 \"see below\"",
                  "Yield",
                  "Yield",
                  "Yield",
                  // One press a pass; the client sends 0.2 s after it.
                  "Yield",
                  "Send 12th button 0x201 w=0",
                  "Send 12th button 0x202 w=0",
                  "Wait 1000ms",
                  // The window has gone: no press, the message is closed by a posted close.
                  "Yield",
                  "Wait 1000ms",
                  "Post reader 0x10 w=0",
              });
}

TEST_F(MailComposeTest, ForwardingLeavesTheUsersForwardDraftsAlone) {
  const struct {
    const char* name;
    double draft_opens;  // seconds after the start; below 0: before it
  } cases[] = {
      // Complete at once: the first window a forward would look at.
      {"a draft open before", -1},
      // In front of its own window while it presses, and there after its own has gone.
      {"a draft opened while it sends", 0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    client->script().mail_send_delay = 1.5;
    const Hwnd reader = ReadFirstMail("Zed", "Hello");
    Hwnd draft = 0;
    if (c.draft_opens < 0) {
      draft = Draft(true, "Mo", "Old", "half written");
    } else {
      auto scope = sim.AsProcess(client_pid);
      client->core().After(c.draft_opens, [&] {
        draft = client->mail_compose().OpenDraft(true, "Mo", "Old", "half written");
      });
    }
    const std::size_t forwarded = Logged(Received::Kind::kMailForwarded).size();
    tk::ForwardMail("Quorv", "b", false);
    sim.RunFor(5);
    ASSERT_NE(draft, 0u);
    const Lines sent = Logged(Received::Kind::kMailForwarded);
    EXPECT_EQ(Lines(sent.begin() + static_cast<std::ptrdiff_t>(forwarded), sent.end()),
              (Lines{"Quorv | Fwd: Hello\tb"}));
    EXPECT_TRUE(sim.IsWindow(draft));
    if (sim.IsWindow(draft)) {
      EXPECT_EQ(TextOf(Child(draft, "_AOL_Edit", 1)), "Mo");
      EXPECT_EQ(TextOf(Child(draft, "_AOL_Edit", 3)), "Fwd: Old");
      EXPECT_EQ(TextOf(Child(draft, "RICHCNTL")), "half written");
    }
    EXPECT_EQ(QuestionOrMessageBox(), 0u);  // no "You must enter..." box
    EXPECT_FALSE(sim.IsWindow(reader));
    // Whatever is left (the mailbox, and the draft or a forward window).
    while (const Hwnd left = Child(client->mdi(), "AOL Child")) CloseWindow(left);
  }
}

TEST_F(MailComposeTest, AnOlderErrorWindowInFrontDoesNotHideTheAnswerToAForward) {
  aol::Limits().mail_sends = 10;
  client->script().unreachable.insert("Nobody");
  // The user keeps the first "Error" window in front of every later one.
  client->script().keep_in_front = "Error";
  tk::SendMail("*", "s", "b");
  sim.RunFor(1);
  const Hwnd older = ClientWindows("Error").at(0);
  const Hwnd reader = ReadFirstMail("Zed", "Hello");
  const double start = sim.Now();
  tk::ForwardMail("Nobody", "b", false);
  EXPECT_LT(sim.Now() - start, 3.0);
  sim.RunFor(3);
  // Sent once, refused once: the new "Error" window behind the older one ended it.
  EXPECT_EQ(Logged(Received::Kind::kMailRefused), (Lines{"* | s\tb", "Nobody | Fwd: Hello\tb"}));
  EXPECT_EQ(ClientWindows("Error").size(), 2u);
  EXPECT_EQ(ClientWindows("Error").at(0), older);
  EXPECT_TRUE(sim.IsWindow(reader));
  EXPECT_NE(tk::FindSendWindow(), 0u);
}

TEST_F(MailComposeTest, TheErrorWindowIsFoundBehindAWriteMailWindow) {
  // The walk's step "AOL Child" captioned "Error" skips the client windows
  // in front that have another caption.
  const Hwnd error = ClientWindow("Error", {"_AOL_View"});
  ClientSetText(Child(error, "_AOL_View"), "h\rh\rZed - not a member");
  const Hwnd write = ClientWindow("Write Mail", {"_AOL_View"});
  ClientSetText(Child(write, "_AOL_View"), "not\rthe\rerror\rwindow - x");
  ASSERT_EQ(Child(client->mdi(), "AOL Child"), write);
  EXPECT_EQ(tk::CountMailErrors(), 1);
  EXPECT_EQ(tk::GetMailErrorName(1), "Zed");
}

TEST_F(MailComposeTest, ErrorLinesAreCountedAndTheirNamesTaken) {
  const struct {
    std::string view;
    int count;
    std::vector<std::pair<int, std::string>> names;
  } cases[] = {
      {"Heading\rMore heading\rZed - not a member\rQuorv - nope\r* - bad",
       3,
       {{1, "Zed"},
        {2, "Quorv"},
        {3, "*"},
        {4, ""},
        {0, ""},
        {-1, ""},
        {INT_MAX, ""},
        {INT_MIN, ""}}},
      // Headings that hold " - " themselves are still no entries.
      {"Mail - Error\rThese - were refused\rZed - x", 1, {{1, "Zed"}, {0, ""}, {-1, ""}, {2, ""}}},
      // A CR after the last line counts one more, empty, line.
      {"h\rh\rZed - x\r", 2, {{1, "Zed"}, {2, ""}}},
      // LF is dropped from a line taken.
      {"h\r\nh\r\nZed - x\r\nMo - y", 2, {{1, "Zed"}, {2, "Mo"}}},
      // Fewer lines than the heading: never below 0.
      {"one line without CR", 0, {{1, ""}}},
      {"h\rh", 0, {{1, ""}}},
      {"", 0, {{1, ""}, {0, ""}}},
      // No "-", or nothing before " -": no name.
      {"h\rh\rZed\r- x\ra-b\r -c", 4, {{1, ""}, {2, ""}, {3, ""}, {4, ""}}},
      // The first "-" ends the name; characters, not bytes, are cut.
      {"h\rh\rJo - x - y\rZoë - z\rAl-Bo - w", 3, {{1, "Jo"}, {2, "Zoë"}, {3, "A"}}},
  };
  for (const auto& c : cases) {
    const Hwnd error = ClientWindow("Error", {"_AOL_View"});
    ClientSetText(Child(error, "_AOL_View"), c.view);
    EXPECT_EQ(tk::CountMailErrors(), c.count) << c.view;
    for (const auto& [index, name] : c.names) {
      EXPECT_EQ(tk::GetMailErrorName(index), name) << c.view << " #" << index;
    }
    CloseWindow(error);
  }
  EXPECT_EQ(tk::CountMailErrors(), 0);
  EXPECT_EQ(tk::GetMailErrorName(1), "");
}

TEST_F(MailComposeTest, TheClientsOwnErrorWindowListsEveryRefusedRecipient) {
  client->script().unreachable.insert("Zed");
  tk::SendMail("*, Quorv, zed", "s", "b");
  sim.RunFor(1);
  EXPECT_EQ(Logged(Received::Kind::kMailRefused), (Lines{"*, Quorv, zed | s\tb"}));
  EXPECT_EQ(tk::CountMailErrors(), 2);
  EXPECT_EQ(tk::GetMailErrorName(1), "*");
  EXPECT_EQ(tk::GetMailErrorName(2), "zed");
  EXPECT_EQ(tk::GetMailErrorName(3), "");
  // The mail stays unsent in its window.
  EXPECT_EQ(ClientWindows("Write Mail").size(), 1u);
}

}  // namespace
