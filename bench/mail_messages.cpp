// How many messages the mail routines send the client: the same routines
// over the simulated desktop and the substitute client, counting every
// SendMessage and PostMessage the program makes to a window of the client.
// Prints figures; asserts nothing.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "aol/toolkit/mail_lists.h"
#include "aol/toolkit/mailbox.h"
#include "platform/sim/sim_platform.h"
#include "substitute/substitute_client.h"

namespace {

using platform::sim::SimPlatform;

struct Count {
  long long sends = 0;
  long long posts = 0;
  long long finds = 0;
  std::map<platform::Msg, long long> by_message;
};

Count CountCalls(const SimPlatform& sim, platform::Pid client) {
  Count count;
  for (const auto& call : sim.CallsBy(SimPlatform::kProgramPid)) {
    if (call.name == "FindWindow" || call.name == "FindWindowEx") ++count.finds;
    if (call.name != "SendMessage" && call.name != "PostMessage") continue;
    const auto state = sim.Inspect(call.window);
    // Windows gone by now were the client's (the program destroys none of its own here).
    if (state && state->pid != client) continue;
    ++(call.name == "SendMessage" ? count.sends : count.posts);
    ++count.by_message[call.msg];
  }
  return count;
}

void Print(const char* what, const Count& c) {
  std::printf("%s: %lld messages to the client (%lld sent, %lld posted), %lld window lookups\n",
              what, c.sends + c.posts, c.sends, c.posts, c.finds);
  for (const auto& [msg, n] : c.by_message) std::printf("    0x%04X: %lld\n", msg, n);
}

}  // namespace

int main() {
  {
    SimPlatform sim;
    platform::ScopedPlatform use(sim);
    const platform::Pid pid = sim.CreateProcess("client");
    std::vector<std::string> entries;
    for (int k = 0; k < 550; ++k) {
      entries.push_back("05/17/99\tSender " + std::to_string(k) + "\tSubject " + std::to_string(k));
    }
    std::unique_ptr<substitute::SubstituteClient> client;
    {
      auto scope = sim.AsProcess(pid);
      client = std::make_unique<substitute::SubstituteClient>(sim);
      client->mailboxes().OpenPlain(entries);
    }
    const platform::Hwnd host = sim.CreateWindow({"ListBox", "", 0, {0, 0, 100, 100}});
    sim.ClearCalls();
    aol::toolkit::CountMail();
    aol::toolkit::ListMailSubjects(host);
    Print("CountMail + ListMailSubjects over 550 entries", CountCalls(sim, pid));
  }
  for (const bool show : {true, false}) {
    SimPlatform sim;
    platform::ScopedPlatform use(sim);
    const platform::Pid pid = sim.CreateProcess("client");
    // 180 different mails, then 20 copies of every ninth of them.
    std::vector<std::string> entries;
    for (int k = 0; k < 180; ++k) {
      entries.push_back("05/17/99\tSender " + std::to_string(k % 37) + "\tSubject " +
                        std::to_string(k));
    }
    for (int k = 0; k < 20; ++k) {
      entries.push_back("05/18/99\tSender " + std::to_string((k * 9) % 37) + "\tSubject " +
                        std::to_string(k * 9));
    }
    std::unique_ptr<substitute::SubstituteClient> client;
    {
      auto scope = sim.AsProcess(pid);
      client = std::make_unique<substitute::SubstituteClient>(sim);
      client->mailboxes().OpenPlain(entries);
    }
    sim.RegisterClass("BrixBenchHost", [&sim](platform::Hwnd w, const platform::Message& m) {
      return sim.DefWindowProc(w, m);
    });
    const platform::Hwnd progress =
        sim.CreateWindow({"BrixBenchHost", "bench", 0, {0, 0, 100, 100}});
    sim.ClearCalls();
    aol::toolkit::DeleteDuplicateMail(progress, show);
    char what[128];
    std::snprintf(what, sizeof what,
                  "DeleteDuplicateMail over 200 entries, 20 copies (progress %s), %d left",
                  show ? "shown" : "not shown", aol::toolkit::CountMail());
    Print(what, CountCalls(sim, pid));
  }
  return 0;
}
