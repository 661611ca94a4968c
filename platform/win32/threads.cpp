#include "platform/win32/threads.h"

#include "platform/win32/windows_api.h"

namespace platform::win32 {

std::uint32_t CurrentThread() { return ::GetCurrentThreadId(); }

bool ThreadRunning(std::uint32_t thread) {
  HANDLE handle = ::OpenThread(SYNCHRONIZE, FALSE, thread);
  // Only an id Windows no longer knows is a thread that has ended. Any other
  // failure (access denied, no handles left) tells nothing, and a slot let
  // go under a thread that still runs would be a dangling answer: it counts
  // as running, and its slot is kept a while longer.
  if (handle == nullptr) return ::GetLastError() != ERROR_INVALID_PARAMETER;
  const bool running = ::WaitForSingleObject(handle, 0) == WAIT_TIMEOUT;
  ::CloseHandle(handle);
  return running;
}

}  // namespace platform::win32
