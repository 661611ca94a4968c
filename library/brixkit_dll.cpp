// brixkit.dll's entry points: each call gets a platform of its own over the
// real Windows, made when the call comes and gone when it ends, one call in
// the process at a time. Nothing is kept between calls but each thread's
// last answer.
#include <functional>
#include <string>

#include "brix/brixkit.h"
#include "library/calls.h"
#include "platform/platform.h"
#include "platform/win32/process_lock.h"
#include "platform/win32/threads.h"
#include "platform/win32/win32_platform.h"

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows' wchar_t is UTF-16");

namespace {

std::string OnOwnPlatform(const std::function<std::string()>& call) {
  const platform::win32::ProcessLock one_at_a_time;
  platform::Win32Platform os;
  const platform::ScopedPlatform installed(os);
  return call();
}

const brixkit::Caller& Caller() {
  static const brixkit::Caller caller{OnOwnPlatform, platform::win32::CurrentThread,
                                      platform::win32::ThreadRunning};
  return caller;
}

const char16_t* In(const wchar_t* text) { return reinterpret_cast<const char16_t*>(text); }
char16_t* Out(wchar_t* text) { return reinterpret_cast<char16_t*>(text); }

}  // namespace

extern "C" {

int BRIXKIT_CALL BrixCallW(const wchar_t* line, wchar_t* answer, int answerSize) {
  return brixkit::CallUtf16(In(line), Out(answer), answerSize, Caller());
}

int BRIXKIT_CALL BrixCallUtf8(const char* line, char* answer, int answerSize) {
  return brixkit::CallUtf8(line, answer, answerSize, Caller());
}

int BRIXKIT_CALL BrixLastAnswerW(wchar_t* answer, int answerSize) {
  return brixkit::LastAnswerUtf16(Out(answer), answerSize);
}

int BRIXKIT_CALL BrixLastAnswerUtf8(char* answer, int answerSize) {
  return brixkit::LastAnswerUtf8(answer, answerSize);
}

int BRIXKIT_CALL BrixRoutinesW(wchar_t* answer, int answerSize) {
  return brixkit::RoutinesUtf16(Out(answer), answerSize);
}

int BRIXKIT_CALL BrixRoutinesUtf8(char* answer, int answerSize) {
  return brixkit::RoutinesUtf8(answer, answerSize);
}

int BRIXKIT_CALL BrixVersionW(wchar_t* answer, int answerSize) {
  return brixkit::VersionUtf16(Out(answer), answerSize);
}

int BRIXKIT_CALL BrixVersionUtf8(char* answer, int answerSize) {
  return brixkit::VersionUtf8(answer, answerSize);
}

// Loading and unloading ask nothing of the DLL: a call makes what it needs
// when it comes. (Windows' own signature: BOOL WINAPI DllMain(HINSTANCE,
// DWORD, LPVOID).)
int __stdcall DllMain(void* /*module*/, unsigned long /*reason*/, void* /*reserved*/) { return 1; }

}  // extern "C"
