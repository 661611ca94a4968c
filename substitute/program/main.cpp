// The substitute client as a program of its own: the client's windows,
// visible, answering the idler, and a log of everything it received.
//
//   aol-substitute.exe --room Lobby --member Zed --log received.log
//   aol-substitute.exe --scenario lobby.txt
//
// The options are those of substitute/scenario.h (--help lists them). Each line the client
// receives is appended to the log at once, so a test or a person can follow
// it while it runs.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win32/command_line.h"
#include "platform/win32/win32_console.h"
#include "platform/win32/win32_platform.h"
#include "substitute/command_line.h"
#include "substitute/scenario.h"
#include "substitute/substitute_client.h"

namespace {

bool ReadWholeFile(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  out = text.str();
  return true;
}

}  // namespace

int main() {
  // The client is an ANSI program: Windows converts what reaches its
  // windows to the code page, and the log shows the bytes it delivered.
  platform::Win32Platform os(platform::WindowText::kAnsi);
  platform::SetCurrent(&os);

  substitute::Scenario scenario;
  // The options as typed, every character kept (argv has them in the ANSI
  // code page, and the options are read as UTF-8).
  // Started from cmd, the help and errors go to cmd's console.
  platform::win32::Win32Console console(true);
  if (const auto status = substitute::ReadCommandLine(
          os, console, platform::win32::CommandLineArguments(), scenario, ReadWholeFile)) {
    return *status;
  }
  if (scenario.rooms.empty()) scenario.rooms.push_back({"Lobby", {"Zed", "Quorv"}, {}});
  substitute::SubstituteClient client(os, scenario.screen_name);
  client.QuitWhenClosed();

  std::ofstream log;
  if (!scenario.log_path.empty()) log.open(scenario.log_path, std::ios::binary | std::ios::trunc);
  client.OnReceive([&](const substitute::Received& received) {
    const std::string room = os.GetWindowText(received.window, 256);
    const std::string line = substitute::FormatLogLine(received, room);
    // CR LF: Notepad before Windows 10 shows a file with bare LFs as one line.
    if (log) log << line << "\r\n" << std::flush;
  });
  substitute::ApplyScenario(scenario, client);
  // The client's clock to the millisecond, as on every other line: a driver
  // times what it does against it (a scenario's hang counts from here).
  char ready[32];
  std::snprintf(ready, sizeof ready, "%.3f", os.Now());
  if (log) {
    log << "READY\t" << ready << "\t" << substitute::PlainText(scenario.screen_name) << "\t\t\r\n"
        << std::flush;
  }
  return os.RunMessageLoop();
}
