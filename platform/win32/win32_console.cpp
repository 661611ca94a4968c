#include "platform/win32/win32_console.h"

#include <algorithm>
#include <atomic>

#include "platform/win32/windows_api.h"

namespace platform::win32 {

namespace {

constexpr DWORD kStdHandles[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};

// One console call at most this long: WriteConsoleW is said to fail on very
// long texts on some Windows versions.
constexpr std::size_t kLongestWrite = 8192;

std::atomic<Platform*> interrupted_platform{nullptr};
// Whether the program waits in ReadConsoleW for a typed line.
std::atomic<bool> reading_console{false};

// Windows ends a console read on Ctrl-C; Wine 8 goes on waiting for Enter.
// So, should the read still wait a moment after the interrupt, an Enter
// typed into the console ends it, and the read then gives the end of input.
void WakeConsoleRead() {
  ::Sleep(100);
  if (!reading_console) return;
  HANDLE input =
      ::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
  if (input == INVALID_HANDLE_VALUE) return;
  INPUT_RECORD enter[2]{};
  for (int k = 0; k < 2; ++k) {
    enter[k].EventType = KEY_EVENT;
    enter[k].Event.KeyEvent.bKeyDown = k == 0;
    enter[k].Event.KeyEvent.wRepeatCount = 1;
    enter[k].Event.KeyEvent.wVirtualKeyCode = VK_RETURN;
    enter[k].Event.KeyEvent.uChar.UnicodeChar = L'\r';
  }
  DWORD written = 0;
  ::WriteConsoleInputW(input, enter, 2, &written);
  ::CloseHandle(input);
}

BOOL WINAPI OnConsoleControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  Platform* os = interrupted_platform.load();
  if (os == nullptr) return FALSE;
  os->Interrupt();
  WakeConsoleRead();
  return TRUE;  // the program ends itself, once the routine has cleaned up
}

bool Usable(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }

}  // namespace

Win32Console::Win32Console(bool parent_console) {
  for (int k = 0; k < 3; ++k) handles_[k] = ::GetStdHandle(kStdHandles[k]);
  may_attach_ = parent_console && !(Usable(handles_[1]) && Usable(handles_[2]));
}

void* Win32Console::Handle(StdStream stream) {
  const int k = static_cast<int>(stream);
  if (stream == StdStream::kInput || Usable(handles_[k]) || !may_attach_) return handles_[k];
  may_attach_ = false;
  if (!::AttachConsole(ATTACH_PARENT_PROCESS)) return handles_[k];
  HANDLE output =
      ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
  if (!Usable(output)) return handles_[k];
  // cmd does not wait for a windowed program: its prompt is already there,
  // so what we write starts on a line of its own.
  DWORD written = 0;
  ::WriteFile(output, "\r\n", 2, &written, nullptr);
  for (int s = 1; s < 3; ++s) {
    if (!Usable(handles_[s])) handles_[s] = output;
  }
  return handles_[k];
}

bool Win32Console::IsConsole(StdStream stream) {
  DWORD mode = 0;
  HANDLE handle = static_cast<HANDLE>(Handle(stream));
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode);
}

bool Win32Console::WriteWide(StdStream stream, std::u16string_view text) {
  HANDLE handle = static_cast<HANDLE>(Handle(stream));
  while (!text.empty()) {
    std::size_t piece = std::min(text.size(), kLongestWrite);
    // Never part a surrogate pair between two calls.
    if (piece < text.size() && text[piece - 1] >= 0xD800 && text[piece - 1] <= 0xDBFF) --piece;
    DWORD written = 0;
    if (!::WriteConsoleW(handle, text.data(), static_cast<DWORD>(piece), &written, nullptr) ||
        written == 0) {
      return false;
    }
    text.remove_prefix(std::min<std::size_t>(written, text.size()));
  }
  return true;
}

bool Win32Console::WriteBytes(StdStream stream, std::string_view bytes) {
  HANDLE handle = static_cast<HANDLE>(Handle(stream));
  while (!bytes.empty()) {
    DWORD written = 0;
    const auto piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
    if (!::WriteFile(handle, bytes.data(), piece, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

std::size_t Win32Console::ReadWide(char16_t* buffer, std::size_t capacity) {
  DWORD got = 0;
  const auto wanted = static_cast<DWORD>(std::min<std::size_t>(capacity, 1u << 16));
  reading_console = true;
  const BOOL read = ::ReadConsoleW(static_cast<HANDLE>(handles_[0]), buffer, wanted, &got, nullptr);
  reading_console = false;
  // A line cut short by Ctrl-C is not the user's: the input ends there.
  Platform* os = interrupted_platform.load();
  if (!read || (os != nullptr && os->Interrupted())) return 0;
  return got;
}

std::size_t Win32Console::ReadBytes(char* buffer, std::size_t capacity) {
  DWORD got = 0;
  const auto wanted = static_cast<DWORD>(std::min<std::size_t>(capacity, 1u << 20));
  // A pipe whose writer has gone reports an error: the end of the input.
  if (!::ReadFile(static_cast<HANDLE>(handles_[0]), buffer, wanted, &got, nullptr)) return 0;
  return got;
}

void CatchInterrupts(Platform& os) {
  interrupted_platform = &os;
  // A process started in a new process group has Ctrl-C switched off; the
  // user's Ctrl-C is meant for it all the same.
  ::SetConsoleCtrlHandler(nullptr, FALSE);
  ::SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

}  // namespace platform::win32
