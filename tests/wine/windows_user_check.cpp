// brixkit and the substitute as Windows users meet them: brixkit in a real
// console and through a file, the substitute's help, its message box for a
// bad option and its File > Exit. Run it under Wine on Xvfb (or on Windows)
// from the Windows build, where it finds brixkit.exe and aol-substitute.exe
// beside its own folder (../../cli, ../../substitute). Prints one line per
// check and then "N passed, M failed".
//
// It makes a console of its own with code page 437, in which UTF-8 bytes
// would show as "├⌐": brixkit must write wide characters there. It types a
// batch into the console's input as key presses, and interrupts a batch
// with Ctrl-Break and Ctrl-C while a routine waits on the substitute (a
// routine that needs the client does nothing without one).
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "substitute/scenario.h"

#include "tests/wine/windows_check.h"

namespace {

using windows_check::Check;

std::wstring Folder() {
  wchar_t path[MAX_PATH];
  const DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring own(path, n);
  return own.substr(0, own.find_last_of(L"\\/") + 1);
}

std::string Utf8(const std::wstring& wide) {
  if (wide.empty()) return "";
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                      nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n,
                        nullptr, nullptr);
  return out;
}

std::string Hex(const std::string& bytes) {
  std::string out;
  char two[4];
  for (unsigned char c : bytes) {
    std::snprintf(two, sizeof two, "%02X", c);
    out += two;
  }
  return out;
}

// What a program wrote to standard error, its Windows line ends as "\n":
// the texts are compared line by line.
std::string WithoutCr(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

// A file the child writes into, read back afterwards; in the current
// folder, where the check runner keeps what a check leaves.
struct Capture {
  std::wstring path;
  HANDLE handle = INVALID_HANDLE_VALUE;
  explicit Capture(const wchar_t* name) : path(name) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    handle = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           &inherit, CREATE_ALWAYS, 0, nullptr);
  }
  ~Capture() {
    if (handle != INVALID_HANDLE_VALUE) ::CloseHandle(handle);
  }
  std::string Read() {
    ::CloseHandle(handle);
    handle = INVALID_HANDLE_VALUE;
    std::string out;
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    char buffer[4096];
    DWORD got = 0;
    while (::ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
      out.append(buffer, got);
    ::CloseHandle(file);
    return out;
  }
};

constexpr wchar_t kBrixkit[] = L"cli\\brixkit.exe";
constexpr wchar_t kSubstitute[] = L"substitute\\aol-substitute.exe";

// Starts a program of the build with the given standard handles (null: the
// console's own).
PROCESS_INFORMATION Start(const wchar_t* program, const std::wstring& arguments, HANDLE in,
                          HANDLE out, HANDLE err) {
  std::wstring command = L"\"" + Folder() + L"..\\..\\" + program + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in != nullptr ? in : ::GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = out != nullptr ? out : ::GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = err != nullptr ? err : ::GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process)) {
    std::printf("cannot start %ls (%lu)\n", program, ::GetLastError());
  }
  return process;
}

DWORD Finish(PROCESS_INFORMATION& process, DWORD milliseconds = 30000) {
  DWORD status = 0xFFFFFFFF;
  if (::WaitForSingleObject(process.hProcess, milliseconds) == WAIT_OBJECT_0) {
    ::GetExitCodeProcess(process.hProcess, &status);
  } else {
    ::TerminateProcess(process.hProcess, 99);
  }
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return status;
}

// The console's first row, as its screen buffer holds it.
std::wstring FirstRow(HANDLE screen) {
  wchar_t row[80];
  DWORD got = 0;
  ::ReadConsoleOutputCharacterW(screen, row, 80, COORD{0, 0}, &got);
  std::wstring text(row, got);
  return text.substr(0, text.find_last_not_of(L' ') + 1);
}

void Type(HANDLE input, const std::wstring& text) {
  for (wchar_t c : text) {
    INPUT_RECORD keys[2]{};
    for (int k = 0; k < 2; ++k) {
      keys[k].EventType = KEY_EVENT;
      keys[k].Event.KeyEvent.bKeyDown = k == 0;
      keys[k].Event.KeyEvent.wRepeatCount = 1;
      keys[k].Event.KeyEvent.uChar.UnicodeChar = c;
      keys[k].Event.KeyEvent.wVirtualKeyCode = c == L'\r' ? VK_RETURN : 0;
      if (c == 0x1A) {
        keys[k].Event.KeyEvent.wVirtualKeyCode = 'Z';
        keys[k].Event.KeyEvent.dwControlKeyState = LEFT_CTRL_PRESSED;
      }
    }
    DWORD written = 0;
    ::WriteConsoleInputW(input, keys, 2, &written);
  }
}

