// brixkit as a Windows console program: the toolkit from a shell.
//
//   brixkit.exe GetScreenName
//   brixkit.exe --wait 5 WaitForChatRoom "Town Square"
//   brixkit.exe --batch < calls.txt
#include <istream>
#include <ostream>
#include <string>

#include "cli/brixkit.h"
#include "platform/console.h"
#include "platform/win32/command_line.h"
#include "platform/win32/win32_console.h"
#include "platform/win32/win32_platform.h"

int main() {
  platform::Win32Platform os;
  platform::SetCurrent(&os);
  // Ctrl-C ends the routine's waits; brixkit then tells it and ends.
  platform::win32::CatchInterrupts(os);
  // The arguments as typed, every character kept (argv would have them in
  // the ANSI code page). A console gets and gives wide characters, so every
  // character shows in any code page; a file or pipe gets UTF-8 bytes with
  // plain newlines (a batch line's CR before its LF is dropped by brixkit).
  platform::win32::Win32Console console;
  platform::ConsoleReader in_buffer(console);
  platform::ConsoleWriter out_buffer(console, platform::StdStream::kOutput);
  platform::ConsoleWriter err_buffer(console, platform::StdStream::kError);
  std::istream in(&in_buffer);
  std::ostream out(&out_buffer);
  std::ostream err(&err_buffer);
  const int status = cli::RunBrixkit(platform::win32::CommandLineArguments(), in, out, err);
  out.flush();
  err.flush();
  return status;
}
