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

BOOL WINAPI OnConsoleControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  Platform* os = interrupted_platform.load();
  if (os == nullptr) return FALSE;
  os->Interrupt();
  return TRUE;  // the program ends itself, once the routine has cleaned up
}

}  // namespace

Win32Console::Win32Console() {
  for (int k = 0; k < 3; ++k) handles_[k] = ::GetStdHandle(kStdHandles[k]);
}

bool Win32Console::IsConsole(StdStream stream) {
  DWORD mode = 0;
  HANDLE handle = static_cast<HANDLE>(handles_[static_cast<int>(stream)]);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode);
}

bool Win32Console::WriteWide(StdStream stream, std::u16string_view text) {
  HANDLE handle = static_cast<HANDLE>(handles_[static_cast<int>(stream)]);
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
  HANDLE handle = static_cast<HANDLE>(handles_[static_cast<int>(stream)]);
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
  if (!::ReadConsoleW(static_cast<HANDLE>(handles_[0]), buffer, wanted, &got, nullptr)) return 0;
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
