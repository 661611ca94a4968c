// The event that lets an interrupt (Ctrl-C, from the console's own thread)
// wake a wait at once: made by the first wait that blocks, never by a
// platform that does not wait, as brixkit.dll makes a platform for every
// call. Run it under Wine (or on Windows): one line per check, then
// "N passed, M failed".
//
//   DISPLAY=:99 wine build/windows/tests/wine/wake_event_check.exe
#include <cstdio>
#include <string>

#include "platform/win32/win32_platform.h"

// Last: its macros rename the platform's own functions.
#include "tests/wine/windows_check.h"

namespace {

using windows_check::Check;

// The handle a new event gets, the event closed again. Windows and Wine give
// a new handle the slot the last one closed left, unless some other object
// took it in between: two probes that differ tell that something made a
// kernel object. (Wine's GetProcessHandleCount always says 0.)
HANDLE Probe() {
  HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ::CloseHandle(event);
  return event;
}

std::string Shown(HANDLE handle) {
  char text[32];
  std::snprintf(text, sizeof text, "%p", handle);
  return text;
}

struct Later {
  platform::Win32Platform* os;
  DWORD milliseconds;
};

// Interrupts the platform from another thread, as the console's handler does.
DWORD WINAPI InterruptLater(void* given) {
  const Later& later = *static_cast<Later*>(given);
  ::Sleep(later.milliseconds);
  later.os->Interrupt();
  return 0;
}

// Seconds a wait of up to 10 s lasted with an interrupt `milliseconds` in,
// or at once when `milliseconds` is negative.
double WaitInterrupted(platform::Win32Platform& os, int milliseconds) {
  HANDLE thread = nullptr;
  Later later{&os, static_cast<DWORD>(milliseconds)};
  if (milliseconds < 0) {
    os.Interrupt();
  } else {
    thread = ::CreateThread(nullptr, 0, InterruptLater, &later, 0, nullptr);
  }
  const double start = os.Now();
  os.WaitUntil(start + 10);
  const double lasted = os.Now() - start;
  if (thread != nullptr) {
    ::WaitForSingleObject(thread, 10000);
    ::CloseHandle(thread);
  }
  return lasted;
}

}  // namespace

int main() {
  // The thread's message queue first: the first wait would make it.
  MSG message;
  ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
  const HANDLE free_slot = Probe();
  {
    platform::Win32Platform os;
    const HANDLE with_platform = Probe();
    Check(with_platform == free_slot, "a platform that has not waited holds no kernel object",
          "a new handle got " + Shown(with_platform) + ", the free one was " + Shown(free_slot));
    os.WaitUntil(os.Now() + 0.05);
    const HANDLE after_wait = Probe();
    Check(after_wait != free_slot, "its first wait makes the event");
    os.WaitUntil(os.Now() + 0.05);
    Check(Probe() == after_wait, "a second wait makes no other");
  }
  Check(Probe() == free_slot, "the platform gone, its event is closed");

  // An interrupt wakes a wait within a blink, whether it comes before the
  // first wait, during it, or during a later one.
  struct Case {
    const char* what;
    int waits_before;  // waits the platform has made before
    int milliseconds;  // when the interrupt comes; negative: before the wait
  };
  const Case cases[] = {
      {"an interrupt before the first wait ends it at once", 0, -1},
      {"an interrupt during the first wait ends it", 0, 300},
      {"an interrupt during a later wait ends it", 1, 300},
  };
  for (const Case& c : cases) {
    platform::Win32Platform os;
    for (int k = 0; k < c.waits_before; ++k) os.WaitUntil(os.Now() + 0.02);
    const double lasted = WaitInterrupted(os, c.milliseconds);
    const double bound = c.milliseconds < 0 ? 0.5 : c.milliseconds / 1000.0 + 2;
    Check(lasted < bound, c.what, "the 10 s wait lasted " + std::to_string(lasted) + " s");
  }

  return windows_check::Summary();
}
