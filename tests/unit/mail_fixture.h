// The common ground of the mail tests: the substitute client with its
// mailboxes, a window of the program's own holding a list box (the caller's
// list box) and captioned for progress, what the client logged, and the
// program's calls rendered as lines that a test compares with a literal table.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "aol/core/wait_limits.h"
#include "client_fixture.h"

namespace testing_support {

using substitute::Received;

class MailFixture : public ClientFixture {
 protected:
  MailFixture() : saved_limits_(aol::Limits()) {}
  ~MailFixture() override { aol::Limits() = saved_limits_; }

  void SetUp() override { StartClient(); }

  Hwnd OpenPlain(const std::vector<std::string>& entries) {
    auto scope = sim.AsProcess(client_pid);
    return client->mailboxes().OpenPlain(entries);
  }
  Hwnd OpenTabbed(const std::vector<std::vector<std::string>>& pages, int shown = 1) {
    auto scope = sim.AsProcess(client_pid);
    return client->mailboxes().OpenTabbed(pages, shown);
  }
  // Sets a window's text as the client itself would.
  void ClientSetText(Hwnd window, const std::string& text) {
    auto scope = sim.AsProcess(client_pid);
    sim.SendMessageText(window, platform::kWmSetText, 0, text);
  }
  // A window of the client's made by hand, to stand for a client that builds
  // its windows differently; `refuses_close` makes it ignore WM_CLOSE.
  Hwnd ClientWindow(const std::string& caption, const std::vector<std::string>& classes,
                    bool refuses_close = false) {
    auto scope = sim.AsProcess(client_pid);
    const Hwnd window = client->OpenWindow(caption, classes);
    if (refuses_close) {
      client->core().SetHandler(window,
                                [this](Hwnd w, const platform::Message& m) -> platform::LResult {
                                  if (m.id == platform::kWmClose) return 0;
                                  return sim.DefWindowProc(w, m);
                                });
    }
    return window;
  }
  Hwnd Child(Hwnd window, const std::string& cls, int n = 1) {
    Hwnd found = 0;
    for (int k = 0; k < n; ++k) {
      found = sim.FindWindowEx(window, found, cls);
      if (found == 0) return 0;
    }
    return found;
  }

  // A window of the program's own, captioned "Brix Progress", with an empty
  // list box: what a caller hands the list and weeding routines.
  void MakeCallerWindow() {
    sim.RegisterClass("BrixMailHost", [this](Hwnd w, const platform::Message& m) {
      return sim.DefWindowProc(w, m);
    });
    platform::WindowSpec spec{"BrixMailHost", "Brix Progress", 0, {10, 10, 300, 300}};
    spec.title_bar = true;
    progress = sim.CreateWindow(spec);
    list_box = sim.CreateWindow({"ListBox", "", progress, {0, 0, 200, 200}, 7});
  }
  std::vector<std::string> ListBoxItems() const { return sim.Inspect(list_box)->items; }

  // What the client logged of one kind: "to | text" per entry.
  std::vector<std::string> Logged(Received::Kind kind) const {
    std::vector<std::string> out;
    for (const Received& r : client->Log()) {
      if (r.kind == kind) out.push_back(r.to + " | " + r.text);
    }
    return out;
  }

  // The client windows ("AOL Child") with this caption, front to back.
  std::vector<Hwnd> ClientWindows(const std::string& caption) {
    std::vector<Hwnd> out;
    for (Hwnd w = 0; (w = sim.FindWindowEx(client->mdi(), w, "AOL Child", caption)) != 0;) {
      out.push_back(w);
    }
    return out;
  }

  // The program's calls since the last ClearCalls, one line each: the call,
  // the window by the role a test gave it (or "?"), then what matters of it.
  // Finds show class and caption; messages their number in hex and wParam.
  std::vector<std::string> Trace(const std::map<Hwnd, std::string>& roles,
                                 bool messages_only = false) const {
    const auto role = [&](Hwnd w) -> std::string {
      if (w == 0) return "0";
      auto it = roles.find(w);
      return it == roles.end() ? "?" : it->second;
    };
    std::vector<std::string> out;
    for (const auto& call : ProgramCalls()) {
      if (call.name == "FindWindow" || call.name == "FindWindowEx") {
        if (messages_only) continue;
        std::string line = call.name + " " +
                           (call.name == "FindWindowEx" ? role(call.window) + " " : "") + call.text;
        if (call.text2) line += " \"" + *call.text2 + "\"";
        out.push_back(line);
      } else if (call.name == "SendMessage" || call.name == "PostMessage") {
        out.push_back(MessageLine(call, role(call.window)));
      } else if (call.name == "Yield" && !messages_only) {
        out.push_back("Yield");
      }
    }
    return out;
  }

  // A sent or posted message as the tables write it: "Send ROLE 0xMSG w=N",
  // then its text in quotes when it carries one.
  template <typename Call>
  static std::string MessageLine(const Call& call, const std::string& role) {
    char head[64];
    std::snprintf(head, sizeof head, " %s 0x%X w=%lld", role.c_str(), call.msg,
                  static_cast<long long>(call.w));
    std::string line = (call.name == "SendMessage" ? "Send" : "Post") + std::string(head);
    if (!call.text.empty()) line += " \"" + call.text + "\"";
    return line;
  }

  // The program's messages, yields and waits since the last ClearCalls,
  // from the first message to a window with role `from` on: a wait shows
  // how long it lasted ("Wait 200ms"); finds are left out.
  std::vector<std::string> Steps(const std::map<Hwnd, std::string>& roles,
                                 const std::string& from) const {
    const auto role = [&](Hwnd w) -> std::string {
      if (w == 0) return "0";
      auto it = roles.find(w);
      return it == roles.end() ? "?" : it->second;
    };
    std::vector<std::string> out;
    bool started = false;
    for (const auto& call : ProgramCalls()) {
      const bool message = call.name == "SendMessage" || call.name == "PostMessage";
      if (!started && !(message && role(call.window) == from)) continue;
      started = true;
      if (message) {
        out.push_back(MessageLine(call, role(call.window)));
      } else if (call.name == "Yield") {
        out.push_back("Yield");
      } else if (call.name == "WaitUntil" && !call.numbers.empty()) {
        const long long ms = call.numbers[0] - std::llround(call.time * 1000);
        out.push_back("Wait " + std::to_string(ms) + "ms");
      }
    }
    return out;
  }

  Hwnd progress = 0;
  Hwnd list_box = 0;

 private:
  aol::WaitLimits saved_limits_;
};

// Prints both sides when two traces differ.
inline void ExpectTrace(const std::vector<std::string>& got, const std::vector<std::string>& want) {
  EXPECT_EQ(got, want) << [&] {
    std::string both = "\n  got:\n";
    for (const auto& line : got) both += "    " + line + "\n";
    both += "  want:\n";
    for (const auto& line : want) both += "    " + line + "\n";
    return both;
  }();
}

}  // namespace testing_support
