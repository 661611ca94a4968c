// The program's command line on Windows, kept free of <windows.h>.
#pragma once

#include <string>
#include <vector>

namespace platform::win32 {

// The arguments as the user typed them, in UTF-8, without the program's name.
std::vector<std::string> CommandLineArguments();

}  // namespace platform::win32
