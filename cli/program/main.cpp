// brixkit as a Windows console program: the toolkit from a shell.
//
//   brixkit.exe GetScreenName
//   brixkit.exe --wait 5 WaitForChatRoom "Town Square"
//   brixkit.exe --batch < calls.txt
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <iostream>
#include <string>

#include "cli/brixkit.h"
#include "platform/win32/command_line.h"
#include "platform/win32/win32_platform.h"

int main() {
  platform::Win32Platform os;
  platform::SetCurrent(&os);
  // The arguments as typed, every character kept (argv would have them in
  // the ANSI code page); input and output as UTF-8 bytes with plain
  // newlines (a batch line's CR before its LF is dropped by brixkit).
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  std::ios::sync_with_stdio(false);
  const int status =
      cli::RunBrixkit(platform::win32::CommandLineArguments(), std::cin, std::cout, std::cerr);
  std::cout.flush();
  std::cerr.flush();
  return status;
}
