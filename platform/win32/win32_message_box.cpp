// A modeless message box that is a real MessageBoxW: the "#32770" window,
// its icon, its OK button and its text are exactly what Windows makes, so a
// program that looks for a message box finds ours as it would find any.
//
// MessageBoxW does not return until the box is closed, so it runs on a small
// worker thread; hooks on that thread tell us the box's handle once it is up.
#include "platform/win32/win32_platform.h"

#include <cwchar>
#include <string>

#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_util.h"

#include <process.h>  // _beginthreadex

#include "platform/win32/windows_api.h"

namespace platform {

using win32::FromNative;
using win32::ToNative;
using win32::Wide;

namespace {

// How long ShowMessageBox waits for the box to come up.
constexpr DWORD kShowTimeoutMs = 5000;

// Shared by the caller and the worker; whichever lets go last frees it (the
// caller stops waiting after a while, the worker lives as long as the box).
struct BoxJob {
  LONG references = 2;
  HWND owner = nullptr;
  std::wstring text;
  std::wstring caption;
  // An ANSI program's box: MessageBoxA, with the code page's bytes.
  bool ansi = false;
  std::string ansi_text;
  std::string ansi_caption;
  UINT type = MB_OK;
  std::uint32_t question = 0;  // a question box: who waits for the answer
  HANDLE shown = nullptr;      // set once the box is up, or MessageBoxW has given up
  HWND box = nullptr;          // written before `shown` is set
  // The worker's own progress, read only by its hook.
  bool initialised = false;
  bool signalled = false;
};

void Release(BoxJob* job) {
  if (::InterlockedDecrement(&job->references) == 0) {
    ::CloseHandle(job->shown);
    delete job;
  }
}

// Hooks take no context; each worker watches for its own box.
thread_local BoxJob* t_job = nullptr;

bool IsDialog(HWND hwnd) {
  wchar_t cls[16] = {};
  return ::GetClassNameW(hwnd, cls, 16) > 0 && std::wcscmp(cls, L"#32770") == 0;
}

// Sees every message the worker's windows have handled. The box is ready
// once WM_INITDIALOG is done (Wine's MessageBoxW removes the buttons it does
// not need there) and the box is on screen.
LRESULT CALLBACK WatchBox(int code, WPARAM w, LPARAM l) {
  BoxJob* job = t_job;
  if (code == HC_ACTION && job != nullptr && !job->signalled) {
    const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(l);
    if (job->box == nullptr && call->message == WM_INITDIALOG && IsDialog(call->hwnd)) {
      job->box = call->hwnd;
      job->initialised = true;
    }
    if (job->initialised && call->hwnd == job->box && ::IsWindowVisible(job->box)) {
      job->signalled = true;
      ::SetEvent(job->shown);
    }
  }
  return ::CallNextHookEx(nullptr, code, w, l);
}

unsigned __stdcall RunBox(void* parameter) {
  auto* job = static_cast<BoxJob*>(parameter);
  t_job = job;
  HHOOK hook = ::SetWindowsHookExW(WH_CALLWNDPROCRET, &WatchBox, nullptr, ::GetCurrentThreadId());
  const int answer =
      job->ansi
          ? ::MessageBoxA(job->owner, job->ansi_text.c_str(), job->ansi_caption.c_str(), job->type)
          : ::MessageBoxW(job->owner, job->text.c_str(), job->caption.c_str(), job->type);
  if (hook != nullptr) ::UnhookWindowsHookEx(hook);
  if (job->question != 0) {
    // The answer goes back to the owner's thread through its window.
    ::PostMessageW(job->owner, win32::QuestionAnsweredMessage(), job->question, answer == IDYES);
  }
  t_job = nullptr;
  ::SetEvent(job->shown);  // in case it never came up: the caller stops waiting
  Release(job);
  return 0;
}

}  // namespace

unsigned win32::QuestionAnsweredMessage() {
  static const UINT message = ::RegisterWindowMessageW(L"BrixQuestionAnswered");
  return message;
}

Hwnd Win32Platform::ShowMessageBox(Hwnd owner, std::string_view text, std::string_view caption) {
  return ShowBox(owner, text, caption, MB_OK, 0);
}

Hwnd Win32Platform::ShowQuestionBox(Hwnd owner, std::string_view text, std::string_view caption,
                                    std::function<void(bool yes)> answered) {
  const std::uint32_t question = next_question_++;
  questions_[question] = std::move(answered);
  const Hwnd box = ShowBox(owner, text, caption, MB_YESNO, question);
  if (box == 0) questions_.erase(question);
  return box;
}

void Win32Platform::Answered(std::uint32_t question, bool yes) {
  auto found = questions_.find(question);
  if (found == questions_.end()) return;
  std::function<void(bool)> answered = std::move(found->second);
  questions_.erase(found);
  if (answered) answered(yes);
}

Hwnd Win32Platform::ShowBox(Hwnd owner, std::string_view text, std::string_view caption,
                            unsigned type, std::uint32_t question) {
  auto* job = new BoxJob;
  job->owner = ToNative<HWND>(owner);
  job->text = Wide(text);
  job->caption = Wide(caption);
  job->ansi = ansi_;
  if (ansi_) {
    job->ansi_text = win32::ToAnsiCodePage(text);
    job->ansi_caption = win32::ToAnsiCodePage(caption);
  }
  job->type = type;
  job->question = question;
  job->shown = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (job->shown == nullptr) {
    delete job;
    return 0;
  }
  HANDLE thread = reinterpret_cast<HANDLE>(::_beginthreadex(nullptr, 0, &RunBox, job, 0, nullptr));
  if (thread == nullptr) {
    ::CloseHandle(job->shown);
    delete job;
    return 0;
  }
  ::CloseHandle(thread);

  // While the box comes up it sends to its owner, which is ours (disabling
  // it, activation): answer sent messages, and leave posted ones for the
  // next Yield.
  const std::uint64_t deadline = win32::MonotonicMilliseconds() + kShowTimeoutMs;
  for (;;) {
    const std::uint64_t now = win32::MonotonicMilliseconds();
    if (now >= deadline) break;
    DWORD woke = ::MsgWaitForMultipleObjectsEx(1, &job->shown, static_cast<DWORD>(deadline - now),
                                               QS_SENDMESSAGE, 0);
    if (woke != WAIT_OBJECT_0 + 1) break;
    MSG msg;
    ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
  Hwnd box = 0;
  if (::WaitForSingleObject(job->shown, 0) == WAIT_OBJECT_0) box = FromNative(job->box);
  Release(job);
  return box;
}

}  // namespace platform
