// brixkit.dll loaded and let go as a program does: a thread that called it
// ends after the program's FreeLibrary, and the DLL must be gone by then
// and the thread end cleanly (a thread_local object with a destructor in
// the DLL once kept it loaded and then crashed the thread's end). Run it
// under Wine (or on Windows) from the Windows build, where it finds
// brixkit.dll in ../../library. Prints one line per check and then
// "N passed, M failed".
#include <string>

#include "dll_check.h"

namespace {

using windows_check::Check;

using dll_check::CallUtf8;
using dll_check::DllPath;
using dll_check::Lookup;

struct Worker {
  CallUtf8 call = nullptr;
  HANDLE called = nullptr;
  HANDLE may_end = nullptr;
  std::string answer;
};

DWORD WINAPI WorkerThread(void* context) {
  auto& worker = *static_cast<Worker*>(context);
  char answer[256] = "";
  worker.call("ReverseText abc", answer, sizeof answer);
  worker.answer = answer;
  ::SetEvent(worker.called);
  ::WaitForSingleObject(worker.may_end, INFINITE);
  return 7;
}

}  // namespace

int main() {
  const std::wstring path = DllPath();
  HMODULE dll = ::LoadLibraryW(path.c_str());
  Check(dll != nullptr, "brixkit.dll loads",
        dll != nullptr ? "" : std::to_string(::GetLastError()));
  if (dll == nullptr) {
    return windows_check::Summary();
  }
  Worker worker;
  worker.call = Lookup(dll);
  Check(worker.call != nullptr, "BrixCallUtf8 is exported under its plain name");
  worker.called = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  worker.may_end = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE thread = ::CreateThread(nullptr, 0, WorkerThread, &worker, 0, nullptr);
  ::WaitForSingleObject(worker.called, 10000);
  Check(worker.answer == R"({"routine":"ReverseText","arguments":{"text":"abc"},"result":"cba"})",
        "a thread of the program calls", worker.answer);

  // The program lets the DLL go while that thread still runs.
  ::FreeLibrary(dll);
  Check(::GetModuleHandleW(L"brixkit.dll") == nullptr,
        "after the program's last FreeLibrary the DLL is gone");
  ::SetEvent(worker.may_end);
  const bool ended = ::WaitForSingleObject(thread, 10000) == WAIT_OBJECT_0;
  DWORD code = 0;
  ::GetExitCodeThread(thread, &code);
  Check(ended && code == 7, "then the thread ends cleanly", "exit code " + std::to_string(code));

  // Loaded again, it works as new.
  dll = ::LoadLibraryW(path.c_str());
  auto call = Lookup(dll);
  char answer[256] = "";
  call("ReverseText xy", answer, sizeof answer);
  Check(
      std::string(answer) == R"({"routine":"ReverseText","arguments":{"text":"xy"},"result":"yx"})",
      "loaded again, it answers", answer);
  ::FreeLibrary(dll);
  Check(::GetModuleHandleW(L"brixkit.dll") == nullptr, "and is gone again after FreeLibrary");

  return windows_check::Summary();
}
