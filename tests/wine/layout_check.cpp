// The idler's window at 96, 120 and 144 DPI: every caption fits its box in
// the font Windows makes at that DPI, the counters at 8 digits included.
// Each DPI runs in a copy of this program started after the user's
// LogPixels setting is changed, since a program reads the DPI once, as it
// starts; the setting is put back at the end. Each copy also saves a
// picture of the window, layout-DPI.bmp, in the current folder.
//
//   layout_check.exe                 all three DPIs; "N passed, M failed"
//   layout_check.exe --dpi N         one copy's own checks, at the DPI it finds
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/form3.h"
#include "platform/win32/win32_platform.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#undef Yield

namespace {

int g_passed = 0;
int g_failed = 0;

void Check(bool ok, const std::string& name, const std::string& detail = {}) {
  (ok ? g_passed : g_failed)++;
  std::printf("%s %s%s\n", ok ? "PASS" : "FAIL", name.c_str(),
              ok || detail.empty() ? "" : ("  (" + detail + ")").c_str());
  std::fflush(stdout);
}

HWND Native(platform::Hwnd window) {
  return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
}

// The size of a control's text in the font it draws with.
SIZE TextSize(HWND control) {
  wchar_t text[256] = {};
  const int length = ::GetWindowTextW(control, text, 256);
  HDC dc = ::GetDC(control);
  auto font = reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0));
  HGDIOBJ before = ::SelectObject(dc, font != nullptr ? font : ::GetStockObject(SYSTEM_FONT));
  SIZE size{};
  ::GetTextExtentPoint32W(dc, text, length, &size);
  ::SelectObject(dc, before);
  ::ReleaseDC(control, dc);
  return size;
}

// The window as it is on the screen, as a 24-bit BMP file.
void SavePicture(HWND window, const std::string& path) {
  RECT r{};
  ::GetWindowRect(window, &r);
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  HDC screen = ::GetDC(nullptr);
  HDC memory = ::CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  void* bits = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ before = ::SelectObject(memory, bitmap);
  ::BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
  ::GdiFlush();
  const DWORD row = ((width * 3 + 3) / 4) * 4;
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof(file) + sizeof(info.bmiHeader);
  file.bfSize = file.bfOffBits + row * height;
  if (FILE* out = std::fopen(path.c_str(), "wb")) {
    std::fwrite(&file, sizeof(file), 1, out);
    std::fwrite(&info.bmiHeader, sizeof(info.bmiHeader), 1, out);
    std::fwrite(bits, row * height, 1, out);
    std::fclose(out);
  }
  ::SelectObject(memory, before);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
}

int RunAt(int wanted) {
  platform::Win32Platform os;
  platform::ScopedPlatform use(os);
  const int dpi = os.GetScreenDpi();
  Check(dpi == wanted, "the screen is at " + std::to_string(wanted) + " DPI",
        "it is at " + std::to_string(dpi));
  app::Form3 form(os);
  form.Open();  // no client: the load announcement finds no room and goes on
  // The counters as they stand after three years idle.
  ::SetWindowTextW(Native(form.Label1()), L"99999999");
  ::SetWindowTextW(Native(form.Label2()), L"99999999");
  os.Yield();
  struct Box {
    platform::Hwnd control;
    const char* name;
    int margin;  // pixels the control's own frame takes, each side
  };
  const Box boxes[] = {
      {form.Command1(), "Start", 2}, {form.Command2(), "Stop", 2},  {form.Command3(), "Exit", 2},
      {form.Label1(), "seconds", 0}, {form.Label2(), "minutes", 0}, {form.Label3(), "Seconds", 0},
      {form.Label4(), "Minutes", 0}, {form.Text1(), "reason", 2},
      // With no client it shows its longest text, "No client running: nothing is sent".
      {form.StatusLabel(), "status", 0},
  };
  for (const Box& box : boxes) {
    HWND control = Native(box.control);
    RECT client{};
    ::GetClientRect(control, &client);
    const SIZE text = TextSize(control);
    const int room_x = client.right - 2 * box.margin;
    const int room_y = client.bottom - 2 * box.margin;
    // The reason box scrolls its text sideways: only its height must fit.
    const bool fits = text.cy <= room_y && (box.control == form.Text1() || text.cx <= room_x);
    Check(fits, std::string("at ") + std::to_string(dpi) + " DPI the " + box.name + " box fits its text",
          "text " + std::to_string(text.cx) + "x" + std::to_string(text.cy) + ", room " +
              std::to_string(room_x) + "x" + std::to_string(room_y));
  }
  SavePicture(Native(form.hwnd()), "layout-" + std::to_string(dpi) + ".bmp");
  std::printf("%d passed, %d failed\n", g_passed, g_failed);
  return g_failed == 0 ? 0 : 1;
}

