// A small Windows in memory, for fast and repeatable tests.
//
// It keeps a window tree with Windows' lookup and ordering rules, registered
// classes with handlers, the built-in controls the program uses, a message
// queue, timers, processes with readable memory, menus and a cursor. Time is
// virtual: the clock moves only when the program yields (a small fixed step)
// or waits (a jump to the next due timer, scheduled action or deadline), so
// "60 s after Start" runs in milliseconds and the same way every time. Every
// platform call is recorded with its arguments, texts as the bytes the
// receiving window got.
//
// Texts reaching a simulated window are stored as Windows-1252 bytes: the
// simulated desktop is an ANSI one, like the client the program drives.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform::sim {

// One recorded platform call.
struct CallRecord {
  Pid pid = 0;       // the process that made the call (0: the outside world)
  std::string name;  // the platform function, e.g. "SendMessage"
  Hwnd window = 0;   // the window acted on (the parent for FindWindowEx)
  Hwnd window2 = 0;  // child-after for FindWindowEx, insert-after for SetWindowPos
  Msg msg = 0;
  WParam w = 0;
  LParam l = 0;
  std::string text;                   // text argument as Windows-1252 bytes (class name for finds)
  std::optional<std::string> text2;   // caption argument of finds, as bytes
  std::vector<std::int64_t> numbers;  // any further numeric arguments
  std::int64_t result = 0;
  double time = 0;  // virtual time when the call was made
};

// A snapshot of one window, for tests to look at.
struct WindowState {
  Hwnd handle = 0;
  Pid pid = 0;
  std::string cls;
  std::string text;        // UTF-8
  std::string text_bytes;  // Windows-1252, as stored
  Hwnd parent = 0;
  std::vector<Hwnd> children;  // front to back
  Rect window_rect;            // screen coordinates
  Rect client_rect;            // screen coordinates
  bool visible = false;
  bool topmost = false;
  bool tab_stop = false;
  std::uint32_t id = 0;
  std::optional<Color> text_color;
  std::optional<Color> background_color;
  std::string picture;
  std::string icon;
  std::vector<std::string> items;  // list and combo entries, UTF-8
  std::vector<std::uint64_t> item_data;
  std::int64_t check = 0;
  MenuHandle menu = 0;
  // Painting. A window is marked for a paint by a change of a list box's
  // entries, by a list box's redraw coming back on after such a change, and
  // by RedrawWindow; only while it is on screen (it and every parent
  // shown). The paint comes as WM_PAINT once the window's program has
  // handled its posted messages, in its next yield or wait. Being created
  // or shown marks nothing here (it does on Windows): tests count the
  // paints a fill causes, not a window's first one.
  bool needs_paint = false;
  std::uint64_t paints = 0;  // WM_PAINT the window has had
  bool redraw = true;        // a list or combo box's own redraw flag (WM_SETREDRAW)
};

class SimPlatform : public Platform {
 public:
  SimPlatform();
  ~SimPlatform() override;

  // ---- Driving ----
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

  // ---- Time and the event loop ----
  double Now() override;
  void Yield() override;
  void WaitUntil(double deadline) override;
  // Called by the program: virtual time moves on to the end while the other
  // processes' scheduled actions, timers and posted messages run, and the
  // program's own queue and timers wait. Called inside a handler of another
  // process: that process is hung until then (see Hang); the handler's own
  // code after the call runs at once, so a handler that sleeps should do
  // nothing after it.
  void Sleep(double seconds) override;
  bool Closing() override;
  void Interrupt() override;
  bool Interrupted() override;
  void PostQuitMessage(int exit_code) override;
  int RunMessageLoop() override;

  // ---- Hosting ----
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

  // ---- Files, settings files and sound (sim_files.cpp, sim_profile.cpp, sim_sound.cpp) ----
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

  // ---- Control of the simulated world (tests and scenarios) ----
  // The program under test runs as this process.
  static constexpr Pid kProgramPid = 1;
  // Starts another simulated process; calls made inside its scope (and every
  // handler of its windows) belong to it.
  Pid CreateProcess(std::string name);
  // Ends a process at once: its windows vanish without running any handler,
  // its timers, queued messages, classes and memory go with it.
  void KillProcess(Pid pid);
  // Refuses (or allows again) opening the process for reading.
  void SetProcessReadable(Pid pid, bool readable);
  // Hangs a process for `seconds` from now, as one whose thread is stuck:
  // its handlers do not run, its posted messages and timers wait. A message
  // sent to it waits up to SendBound() and then yields 0, moving virtual
  // time on by that much; once it has been hung for kHungAfter, Windows
  // gives up on a send at once ("abort if hung") and the layer's second
  // chance (kHungSecondChance) is all it costs.
  void Hang(Pid pid, double seconds);
  bool IsHung(Pid pid) const;
  // Shows or hides at once; returns whether the window was visible.
  bool ApplyShow(Hwnd window, int command);
  // How long a program must have stopped answering before Windows deems it
  // hung.
  static constexpr double kHungAfter = 5.0;

