// The platform over the real Windows API (and Wine). Driving calls live in
// win32_platform.cpp, our own windows and the event loop in win32_hosting.cpp,
// the modeless message box in win32_message_box.cpp.
//
// This header stays free of <windows.h>: its macros (FindWindow, SendMessage,
// Yield, ...) would rename our methods for everyone who includes it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/platform.h"

namespace platform {

// How the windows of our own classes take their text. A program of ours is
// wide: its handlers get every character as it was sent. The substitute
// client is an ANSI program, as the client it stands for is: its classes
// and windows are made with the A calls, so Windows converts what reaches
// them to the ANSI code page (best-fit look-alikes, "?") and its handlers
// see what an ANSI program gets. Either way the handlers get UTF-8.
enum class WindowText { kWide, kAnsi };

class Win32Platform : public Platform {
 public:
  explicit Win32Platform(WindowText text = WindowText::kWide);
  ~Win32Platform() override;
  Win32Platform(const Win32Platform&) = delete;
  Win32Platform& operator=(const Win32Platform&) = delete;

  // Driving.
  Hwnd FindWindow(std::string_view cls, std::optional<std::string_view> caption = {}) override;
  Hwnd FindWindowEx(Hwnd parent, Hwnd child_after, std::string_view cls,
                    std::optional<std::string_view> caption = {}) override;
  LResult SendMessage(Hwnd window, Msg msg, WParam w, LParam l) override;
  LResult SendMessageText(Hwnd window, Msg msg, WParam w, std::string_view text) override;
  std::string SendMessageGetText(Hwnd window, Msg msg, WParam w, std::size_t capacity) override;
  bool PostMessage(Hwnd window, Msg msg, WParam w, LParam l) override;
  bool ShowWindow(Hwnd window, int command) override;
  bool ShowWindowAsync(Hwnd window, int command) override;
  bool SetWindowPos(Hwnd window, Hwnd insert_after, int x, int y, int cx, int cy,
                    std::uint32_t flags) override;
  bool ReleaseCapture() override;
  bool RedrawWindow(Hwnd window, std::uint32_t flags) override;
  int GetWindowTextLength(Hwnd window) override;
  std::string GetWindowText(Hwnd window, int capacity) override;
  std::uint32_t GetWindowThreadProcessId(Hwnd window, Pid* pid) override;
  bool IsWindow(Hwnd window) override;
  bool IsWindowVisible(Hwnd window) override;
  Hwnd GetParent(Hwnd window) override;
  Rect GetWindowRect(Hwnd window) override;
  Rect GetClientRect(Hwnd window) override;
  std::string GetClassName(Hwnd window) override;

  MenuHandle GetMenu(Hwnd window) override;
  MenuHandle GetSubMenu(MenuHandle menu, int position) override;
  int GetMenuItemCount(MenuHandle menu) override;
  std::uint32_t GetMenuItemID(MenuHandle menu, int position) override;
  std::optional<std::string> GetMenuString(MenuHandle menu, std::uint32_t item, int capacity,
                                           std::uint32_t flags) override;

  std::optional<Point> GetCursorPos() override;
  bool SetCursorPos(int x, int y) override;

  ProcessHandle OpenProcess(std::uint32_t access, bool inherit, Pid pid) override;
  bool ReadProcessMemory(std::uint32_t process, std::uint32_t address, void* buffer,
                         std::size_t size, std::size_t* bytes_read) override;
  bool CloseHandle(std::uint32_t handle) override;
  std::uint32_t OpenNamedMutex(std::string_view name) override;
  bool WaitForMutex(std::uint32_t mutex, double seconds) override;
  bool ReleaseMutex(std::uint32_t mutex) override;

  // Time and the event loop.
  double Now() override;
  void Yield() override;
  void WaitUntil(double deadline) override;
  void Sleep(double seconds) override;
  bool Closing() override;
  void Interrupt() override;
  bool Interrupted() override;
  void PostQuitMessage(int exit_code) override;
  int RunMessageLoop() override;

  // Hosting.
  bool RegisterClass(std::string_view name, WindowProc proc) override;
  Hwnd CreateWindow(const WindowSpec& spec) override;
  bool DestroyWindow(Hwnd window) override;
  LResult DefWindowProc(Hwnd window, const Message& message) override;
  bool SetTimer(Hwnd window, std::uint32_t id, std::uint32_t milliseconds) override;
  bool KillTimer(Hwnd window, std::uint32_t id) override;
  Hwnd SetFocus(Hwnd window) override;
  Hwnd GetFocus() override;
  Size GetScreenSize() override;
  int GetScreenDpi() override;
  Pid GetCurrentProcessId() override;
  std::uint32_t GetCurrentThreadId() override;

