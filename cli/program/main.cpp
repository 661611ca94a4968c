// brixkit as a Windows console program: the toolkit from a shell.
//
//   brixkit.exe GetScreenName
//   brixkit.exe --wait 5 WaitForChatRoom "Town Square"
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>

#include "cli/brixkit.h"
#include "platform/win32/command_line.h"
#include "platform/win32/win32_platform.h"

int main() {
  platform::Win32Platform os;
  platform::SetCurrent(&os);
  // The arguments as typed, every character kept (argv would have them in
  // the ANSI code page), and the output as UTF-8 bytes with plain newlines.
  std::string out;
  std::string err;
  const int status = cli::RunBrixkit(platform::win32::CommandLineArguments(), out, err);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fwrite(err.data(), 1, err.size(), stderr);
  std::fflush(stdout);
  std::fflush(stderr);
  return status;
}
