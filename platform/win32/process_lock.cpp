#include "platform/win32/process_lock.h"

#include "platform/win32/windows_api.h"

namespace platform::win32 {
namespace {

// Made on first use (C++ makes that safe across threads) and deleted when
// the module is unloaded.
struct Section {
  Section() { ::InitializeCriticalSection(&section); }
  ~Section() { ::DeleteCriticalSection(&section); }
  CRITICAL_SECTION section;
};

CRITICAL_SECTION& TheSection() {
  static Section one;
  return one.section;
}

}  // namespace

ProcessLock::ProcessLock() {
  CRITICAL_SECTION& section = TheSection();
  while (!::TryEnterCriticalSection(&section)) {
    // Wakes for a message sent to this thread's windows; PeekMessage then
    // delivers every sent message, and removes nothing from the queue.
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_SENDMESSAGE);
    MSG msg;
    ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
}

ProcessLock::~ProcessLock() { ::LeaveCriticalSection(&TheSection()); }

}  // namespace platform::win32
