// brixkit: any toolkit routine from a shell, against the running client.
//
//   brixkit [--wait SECONDS] ROUTINE [ARG...]
//   brixkit --list | --help
//
// ROUTINE is matched ignoring case; ARGs are positional, in the routine's
// order. The result goes to standard output in UTF-8 (a String as returned,
// a Long in decimal, a Boolean as true/false, a window handle in 0x-hex or
// 0), then the entries of any list or combo box the routine filled, one a
// line. Exit status 0 once the routine ran, 2 for a usage error (one line on
// standard error, and nothing sent to the client).
#pragma once

#include <string>
#include <vector>

namespace cli {

inline constexpr int kRan = 0;
inline constexpr int kUsageError = 2;

// Runs brixkit on the current platform with its arguments (the program's
// name left out), writing what it prints to `out` and `err`.
int RunBrixkit(const std::vector<std::string>& args, std::string& out, std::string& err);

}  // namespace cli
