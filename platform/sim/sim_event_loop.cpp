// The simulated event loop: the queue, timers, scheduled actions and the
// virtual clock.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/sim/sim_internal.h"
#include "platform/sim/sim_platform.h"

namespace platform::sim {
namespace {

// Windows raises intervals below this to it.
constexpr double kMinimumTimerInterval = 0.010;
// RunMessageLoop gives up after this much virtual time with nothing ending it.
constexpr double kRunLimit = 24 * 3600.0;

}  // namespace

double SimPlatform::Now() { return now_; }

bool SimPlatform::Closing() { return closing_; }

void SimPlatform::Interrupt() {
  Log("Interrupt");
  interrupted_ = true;
  closing_ = true;
}

bool SimPlatform::Interrupted() { return interrupted_; }

void SimPlatform::PostQuitMessage(int exit_code) {
  Log("PostQuitMessage").numbers = {exit_code};
  closing_ = true;
  exit_code_ = exit_code;
}

bool SimPlatform::SetTimer(Hwnd window, std::uint32_t id, std::uint32_t milliseconds) {
  CallRecord& call = Log("SetTimer", window);
  call.numbers = {id, milliseconds};
  if (Find(window) == nullptr) return false;
  const double interval = std::max(kMinimumTimerInterval, milliseconds / 1000.0);
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                               [&](const Timer& t) { return t.window == window && t.id == id; }),
                timers_.end());
  timers_.push_back({window, id, interval, now_ + interval, next_seq_++});
  calls_.back().result = id;
  return true;
}

bool SimPlatform::KillTimer(Hwnd window, std::uint32_t id) {
  CallRecord& call = Log("KillTimer", window);
  call.numbers = {id};
  const auto before = timers_.size();
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                               [&](const Timer& t) { return t.window == window && t.id == id; }),
                timers_.end());
  const bool killed = timers_.size() != before;
  calls_.back().result = killed;
  return killed;
}

void SimPlatform::At(double time, std::function<void()> action) {
  scheduled_.push_back({time, next_seq_++, std::move(action)});
}

// Tab in a window with dialog navigation moves the focus to the next tab
// stop among its controls, as IsDialogMessage does in the message loop.
bool SimPlatform::DialogNavigate(const Posted& posted) {
  if (!posted.input || posted.msg != kWmKeyDown || posted.w != kVkTab) return false;
  const Window* control = Find(posted.window);
  if (control == nullptr) return false;
  const Window* top = control;
  while (top->parent != 0) top = Find(top->parent);
  if (!top->dialog_navigation) return false;
  std::vector<Hwnd> stops;
  for (Hwnd child : top->children) {
    const Window* c = Find(child);
    if (c->tab_stop && c->visible) stops.push_back(child);
  }
  if (stops.empty()) return true;
  auto it = std::find(stops.begin(), stops.end(), focus_);
  focus_ = (it == stops.end() || it + 1 == stops.end()) ? stops.front() : *(it + 1);
  return true;
}

// Dispatches everything in the queue, including what handlers post meanwhile.
// Messages of a process that is held (hung, or blocked in Sleep or a send)
// stay in the queue, in their order, for when it runs again; each process
// has a queue of its own on Windows, so the others' messages go past them.
bool SimPlatform::ProcessPosted() {
  bool any = false;
  for (std::size_t k = 0; k < queue_.size();) {
    const Posted posted = queue_[k];
    const Window* target = Find(posted.window);
    if (target != nullptr && Held(target->pid)) {
      ++k;
      continue;
    }
    queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(k));
    any = true;
    // A handler may post, or end a process and take its messages away:
    // look from the front again after each one.
    k = 0;
    if (target == nullptr) continue;  // its window is gone
    if (posted.show >= 0) {
      ApplyShow(posted.window, posted.show);
      continue;
    }
    if (DialogNavigate(posted)) continue;
    if (posted.input && posted.msg == kWmKeyUp && posted.w == kVkTab) continue;
    Message message{posted.msg, posted.w, posted.l, {}, nullptr};
    Dispatch(posted.window, message);
  }
  return any;
}

bool SimPlatform::HasDeliverable() const {
  return std::any_of(queue_.begin(), queue_.end(), [&](const Posted& posted) {
    const Window* target = Find(posted.window);
    return target == nullptr || !Held(target->pid);
  });
}

