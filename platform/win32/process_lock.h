// One call at a time in this process: brixkit.dll's calls share the
// process's platform, the toolkit's bounds and its window classes, and take
// turns.
#pragma once

namespace platform::win32 {

// Held for its scope. A thread waiting for it still answers the messages
// other threads send its windows (a call may read the caption of a window
// of the waiting thread, which would otherwise wait on it in turn), but
// runs none of its posted messages or input.
class ProcessLock {
 public:
  ProcessLock();
  ~ProcessLock();
  ProcessLock(const ProcessLock&) = delete;
  ProcessLock& operator=(const ProcessLock&) = delete;
};

}  // namespace platform::win32
