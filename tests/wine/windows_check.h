// What a check program that calls Windows itself prints: "ok: WHAT" or
// "FAILED: WHAT: DETAIL", a line per check, then "N passed, M failed" (what
// run_checks.sh reads); and <windows.h>, included last by whoever includes
// this, after the platform's headers, whose functions its macros rename.
#pragma once

#include <cstdio>
#include <string>

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace windows_check {

inline int passed = 0;
inline int failed = 0;

inline void Check(bool ok, const char* what, const std::string& detail = "") {
  std::printf("%s: %s%s%s\n", ok ? "ok" : "FAILED", what, detail.empty() ? "" : ": ",
              detail.c_str());
  std::fflush(stdout);
  (ok ? passed : failed)++;
}

// The closing line, and the program's exit status.
inline int Summary() {
  std::printf("%d passed, %d failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}

}  // namespace windows_check
