// A millisecond clock for the Windows side's own timeouts, kept free of
// <windows.h>.
#pragma once

#include <cstdint>

namespace platform::win32 {

// Milliseconds since an arbitrary start, never going back and never wrapping
// in practice: read from the performance counter, a 64-bit count that every
// Windows since 2000 keeps. (GetTickCount wraps after 49.7 days, which a
// program left idling for weeks reaches; GetTickCount64 came with Vista.)
std::uint64_t MonotonicMilliseconds();

}  // namespace platform::win32
