// A program calling brixkit.dll from a thread with a window, while another
// of our programs holds the client's turn: the call waits for the turn up
// to its bound, and the caller's window goes on answering meanwhile (its
// timer ticks). The "client" is a frame window of the check's own, so the
// turn is named after this process, and a second thread holds it. Run it
// under Wine (or on Windows) from the Windows build, where it finds
// brixkit.dll in ../../library. Prints one line per check and then
// "N passed, M failed".
#include <string>

#include "dll_check.h"

namespace {

using windows_check::Check;

int g_ticks = 0;

LRESULT CALLBACK CountTicks(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_TIMER) ++g_ticks;
  return ::DefWindowProcW(window, message, w, l);
}

HWND MakeWindow(const wchar_t* cls, WNDPROC proc) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = proc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = cls;
  ::RegisterClassW(&wc);
  return ::CreateWindowW(cls, L"", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                         wc.hInstance, nullptr);
}

struct Holder {
  std::wstring name;
  HANDLE held = nullptr;
  HANDLE may_end = nullptr;
};

DWORD WINAPI HoldTheTurn(void* context) {
  auto& holder = *static_cast<Holder*>(context);
  HANDLE turn = ::CreateMutexW(nullptr, FALSE, holder.name.c_str());
  ::WaitForSingleObject(turn, INFINITE);
  ::SetEvent(holder.held);
  ::WaitForSingleObject(holder.may_end, INFINITE);
  ::ReleaseMutex(turn);
  ::CloseHandle(turn);
  return 0;
}

}  // namespace

int main() {
  HMODULE dll = ::LoadLibraryW(dll_check::DllPath().c_str());
  Check(dll != nullptr, "brixkit.dll loads");
  if (dll == nullptr) return windows_check::Summary();
  const dll_check::CallUtf8 call = dll_check::Lookup(dll);

  const HWND frame = MakeWindow(L"AOL Frame25", ::DefWindowProcW);
  const HWND caller = MakeWindow(L"TurnWaitCaller", CountTicks);
  Check(frame != nullptr && caller != nullptr, "the client's frame and the caller's window");

  Holder holder;
  holder.name = L"Local\\BrixIdler.ClientTurn." + std::to_wstring(::GetCurrentProcessId());
  holder.held = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  holder.may_end = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE thread = ::CreateThread(nullptr, 0, HoldTheTurn, &holder, 0, nullptr);
  Check(::WaitForSingleObject(holder.held, 10000) == WAIT_OBJECT_0,
        "another thread holds the turn");

  ::SetTimer(caller, 1, 100, nullptr);
  const DWORD start = ::GetTickCount();
  char answer[512] = "";
  call("ChatSend hi", answer, sizeof answer);
  const DWORD took = ::GetTickCount() - start;
  ::KillTimer(caller, 1);
  Check(std::string(answer).find("did nothing") != std::string::npos,
        "the call does nothing without the turn", answer);
  Check(took >= 1500, "it waited for the turn up to its bound", std::to_string(took) + " ms");
  // A 100 ms timer over a wait of about 2 s: a wait that blocked the thread
  // would let it tick no time at all.
  Check(g_ticks >= static_cast<int>(took / 100) / 2, "the caller's timer ticked while it waited",
        std::to_string(g_ticks) + " ticks in " + std::to_string(took) + " ms");

  ::SetEvent(holder.may_end);
  ::WaitForSingleObject(thread, 10000);
  ::FreeLibrary(dll);
  return windows_check::Summary();
}