  class ProcessScope {
   public:
    ProcessScope(SimPlatform& sim, Pid pid) : sim_(sim), previous_(sim.current_pid_) {
      sim.current_pid_ = pid;
    }
    ~ProcessScope() { sim_.current_pid_ = previous_; }
    ProcessScope(const ProcessScope&) = delete;
    ProcessScope& operator=(const ProcessScope&) = delete;

   private:
    SimPlatform& sim_;
    Pid previous_;
  };
  ProcessScope AsProcess(Pid pid) { return ProcessScope(*this, pid); }

  // Runs `action` when virtual time reaches `time`, inside whatever wait or
  // yield the program is in then; it acts as the outside world (pid 0).
  void At(double time, std::function<void()> action);
  // Lets virtual time pass for `seconds`, processing messages as the program's
  // event loop would.
  void RunFor(double seconds);
  // The machine sleeps: the clock moves on by `seconds` and nothing runs;
  // on waking, each timer that fell due fires once, as Windows coalesces.
  void Suspend(double seconds) { now_ += seconds; }
  void SetScreenSize(Size size) { screen_ = size; }
  void SetScreenDpi(int dpi) { dpi_ = dpi; }
  // The next call of this platform function fails for want of memory: it
  // throws std::bad_alloc, as an allocation made for it would.
  void FailNextCall(std::string name) { fail_next_ = std::move(name); }
  // false: the cursor's place cannot be read, as on a locked desktop.
  void SetCursorReadable(bool readable) { cursor_readable_ = readable; }
  int ExitCode() const { return exit_code_; }

  // What a user does: input goes through the queue, as real input does.
  void UserClick(Hwnd window);                           // mouse down and up on a control
  void UserType(Hwnd window, std::string_view text);     // WM_CHAR per character
  void UserKey(Hwnd window, std::uint32_t virtual_key);  // key down and up

  // Inspection.
  std::optional<WindowState> Inspect(Hwnd window) const;
  std::vector<Hwnd> TopLevelWindows() const;  // front to back
  const std::vector<CallRecord>& Calls() const { return calls_; }
  std::vector<CallRecord> CallsBy(Pid pid) const;
  void ClearCalls() { calls_.clear(); }
  // Messages dispatched to handlers so far (sent, posted and timers).
  std::uint64_t DispatchCount() const { return dispatch_count_; }
  // What a process holds, as its own count in Task Manager would show:
  // windows it made, timers set on them, and kernel handles it opened and
  // has not closed (processes and mutexes).
  struct Holdings {
    std::size_t windows = 0;
    std::size_t timers = 0;
    std::size_t handles = 0;
    bool operator==(const Holdings&) const = default;
  };
  Holdings HoldingsOf(Pid pid) const;

  // The simulated disk: one drive, C:, holding C:\windows (the Windows
  // directory); the current directory starts at C:\. File contents are
  // bytes (Windows-1252 text). These calls are not logged.
  bool SetCurrentDirectory(std::string_view path);
  // Creates or replaces a file; its folder must exist. Attributes: read-only,
  // hidden, system bits.
  bool PutFile(std::string_view path, std::string_view bytes, std::uint32_t attributes = 0);
  // A file of `size` bytes, `pattern` repeated, made as it is read: a huge
  // file costs no memory.
  bool PutGeneratedFile(std::string_view path, std::uint64_t size, std::string pattern);
  // Creates the folder and any missing folder above it.
  bool PutDirectory(std::string_view path);
  // A file's bytes; nullopt when there is no such file.
  std::optional<std::string> FileBytes(std::string_view path) const;
  // Names in a folder, in the order the search lists them.
  std::vector<std::string> FolderEntries(std::string_view folder) const;
  // A full disk: a file being written may not grow past `bytes` (nullopt: no limit).
  void SetDiskSpace(std::optional<std::uint64_t> bytes);
  // Attribute bits as Windows itself reports them rather than as Wine does
  // (the default): the archive bit is a bit of its own, set on a file that
  // is written and kept or cleared by the setters like the others, and a
  // file with no bit at all reads as normal (128). Wine reports archive on
  // every file and never 128.
  void SetAttributesAsWindows(bool windows);
  // What the speakers play: the wave sound (full path, "" when none) and the
  // media-control files playing.
  std::string PlayingWave() const;
  std::vector<std::string> PlayingMedia() const;

 private:
  struct Window;
  struct Menu;
  struct PopupTracking;
  struct Process;
  struct Timer;
  struct Posted {
    Hwnd window;
    Msg msg;
    WParam w;
    LParam l;
    bool input;     // user input: the dialog manager sees it first (Tab)
    int show = -1;  // >= 0: not a message but ShowWindowAsync's command
  };
  struct Scheduled {
    double time;
    std::uint64_t seq;
    std::function<void()> action;
  };