  void SetControlColors(Hwnd control, Color text, Color background) override;
  void SetBackgroundColor(Hwnd window, Color background) override;
  void SetBackgroundPicture(Hwnd window, std::string_view resource) override;
  void SetWindowIcon(Hwnd window, std::string_view resource) override;

  MenuHandle CreateMenu() override;
  MenuHandle CreatePopupMenu() override;
  bool AppendMenu(MenuHandle menu, std::uint32_t flags, std::uint32_t id,
                  std::string_view text) override;
  bool SetMenu(Hwnd window, MenuHandle menu) override;
  void TrackPopupMenu(MenuHandle menu, Hwnd owner, int x, int y,
                      std::function<void(std::uint32_t command)> done) override;

  Hwnd ShowMessageBox(Hwnd owner, std::string_view text, std::string_view caption) override;
  std::string AnsiText(std::string_view utf8) override;
  Hwnd ShowQuestionBox(Hwnd owner, std::string_view text, std::string_view caption,
                       std::function<void(bool yes)> answered) override;

  std::uint32_t AllocateSharedMemory(std::size_t size) override;
  bool WriteOwnMemory(std::uint32_t address, const void* data, std::size_t size) override;
  bool FreeSharedMemory(std::uint32_t address) override;

  // Files (win32_files.cpp), settings files (win32_profile.cpp), sound (win32_sound.cpp).
  std::string FindOrdinaryFile(std::string_view pattern) override;
  std::uint32_t GetFileAttributes(std::string_view path) override;
  bool SetFileAttributes(std::string_view path, std::uint32_t attributes) override;
  std::unique_ptr<FileReader> OpenFileReader(std::string_view path) override;
  std::unique_ptr<FileWriter> CreateFileWriter(std::string_view path) override;
  bool DeleteFile(std::string_view path) override;
  bool CreateDirectory(std::string_view path) override;
  bool WritePrivateProfileString(std::string_view section, std::string_view key,
                                 std::string_view value, std::string_view file) override;
  std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                      std::string_view fallback, std::size_t capacity,
                                      std::string_view file) override;
  bool SndPlaySound(std::string_view path, std::uint32_t flags) override;
  std::uint32_t MciSendString(std::string_view command) override;

 private:
  friend struct Win32Hosting;  // the window procedure, in win32_hosting.cpp

  // A class registered by RegisterClass; its handler answers every window of it.
  struct HostedClass {
    std::string name;
    WindowProc proc;
    std::uint16_t atom = 0;
  };
  // GDI objects are kept as void* here so that this header needs no <windows.h>.
  struct ControlColors {
    Hwnd parent = 0;
    std::uint32_t text = 0;        // COLORREF
    std::uint32_t background = 0;  // COLORREF
    void* brush = nullptr;         // HBRUSH
  };
  struct Background {
    bool has_color = false;
    void* brush = nullptr;    // HBRUSH of the colour
    void* picture = nullptr;  // HBITMAP, drawn at the top-left, grown with the DPI
  };
  struct SharedBlock {
    std::uint32_t address = 0;
    std::size_t size = 0;
  };

  void ForgetWindow(Hwnd window);
  void ForgetControlColors(Hwnd control);

  bool ansi_ = false;  // WindowText::kAnsi
  double ticks_per_second_ = 1.0;
  bool closing_ = false;
  // Set from the console's handler thread; the event wakes a wait at once.
  // The event is made by the first wait that blocks, not with the platform:
  // brixkit.dll makes a platform for every call, and most calls never wait.
  std::atomic<bool> interrupted_{false};
  std::atomic<void*> interrupt_event_{nullptr};  // HANDLE, manual reset
  void* WakeEvent();
  int exit_code_ = 0;

  std::vector<std::unique_ptr<HostedClass>> classes_;
  // Top-level windows we created: their messages go through IsDialogMessage
  // so that Tab walks the tab stops.
  std::unordered_set<Hwnd> top_level_;
  std::unordered_set<Hwnd> text_windows_;  // created with WindowSpec::shows_text
  std::unordered_map<Hwnd, ControlColors> control_colors_;
  std::unordered_map<Hwnd, Background> backgrounds_;

  // What question boxes wait to tell their owners, by question id.
  void Answered(std::uint32_t question, bool yes);
  Hwnd ShowBox(Hwnd owner, std::string_view text, std::string_view caption, unsigned type,
               std::uint32_t question);
  std::unordered_map<std::uint32_t, std::function<void(bool)>> questions_;
  std::uint32_t next_question_ = 1;

  std::vector<SharedBlock> shared_blocks_;
  std::vector<wchar_t> entry_buffer_;  // list entries read (SendMessageGetText)
  std::uint32_t next_shared_address_ = 0x20000000u;
};

}  // namespace platform
