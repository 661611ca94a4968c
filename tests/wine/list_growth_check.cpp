// Whether a list entry that grows between our LB_GETTEXTLEN and our
// LB_GETTEXT can write past the buffer we sized from the first: across two
// processes, as the client and we run. A second copy of this program plays
// an ANSI client whose list entry grows whenever it is told to; this one
// reads the entry the way a routine does and looks at what lies past its
// buffer. Prints one line per check and then "N passed, M failed".
//
//   list_growth_check.exe            starts its client itself
//   list_growth_check.exe --client   the client
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/messages.h"
#include "platform/platform.h"
#include "platform/win32/win32_platform.h"

// The client and the raw reads go to Windows itself, without our layer.
#include "platform/win32/windows_api.h"

namespace {

constexpr wchar_t kClientClass[] = L"BrixGrowingList";
constexpr char kClientClassA[] = "BrixGrowingList";
constexpr UINT kGrow = WM_USER + 1;          // wParam: the entry's new length
constexpr UINT kGrowOnLength = WM_USER + 2;  // wParam: grow to this after the next length
constexpr std::size_t kShort = 5;
constexpr std::size_t kLong = 300;

// ---- The client --------------------------------------------------------------

std::string g_entry(kShort, 'a');
std::size_t g_grow_after_length = 0;

LRESULT CALLBACK ClientProc(HWND window, UINT msg, WPARAM w, LPARAM l) {
  switch (msg) {
    case kGrow:
      g_entry.assign(static_cast<std::size_t>(w), 'b');
      return 0;
    case kGrowOnLength:
      g_grow_after_length = static_cast<std::size_t>(w);
      return 0;
    case LB_GETTEXTLEN: {
      const auto length = static_cast<LRESULT>(g_entry.size());
      // The entry grows right after it was measured: new text came in.
      if (g_grow_after_length != 0) {
        g_entry.assign(g_grow_after_length, 'c');
        g_grow_after_length = 0;
      }
      return length;
    }
    case LB_GETTEXT:
      std::memcpy(reinterpret_cast<char*>(l), g_entry.c_str(), g_entry.size() + 1);
      return static_cast<LRESULT>(g_entry.size());
    case WM_DESTROY:
      ::PostQuitMessage(0);
      return 0;
    default:
      return ::DefWindowProcA(window, msg, w, l);
  }
}

int RunClient() {
  WNDCLASSA cls{};
  cls.lpfnWndProc = ClientProc;
  cls.hInstance = ::GetModuleHandleA(nullptr);
  cls.lpszClassName = kClientClassA;
  ::RegisterClassA(&cls);
  ::CreateWindowA(kClientClassA, "growing list", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                  nullptr, cls.hInstance, nullptr);
  MSG message;
  while (::GetMessageA(&message, nullptr, 0, 0) > 0) ::DispatchMessageA(&message);
  return 0;
}

// ---- The reader --------------------------------------------------------------

int g_passed = 0;
int g_failed = 0;

void Check(const std::string& name, bool ok, const std::string& detail) {
  (ok ? g_passed : g_failed)++;
  std::printf("%s %s  (%s)\n", ok ? "PASS" : "FAIL", name.c_str(), detail.c_str());
  std::fflush(stdout);
}

// What a read into a buffer sized by an earlier length did: `room`
// characters, then a guard of marked characters.
struct Read {
  LRESULT result = 0;
  std::size_t inside = 0;  // characters written inside the buffer
  std::size_t past = 0;    // characters written past it, in the guard
};

Read ReadInto(HWND list, std::size_t room) {
  constexpr wchar_t kMark = 0xBEEF;
  std::vector<wchar_t> buffer(room + kLong * 2, kMark);
  DWORD_PTR result = 0;
  ::SendMessageTimeoutW(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer.data()), SMTO_NORMAL,
                        5000, &result);
  Read read;
  read.result = static_cast<LRESULT>(result);
  for (std::size_t k = 0; k < buffer.size(); ++k) {
    if (buffer[k] != kMark) ++(k < room ? read.inside : read.past);
  }
  return read;
}

int RunReader() {
  wchar_t self[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring command = L"\"" + std::wstring(self) + L"\" --client";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION client{};
  if (!::CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &client)) {
    std::printf("FAIL cannot start the client\n0 passed, 1 failed\n");
    return 1;
  }
  ::CloseHandle(client.hThread);
  HWND list = nullptr;
  for (int k = 0; k < 300 && list == nullptr; ++k) {
    list = ::FindWindowW(kClientClass, nullptr);
    if (list == nullptr) ::Sleep(100);
  }
  Check("the client's list comes up", list != nullptr, "");

  // A plain read, nothing growing: the entry whole.
  ::SendMessageW(list, kGrow, kShort, 0);
  const Read plain = ReadInto(list, kShort + 1);
  Check("an entry that holds still comes whole", plain.inside == kShort + 1 && plain.past == 0,
        "LB_GETTEXT answered " + std::to_string(plain.result) + ", " +
            std::to_string(plain.inside) + " characters written");

  // Measured at 5, then grown to 3000 before the text is asked for: Wine
  // asks the length itself before passing LB_GETTEXT on, and copies back
  // what the client wrote.
  ::SendMessageW(list, kGrow, kShort, 0);
  const LRESULT measured = ::SendMessageW(list, LB_GETTEXTLEN, 0, 0);
  ::SendMessageW(list, kGrow, kLong, 0);
  const std::size_t room = static_cast<std::size_t>(measured) + 1;
  const Read raw = ReadInto(list, room);
  // The fact our reads guard against: Wine copies back the whole grown
  // entry, whatever the buffer (this program crashed on it before the guard).
  Check("Wine writes an entry that grew after its length was read past a buffer of that length",
        measured == static_cast<LRESULT>(kShort) && raw.past == kLong - kShort,
        "measured " + std::to_string(measured) + ", grown to " + std::to_string(kLong) +
            "; LB_GETTEXT answered " + std::to_string(raw.result) + ", wrote " +
            std::to_string(raw.inside) + " characters inside a buffer of " + std::to_string(room) +
            " and " + std::to_string(raw.past) + " past it");
  // The platform's read, the same race between its own length and the text.
  platform::Win32Platform os;
  platform::SetCurrent(&os);
  ::SendMessageW(list, kGrow, kShort, 0);
  ::SendMessageW(list, kGrowOnLength, kLong, 0);
  const auto handle = static_cast<platform::Hwnd>(reinterpret_cast<std::uintptr_t>(list));
  const std::string read = os.SendMessageGetText(handle, platform::kLbGetText, 0, kShort + 1);
  Check(
      "the platform's read of an entry that grew after its own length comes whole, within "
      "its buffer",
      read == std::string(kLong, 'c'), std::to_string(read.size()) + " characters");

  ::PostMessageW(list, WM_CLOSE, 0, 0);
  if (::WaitForSingleObject(client.hProcess, 10000) != WAIT_OBJECT_0) {
    ::TerminateProcess(client.hProcess, 1);
  }
  ::CloseHandle(client.hProcess);
  std::printf("%d passed, %d failed\n", g_passed, g_failed);
  return g_failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--client") == 0) return RunClient();
  return RunReader();
}