  Window* Find(Hwnd window) const;
  // Counts a message to another process's window, as the Windows side does.
  void NoteIfOtherProgram(Hwnd window, Msg msg);
  std::vector<Hwnd>& SiblingsOf(const Window& window);
  Hwnd FindAmong(const std::vector<Hwnd>& list, Hwnd after, std::string_view cls,
                 std::optional<std::string_view> caption) const;
  LResult Dispatch(Hwnd window, Message& message);
  // Dispatches a sent message, waiting as a sender waits on a hung program;
  // nullopt when the send got no answer within the bound.
  std::optional<LResult> DispatchSent(Hwnd window, Message& message);
  std::optional<LResult> DispatchToOther(Hwnd window, Message& message, Pid target, Pid sender);
  // Whether a send to `window` is not made, its program having left one
  // unanswered in the routine's call (UnansweredScope); logged "SendSkipped".
  bool GivenUpOn(Hwnd window) const;
  // Lets virtual time run to `deadline` with `pid` blocked (its handlers and
  // timers wait) while everything else runs.
  void Block(Pid pid, double deadline);
  // Whether messages and timers of a process must wait now.
  bool Held(Pid pid) const;
  bool HasDeliverable() const;
  std::shared_ptr<WindowProc> ResolveClass(Pid pid, std::string_view cls) const;
  void DestroyTree(Hwnd window, bool run_handlers);
  Point ClientOrigin(const Window& window) const;
  CallRecord& Log(std::string name, Hwnd window = 0);
  bool ProcessPosted();
  bool FireDueTimers();
  bool RunDueActions();
  void ProcessPending();
  double NextEventTime() const;
  bool DialogNavigate(const Posted& posted);
  LResult BuiltinProc(Hwnd window, const Message& message);
  // Painting (sim_paint.cpp).
  bool OnScreen(const Window& window) const;
  void MarkForPaint(Window& window);
  void MarkTree(Hwnd window, std::uint32_t flags);
  void Paint(Hwnd window);
  void PaintTree(Hwnd window);
  bool PaintDue();
  // Popup menus (sim_menus.cpp).
  PopupTracking* TrackingOf(Hwnd popup_window);
  Hwnd ShowPopupLevel(PopupTracking& tracking, MenuHandle menu, int x, int y);
  void PopupKey(Hwnd popup_window, std::uint32_t key);
  void EndTracking(Hwnd root, std::uint32_t command);

  friend class ProcessScope;

  std::map<Hwnd, std::unique_ptr<Window>> windows_;
  std::vector<Hwnd> desktop_;  // top-level windows, front to back
  std::map<MenuHandle, std::unique_ptr<Menu>> menus_;
  std::vector<std::unique_ptr<PopupTracking>> trackings_;  // popup menus that are up
  std::map<Pid, std::unique_ptr<Process>> processes_;
  std::map<std::uint32_t, Pid> process_handles_;
  // Named mutexes: who owns each and how many times over (names match
  // exactly, as kernel object names do), and which name a handle opened.
  struct Mutex {
    Pid owner = 0;
    int depth = 0;
  };
  std::map<std::string, Mutex> mutexes_;
  std::map<std::uint32_t, std::string> mutex_handles_;
  std::map<std::uint32_t, Pid> handle_owners_;  // every open handle: who opened it
  std::vector<Timer> timers_;
  std::deque<Posted> queue_;
  std::vector<Scheduled> scheduled_;
  std::vector<CallRecord> calls_;
  Pid current_pid_ = kProgramPid;
  Pid blocked_pid_ = 0;  // the process waiting in Sleep or in a send, if any
  Pid next_pid_ = kProgramPid + 1;
  Hwnd next_hwnd_ = 0x00010020;
  MenuHandle next_menu_ = 0x00020040;
  std::uint32_t next_process_handle_ = 0x100;
  std::uint64_t next_seq_ = 0;
  std::uint64_t dispatch_count_ = 0;
  double now_ = 1000.0;        // not 0, so code that treats 0 as "unset" is caught
  double yield_step_ = 0.001;  // how far one Yield moves the clock
  bool closing_ = false;
  bool interrupted_ = false;
  int exit_code_ = 0;
  Hwnd focus_ = 0;
  Point cursor_{512, 384};
  Size screen_{1024, 768};
  int dpi_ = 96;
  bool cursor_readable_ = true;
  std::string fail_next_;

  // Disk and speakers, made on first use (sim_files.h).
  struct FileSystem;
  FileSystem& Files() const;
  mutable std::unique_ptr<FileSystem> files_;
};

}  // namespace platform::sim