// Fires each timer that is due once. A timer that fell behind (its handler
// waited past several periods) fires once and keeps its phase, as Windows
// coalesces missed ticks.
bool SimPlatform::FireDueTimers() {
  std::vector<Timer> due;
  for (const Timer& t : timers_) {
    // A held process's timers wait; when it runs again each fires once.
    if (t.due <= now_ && !Held(Find(t.window)->pid)) due.push_back(t);
  }
  std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) {
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  for (const Timer& fired : due) {
    auto it = std::find_if(timers_.begin(), timers_.end(), [&](const Timer& t) {
      return t.window == fired.window && t.id == fired.id && t.seq == fired.seq;
    });
    if (it == timers_.end() || it->due > now_) continue;  // killed or reset meanwhile
    const double periods = std::floor((now_ - it->due) / it->interval) + 1;
    it->due += periods * it->interval;
    Message message{kWmTimer, fired.id, 0, {}, nullptr};
    Dispatch(fired.window, message);
  }
  return !due.empty();
}

bool SimPlatform::RunDueActions() {
  bool any = false;
  for (;;) {
    auto it = std::min_element(scheduled_.begin(), scheduled_.end(),
                               [](const Scheduled& a, const Scheduled& b) {
                                 return a.time != b.time ? a.time < b.time : a.seq < b.seq;
                               });
    if (it == scheduled_.end() || it->time > now_) return any;
    std::function<void()> action = std::move(it->action);
    scheduled_.erase(it);
    ProcessScope outside(*this, 0);
    action();
    any = true;
  }
}

// Everything that is due now, until nothing is left.
void SimPlatform::ProcessPending() {
  for (int guard = 0; guard < 100000; ++guard) {
    bool any = RunDueActions();
    any = ProcessPosted() || any;
    // Paints come once the posted messages are handled, before the timers,
    // as Windows orders WM_PAINT and WM_TIMER behind the posted messages.
    any = PaintDue() || any;
    any = FireDueTimers() || any;
    if (!any) return;
  }
}

double SimPlatform::NextEventTime() const {
  double next = std::numeric_limits<double>::infinity();
  for (const Timer& t : timers_) {
    if (!Held(Find(t.window)->pid)) next = std::min(next, t.due);
  }
  for (const Scheduled& s : scheduled_) next = std::min(next, s.time);
  // A hang that ends lets its process's waiting messages and timers go.
  for (const auto& [pid, process] : processes_) {
    if (IsHung(pid)) next = std::min(next, process->hung_until);
  }
  return next;
}

void SimPlatform::Block(Pid pid, double deadline) {
  const Pid previous = blocked_pid_;
  blocked_pid_ = pid;
  for (;;) {
    ProcessPending();
    if (now_ >= deadline) break;
    now_ = std::max(now_, std::min(NextEventTime(), deadline));
  }
  blocked_pid_ = previous;
}

void SimPlatform::Sleep(double seconds) {
  Log("Sleep").numbers = {static_cast<std::int64_t>(std::llround(seconds * 1000))};
  if (!(seconds > 0)) return;
  if (current_pid_ == kProgramPid) {
    Block(kProgramPid, now_ + seconds);
  } else if (current_pid_ != 0) {
    // A handler of another process cannot stop midway here: its process
    // hangs from now on instead, and whoever sends to it waits.
    Hang(current_pid_, seconds);
  }
}

void SimPlatform::Yield() {
  Log("Yield");
  now_ += yield_step_;
  ProcessPending();
}

void SimPlatform::WaitUntil(double deadline) {
  Log("WaitUntil").numbers = {static_cast<std::int64_t>(std::llround(deadline * 1000))};
  for (;;) {
    ProcessPending();
    if (closing_ || now_ >= deadline) return;
    const double next = NextEventTime();
    now_ = std::max(now_, std::min(next, deadline));
  }
}

void SimPlatform::RunFor(double seconds) {
  ProcessScope outside(*this, kProgramPid);
  WaitUntil(now_ + seconds);
}

int SimPlatform::RunMessageLoop() {
  Log("RunMessageLoop");
  const double limit = now_ + kRunLimit;
  while (!closing_) {
    ProcessPending();
    if (closing_) break;
    if (HasDeliverable()) continue;
    const double next = NextEventTime();
    if (next > limit) break;  // nothing can happen any more
    now_ = std::max(now_, next);
  }
  return exit_code_;
}

}  // namespace platform::sim