// The user's DPI setting: HKCU\Control Panel\Desktop, LogPixels.
class LogPixels {
 public:
  LogPixels() {
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0,
                          KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key_, nullptr) != ERROR_SUCCESS) {
      key_ = nullptr;
      return;
    }
    DWORD size = sizeof(old_);
    had_ = ::RegQueryValueExW(key_, L"LogPixels", nullptr, nullptr, reinterpret_cast<BYTE*>(&old_),
                              &size) == ERROR_SUCCESS;
  }
  ~LogPixels() {
    if (key_ == nullptr) return;
    if (had_) {
      Set(old_);
    } else {
      ::RegDeleteValueW(key_, L"LogPixels");
    }
    ::RegCloseKey(key_);
  }
  bool Set(DWORD dpi) {
    return key_ != nullptr && ::RegSetValueExW(key_, L"LogPixels", 0, REG_DWORD,
                                               reinterpret_cast<const BYTE*>(&dpi),
                                               sizeof(dpi)) == ERROR_SUCCESS;
  }

 private:
  HKEY key_ = nullptr;
  bool had_ = false;
  DWORD old_ = 96;
};

// Runs a copy of this program at one DPI and reads its lines.
void RunCopyAt(int dpi) {
  wchar_t self[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  if (!::CreatePipe(&read, &write, &inherit, 0)) {
    Check(false, "a copy at " + std::to_string(dpi) + " DPI starts", "no pipe");
    return;
  }
  ::SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  std::wstring command = L"\"" + std::wstring(self) + L"\" --dpi " + std::to_wstring(dpi);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = write;
  startup.hStdError = write;
  startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION copy{};
  const bool started = ::CreateProcessW(self, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &startup, &copy);
  ::CloseHandle(write);
  if (!started) {
    ::CloseHandle(read);
    Check(false, "a copy at " + std::to_string(dpi) + " DPI starts");
    return;
  }
  // Its output is read as it comes, for 60 s at most: a copy that hangs is
  // ended and named, with what it printed so far, rather than holding up
  // this program until the run's own limit.
  std::string output;
  char chunk[4096];
  const DWORD started_at = ::GetTickCount();
  for (;;) {
    DWORD available = 0;
    DWORD got = 0;
    if (::PeekNamedPipe(read, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
      if (!::ReadFile(read, chunk, sizeof(chunk), &got, nullptr) || got == 0) break;
      output.append(chunk, got);
      continue;
    }
    if (!::PeekNamedPipe(read, nullptr, 0, nullptr, &available, nullptr)) break;  // closed
    if (::GetTickCount() - started_at > 60000) {
      ::TerminateProcess(copy.hProcess, 1);
      Check(false, "the copy at " + std::to_string(dpi) + " DPI ends within 60 s");
      break;
    }
    ::WaitForSingleObject(copy.hProcess, 20);
  }
  ::CloseHandle(read);
  if (::WaitForSingleObject(copy.hProcess, 30000) != WAIT_OBJECT_0) {
    ::TerminateProcess(copy.hProcess, 1);
    Check(false, "the copy at " + std::to_string(dpi) + " DPI ends");
  }
  ::CloseHandle(copy.hThread);
  ::CloseHandle(copy.hProcess);
  // Its checks count as ours; its own summary line does not.
  std::size_t at = 0;
  bool summary = false;
  while (at < output.size()) {
    std::size_t end = output.find('\n', at);
    if (end == std::string::npos) end = output.size();
    std::string line = output.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    at = end + 1;
    if (line.rfind("PASS ", 0) == 0) g_passed++;
    if (line.rfind("FAIL ", 0) == 0) g_failed++;
    if (line.find(" passed, ") != std::string::npos) {
      summary = true;
      continue;
    }
    std::printf("%s\n", line.c_str());
  }
  if (!summary) Check(false, "the copy at " + std::to_string(dpi) + " DPI finished its checks");
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 2 && std::strcmp(argv[1], "--dpi") == 0) return RunAt(std::atoi(argv[2]));
  {
    LogPixels setting;
    for (int dpi : {96, 120, 144}) {
      if (!setting.Set(static_cast<DWORD>(dpi))) {
        Check(false, "LogPixels can be set to " + std::to_string(dpi));
        continue;
      }
      RunCopyAt(dpi);
    }
  }
  std::printf("%d passed, %d failed\n", g_passed, g_failed);
  return g_failed == 0 ? 0 : 1;
}
