// The program's standard streams and its console's Ctrl-C on Windows, kept
// free of <windows.h>.
#pragma once

#include "platform/console.h"
#include "platform/platform.h"

namespace platform::win32 {

// The standard handles of the process, as they were at start.
class Win32Console : public Console {
 public:
  // A windowed program started from a console has no standard output or
  // error of its own: with `parent_console`, the first write to either
  // attaches to the console of the program that started it (cmd) and goes
  // there. Windows only: a program started from Explorer has none, and
  // the write fails as before.
  explicit Win32Console(bool parent_console = false);
  bool IsConsole(StdStream stream) override;
  bool WriteWide(StdStream stream, std::u16string_view text) override;
  bool WriteBytes(StdStream stream, std::string_view bytes) override;
  std::size_t ReadWide(char16_t* buffer, std::size_t capacity) override;
  std::size_t ReadBytes(char* buffer, std::size_t capacity) override;

 private:
  void* Handle(StdStream stream);
  void* handles_[3];
  bool may_attach_ = false;
};

// Ctrl-C and Ctrl-Break in the console interrupt `os` instead of ending the
// process at once; `os` must outlive the program's last wait.
void CatchInterrupts(Platform& os);

}  // namespace platform::win32
