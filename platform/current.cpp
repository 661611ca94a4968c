#include "platform/platform.h"

#include <algorithm>
#include <set>

namespace platform {
namespace {
Platform* g_current = nullptr;
// Constant-initialised, so a source set while other globals are being made
// (aol sets it so) is never overwritten.
SendBoundSource g_send_bound = nullptr;
}  // namespace

Platform& Current() { return *g_current; }
void SetCurrent(Platform* platform) { g_current = platform; }

SendBoundSource SetSendBound(SendBoundSource source) {
  const SendBoundSource previous = g_send_bound;
  g_send_bound = source;
  return previous;
}

double SendBound() {
  const double bound = g_send_bound != nullptr ? g_send_bound() : kDefaultSendBound;
  return bound > 0 ? bound : 0;  // a NaN or a negative bound waits not at all
}

namespace {
int g_unanswered_depth = 0;
std::set<Pid>& Unanswered() {
  static std::set<Pid> unanswered;
  return unanswered;
}
}  // namespace

UnansweredScope::UnansweredScope() {
  if (g_unanswered_depth++ == 0) Unanswered().clear();
}
UnansweredScope::~UnansweredScope() {
  if (--g_unanswered_depth == 0) Unanswered().clear();
}

bool GaveUpOn(Pid process) { return Unanswered().count(process) != 0; }
bool GaveUpOnAny() { return !Unanswered().empty(); }
void ForgetUnanswered() { Unanswered().clear(); }
void NoteUnanswered(Pid process) {
  if (g_unanswered_depth > 0 && process != 0) Unanswered().insert(process);
}

namespace {
std::uint64_t g_requests = 0;
}  // namespace

std::uint64_t RequestsMade() { return g_requests; }

void NoteMessageToOtherProgram(Msg msg) {
  switch (msg) {
    case kWmNull:
    case kWmGetText:
    case kWmGetTextLength:
    case kBmGetCheck:
    case kLbGetCurSel:
    case kLbGetText:
    case kLbGetTextLen:
    case kLbGetCount:
    case kLbGetItemData:
    case kCbGetCount:
    case kCbGetCurSel:
    case kCbGetLbText:
    case kCbGetLbTextLen:
    case kCbGetItemData:
      return;
    default:
      ++g_requests;
  }
}

ScopedPlatform::ScopedPlatform(Platform& platform) : previous_(g_current) { g_current = &platform; }
ScopedPlatform::~ScopedPlatform() { g_current = previous_; }

ProcessHandle& ProcessHandle::operator=(ProcessHandle&& other) noexcept {
  if (this != &other) {
    Close();
    owner_ = other.owner_;
    handle_ = other.handle_;
    other.owner_ = nullptr;
    other.handle_ = 0;
  }
  return *this;
}

// The mutex is asked for without waiting, then again every little while
// until the bound: in between, the thread handles its messages, so the
// windows of the thread that waits (the idler's, those of a program calling
// the library) stay alive and their timers tick. WaitForSingleObject would
// block them for the whole wait.
NamedMutexLock::NamedMutexLock(std::string_view name, double seconds) : owner_(&Current()) {
  constexpr double kAskAgainAfter = 0.05;
  mutex_ = owner_->OpenNamedMutex(name);
  if (mutex_ == 0) return;
  const double deadline = owner_->Now() + std::max(seconds, 0.0);
  for (;;) {
    held_ = owner_->WaitForMutex(mutex_, 0);
    const double now = owner_->Now();
    if (held_ || now >= deadline || owner_->Closing()) return;
    owner_->WaitUntil(std::min(deadline, now + kAskAgainAfter));
  }
}

NamedMutexLock::~NamedMutexLock() {
  if (held_) owner_->ReleaseMutex(mutex_);
  if (mutex_ != 0) owner_->CloseHandle(mutex_);
}

void ProcessHandle::Close() {
  if (owner_ != nullptr && handle_ != 0) owner_->CloseHandle(handle_);
  owner_ = nullptr;
  handle_ = 0;
}

}  // namespace platform
