#include "platform/win32/threads.h"

#include "platform/win32/windows_api.h"

namespace platform::win32 {

std::uint32_t CurrentThread() { return ::GetCurrentThreadId(); }

bool ThreadRunning(std::uint32_t thread) {
  HANDLE handle = ::OpenThread(SYNCHRONIZE, FALSE, thread);
  if (handle == nullptr) return false;
  const bool running = ::WaitForSingleObject(handle, 0) == WAIT_TIMEOUT;
  ::CloseHandle(handle);
  return running;
}

}  // namespace platform::win32