BOOL WINAPI Swallow(DWORD) { return TRUE; }

}  // namespace

int main() {
  // A console of our own, whatever this program was started with, in a code
  // page where UTF-8 bytes would show garbled.
  ::FreeConsole();
  Check(::AllocConsole() != 0, "a console of our own");
  ::SetConsoleOutputCP(437);
  ::SetConsoleCP(437);
  // Inheritable, so brixkit can be handed them as its standard handles.
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  HANDLE screen =
      ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    &inherit, OPEN_EXISTING, 0, nullptr);
  HANDLE input =
      ::CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    &inherit, OPEN_EXISTING, 0, nullptr);
  ::SetStdHandle(STD_OUTPUT_HANDLE, screen);
  ::SetStdHandle(STD_ERROR_HANDLE, screen);
  ::SetStdHandle(STD_INPUT_HANDLE, input);
  // Our own report still goes where this program's standard output went
  // at start: the C runtime holds that handle, not the console's.

  {
    DWORD written = 0;
    ::FillConsoleOutputCharacterW(screen, L' ', 80 * 5, COORD{0, 0}, &written);
    ::SetConsoleCursorPosition(screen, COORD{0, 0});
    auto kit = Start(kBrixkit, L"ReverseText \"caf\u00E9 \u03A9\"", nullptr, nullptr, nullptr);
    const DWORD status = Finish(kit);
    const std::wstring row = FirstRow(screen);
    Check(status == 0 && row == L"\u03A9 \u00E9fac",
          "a console shows every character in code page 437",
          "exit " + std::to_string(status) + ", row \"" + Utf8(row) + "\"");
  }
  {
    Capture out(L"pipe.out");
    auto kit = Start(kBrixkit, L"ReverseText \"caf\u00E9 \u03A9\"", nullptr, out.handle, nullptr);
    const DWORD status = Finish(kit);
    const std::string bytes = out.Read();
    Check(status == 0 && bytes ==
                             "\xCE\xA9 \xC3\xA9"
                             "fac\r\n",
          "a file gets the UTF-8 bytes, with Windows line ends",
          "exit " + std::to_string(status) + ", " + Hex(bytes));
  }
  {
    ::FlushConsoleInputBuffer(input);
    Type(input, L"ReverseText caf\u00E9\r\x1A\rReverseText never\r");
    Capture out(L"typed.out");
    auto kit = Start(kBrixkit, L"--batch", nullptr, out.handle, nullptr);
    const DWORD status = Finish(kit, 20000);
    const std::string bytes = out.Read();
    Check(
        status == 0 &&
            bytes ==
                "{\"line\":1,\"routine\":\"ReverseText\",\"arguments\":{\"text\":\"caf\xC3\xA9\"},"
                "\"result\":\"\xC3\xA9"
                "fac\"}\r\n",
        "a typed batch takes accents and ends at Ctrl+Z then Enter",
        "exit " + std::to_string(status) + ", " + bytes);
  }

  // A batch interrupted while a routine waits on the client: the substitute
  // runs, and WaitForChatRoom waits for a room it never opens.
  PROCESS_INFORMATION substitute = Start(kSubstitute, L"--room Lobby", nullptr, nullptr, nullptr);
  HWND frame = nullptr;
  for (int k = 0; k < 100 && (frame = ::FindWindowW(L"AOL Frame25", nullptr)) == nullptr; ++k) {
    ::Sleep(100);
  }
  Check(frame != nullptr, "the substitute starts");
  ::Sleep(500);
  {
    // Ctrl-C goes to every process on the console; ours is swallowed by a
    // handler of ours. (Ignoring it with a null handler instead passes the
    // ignoring on to brixkit under Wine 8, whatever brixkit then asks.)
    // Ctrl-Break, which brixkit takes the same way, cannot be tested so:
    // Wine 8 refuses an event for one process group (ERROR_INVALID_HANDLE)
    // and passes no Ctrl-Break on to the processes of a console.
    ::SetConsoleCtrlHandler(Swallow, TRUE);
    Capture in(L"calls.txt");
    const char calls[] = "--wait 30 WaitForChatRoom Nowhere\nReverseText never\n";
    DWORD written = 0;
    ::WriteFile(in.handle, calls, sizeof calls - 1, &written, nullptr);
    in.Read();
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE calls_in = ::CreateFileW(in.path.c_str(), GENERIC_READ, FILE_SHARE_READ, &inherit,
                                    OPEN_EXISTING, 0, nullptr);
    Capture out(L"interrupted.out");
    Capture err(L"interrupted.err");
    auto kit = Start(kBrixkit, L"--batch", calls_in, out.handle, err.handle);
    ::Sleep(3000);
    const DWORD started = ::GetTickCount();
    ::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    const DWORD status = Finish(kit, 20000);
    const DWORD took = ::GetTickCount() - started;
    ::CloseHandle(calls_in);
    const std::string told = WithoutCr(err.Read());
    const std::string printed = out.Read();
    // Nothing had reached the client yet: 130, and the batch's line says so.
    Check(status == 130 &&
              told ==
                  "brixkit: interrupted during line 1, before anything reached the client\n"
                  "brixkit: the lines after it did not run\n" &&
              printed == "{\"line\":1,\"error\":\"interrupted\",\"clientAsked\":false}\r\n" &&
              took < 5000,
          "Ctrl-C ends the batch after its running line with 130",
          "exit " + std::to_string(status) + " after " + std::to_string(took) + " ms, stderr \"" +
              told + "\", stdout \"" + printed + "\"");
  }
  {
    // Ctrl-C while a typed batch waits for its next line.
    ::FlushConsoleInputBuffer(input);
    Type(input, L"ReverseText ab\r");
    Capture out(L"waiting.out");
    Capture err(L"waiting.err");
    auto kit = Start(kBrixkit, L"--batch", nullptr, out.handle, err.handle);
    ::Sleep(3000);
    ::GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    const DWORD status = Finish(kit, 10000);
    const std::string told = WithoutCr(err.Read());
    const std::string printed = out.Read();
    Check(
        status == 130 &&
            told == "brixkit: interrupted after line 1; the lines after it did not run\n" &&
            printed ==
                "{\"line\":1,\"routine\":\"ReverseText\",\"arguments\":{\"text\":\"ab\"},"
                "\"result\":\"ba\"}\r\n"
                "{\"error\":\"interrupted\",\"clientAsked\":false}\r\n",
        "Ctrl-C while a typed batch waits for a line ends it with 130",
        "exit " + std::to_string(status) + ", stderr \"" + told + "\", stdout \"" + printed + "\"");
  }
  {
    // File > Exit: the eighth entry of File, command 105 (the client numbers
    // its entries from 100, separators aside).
    ::PostMessageW(frame, WM_COMMAND, 105, 0);
    const DWORD status = Finish(substitute, 10000);
    Check(status == 0, "File > Exit closes the substitute", "exit " + std::to_string(status));
  }
  {
    Capture out(L"help.out");
    auto help = Start(kSubstitute, L"/?", nullptr, out.handle, nullptr);
    const DWORD status = Finish(help, 10000);
    const std::string text = out.Read();
    int options = 0;
    for (std::size_t at = text.find("\n  --"); at != std::string::npos;
         at = text.find("\n  --", at + 1)) {
      ++options;
    }
    Check(status == 0 && text.rfind("aol-substitute: a stand-in for the chat client", 0) == 0 &&
              text.find("\n  --scenario PATH ") != std::string::npos &&
              options == static_cast<int>(std::size(substitute::kOptions)),
          "the substitute's /? lists every option of its table, a line each",
          "exit " + std::to_string(status) + ", " + std::to_string(options) + " options of " +
              std::to_string(std::size(substitute::kOptions)));
  }
  {
    // Started from a console (this check has one), a bad option is told on
    // that console's standard error, as any console tool tells it: no box.
    Capture err(L"bad-option.err");
    auto bad = Start(kSubstitute, L"--answer-delay soon", nullptr, nullptr, err.handle);
    const DWORD status = Finish(bad, 10000);
    const HWND box = ::FindWindowW(L"#32770", L"aol-substitute");
    const std::string told = WithoutCr(err.Read());
    const std::string expected =
        "aol-substitute: answer-delay: not a number of seconds: soon\n"
        "  --answer-delay SECONDS    how long an availability answer takes\n"
        "usage: aol-substitute.exe [--OPTION VALUE]...\n"
        "       aol-substitute.exe --help | -h | /?     every option, a line each\n"
        "A scenario file (--scenario FILE) holds one \"OPTION = VALUE\" a line.\n";
    Check(box == nullptr, "a bad option from a console shows no box");
    Check(status == 2 && told == expected,
          "... says its line and the usage on standard error and ends with 2",
          "exit " + std::to_string(status) + ", \"" + told + "\"");
  }

  return windows_check::Summary();
}
