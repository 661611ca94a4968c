#include "platform/win32/command_line.h"

#include "platform/win32/win32_util.h"

#include "platform/win32/windows_api.h"

#include <shellapi.h>

namespace platform::win32 {

std::vector<std::string> CommandLineArguments() {
  std::vector<std::string> out;
  int count = 0;
  LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (argv == nullptr) return out;
  for (int k = 1; k < count; ++k) out.push_back(Narrow(argv[k]));
  ::LocalFree(argv);
  return out;
}

}  // namespace platform::win32
