#include "platform/win32/win32_clock.h"

#include "platform/win32/windows_api.h"

namespace platform::win32 {

std::uint64_t MonotonicMilliseconds() {
  // The frequency is fixed at boot; reading it each time keeps this free of
  // static state shared between threads.
  LARGE_INTEGER frequency;
  LARGE_INTEGER counter;
  if (!::QueryPerformanceFrequency(&frequency) || frequency.QuadPart <= 0 ||
      !::QueryPerformanceCounter(&counter)) {
    return ::GetTickCount();  // no performance counter: never so on XP and later
  }
  const auto ticks = static_cast<std::uint64_t>(counter.QuadPart);
  const auto per_second = static_cast<std::uint64_t>(frequency.QuadPart);
  // Whole seconds and the remainder apart, so that ticks * 1000 cannot overflow.
  return ticks / per_second * 1000 + ticks % per_second * 1000 / per_second;
}

}  // namespace platform::win32
