// A simulated desktop with the substitute client running in its own process,
// and the program's calls going to it: the common ground of the unit tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sim/sim_platform.h"
#include "substitute/substitute_client.h"

namespace testing_support {

using platform::Hwnd;
using platform::sim::CallRecord;
using platform::sim::SimPlatform;

class ClientFixture : public ::testing::Test {
 protected:
  ClientFixture() : use_(sim) {}

  // Starts the substitute client (frame, MDI area, toolbar with keyword box).
  substitute::SubstituteClient& StartClient() {
    auto scope = sim.AsProcess(client_pid);
    client = std::make_unique<substitute::SubstituteClient>(sim);
    return *client;
  }

  // Scenario steps run as the client's process, as its own actions would.
  Hwnd OpenRoom(const std::string& name, const std::vector<std::string>& members = {}) {
    auto scope = sim.AsProcess(client_pid);
    return client->OpenChatRoom(name, members);
  }
  Hwnd OpenWindow(const std::string& caption, const std::vector<std::string>& classes) {
    auto scope = sim.AsProcess(client_pid);
    return client->OpenWindow(caption, classes);
  }
  void BringToFront(Hwnd window) {
    auto scope = sim.AsProcess(client_pid);
    client->BringToFront(window);
  }
  void CloseWindow(Hwnd window) {
    auto scope = sim.AsProcess(client_pid);
    client->Close(window);
  }

  // Anything else the client does: runs as the client's process.
  template <class F>
  decltype(auto) AsClient(F&& f) {
    auto scope = sim.AsProcess(client_pid);
    return f(*client);
  }

  // Controls of the program's own window, as a caller of the toolkit has.
  Hwnd OwnControl(std::string_view cls) {
    if (host_ == 0) {
      sim.RegisterClass("TestHost", [this](Hwnd w, const platform::Message& m) {
        return sim.DefWindowProc(w, m);
      });
      host_ = sim.CreateWindow({"TestHost", "caller", 0, {0, 0, 300, 300}});
    }
    return sim.CreateWindow({std::string(cls), "", host_, {0, 0, 200, 200}, ++next_id_});
  }
  std::vector<std::string> Entries(Hwnd control) const { return sim.Inspect(control)->items; }
  std::string TextOf(Hwnd window) const { return sim.Inspect(window)->text; }

  // The platform calls the program made, in order.
  std::vector<CallRecord> ProgramCalls() const { return sim.CallsBy(SimPlatform::kProgramPid); }
  // The same, less those of the client's turn the routine took: its look
  // at the client and the taking, before the routine's own calls, and
  // every call on a turn's mutex (a turn taken again inside, given back).
  std::vector<CallRecord> CallsBesideTheTurn() const {
    std::vector<CallRecord> calls = ProgramCalls();
    const auto first = std::find_if(calls.begin(), calls.end(),
                                    [](const CallRecord& c) { return c.name == "WaitForMutex"; });
    if (first == calls.end()) return calls;
    calls.erase(calls.begin(), first);
    std::vector<std::int64_t> mutexes;
    for (const CallRecord& c : calls) {
      if (c.name == "WaitForMutex") mutexes.push_back(c.numbers.at(0));
    }
    std::erase_if(calls, [&](const CallRecord& c) {
      if (c.name == "OpenNamedMutex" || c.name == "WaitForMutex") return true;
      return (c.name == "ReleaseMutex" || c.name == "CloseHandle") && !c.numbers.empty() &&
             std::find(mutexes.begin(), mutexes.end(), c.numbers[0]) != mutexes.end();
    });
    return calls;
  }

  SimPlatform sim;
  platform::Pid client_pid = sim.CreateProcess("client");
  std::unique_ptr<substitute::SubstituteClient> client;

 private:
  platform::ScopedPlatform use_;
  Hwnd host_ = 0;
  std::uint32_t next_id_ = 100;
};

}  // namespace testing_support
