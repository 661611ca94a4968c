#include "platform/win32/thread_own.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/win32/windows_api.h"

// The mingw runtime's destructors of TLS slots, run for a thread as it ends.
extern "C" int __mingwthr_key_dtor(DWORD key, void (*dtor)(void*));
extern "C" int __mingwthr_remove_key_dtor(DWORD key);

namespace platform::win32 {
namespace {

// Why not thread_local: for each thread that first touches a thread_local
// with a destructor, the C++ runtime takes a reference on the module (so
// the destructor's code stays loaded until the thread ends). A DLL called
// from the thread that loads it could then never be unloaded: FreeLibrary
// would leave it, and all it holds, in the process. Here what a thread owns
// hangs from a TLS slot instead; the runtime's slot destructor frees it as
// the thread ends, and what threads still running own is freed with the
// module.
class Owners {
 public:
  Owners() : slot_(::TlsAlloc()) {
    ::InitializeCriticalSection(&lock_);
    if (slot_ != TLS_OUT_OF_INDEXES) __mingwthr_key_dtor(slot_, &ThreadEnded);
  }
  ~Owners() {
    if (slot_ != TLS_OUT_OF_INDEXES) {
      __mingwthr_remove_key_dtor(slot_);
      ::TlsFree(slot_);
    }
    for (ThreadOwn* own : all_) delete own;
    ::DeleteCriticalSection(&lock_);
  }
  Owners(const Owners&) = delete;
  Owners& operator=(const Owners&) = delete;

  ThreadOwn& Mine() {
    if (slot_ == TLS_OUT_OF_INDEXES) throw std::runtime_error("no thread-local slot is left");
    if (auto* own = static_cast<ThreadOwn*>(::TlsGetValue(slot_))) return *own;
    auto made = std::make_unique<ThreadOwn>();
    ::EnterCriticalSection(&lock_);
    try {
      all_.push_back(made.get());
    } catch (...) {
      ::LeaveCriticalSection(&lock_);
      throw;
    }
    ::LeaveCriticalSection(&lock_);
    ::TlsSetValue(slot_, made.get());
    return *made.release();
  }

 private:
  static void ThreadEnded(void* value);

  DWORD slot_;
  CRITICAL_SECTION lock_;
  std::vector<ThreadOwn*> all_;
};

Owners& TheOwners() {
  static Owners owners;
  return owners;
}

void Owners::ThreadEnded(void* value) {
  auto* own = static_cast<ThreadOwn*>(value);
  Owners& owners = TheOwners();
  ::EnterCriticalSection(&owners.lock_);
  owners.all_.erase(std::remove(owners.all_.begin(), owners.all_.end(), own), owners.all_.end());
  ::LeaveCriticalSection(&owners.lock_);
  delete own;
}

}  // namespace

ThreadOwn& ThisThreads() { return TheOwners().Mine(); }

}  // namespace platform::win32
