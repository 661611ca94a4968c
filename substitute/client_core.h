// The shared core of the substitute client: the frame with its MDI area and
// toolbar, window creation with a handler per window, the client's message
// box, timers for work it does later, the keyword box and where its links
// go, and the log of what it received. Each client area (rooms, IM windows,
// account windows, ...) is a file of its own over this core.
//
// It is written only against platform/, so the same code runs in the
// simulated desktop (tests) and as a real Windows program.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "substitute/client_script.h"

namespace substitute {

using platform::Hwnd;
using platform::LResult;
using platform::Message;

// Window classes of the client.
inline constexpr std::string_view kFrameClass = "AOL Frame25";
inline constexpr std::string_view kMdiClass = "MDIClient";
inline constexpr std::string_view kChildClass = "AOL Child";
inline constexpr std::string_view kRichTextClass = "RICHCNTL";
inline constexpr std::string_view kListClass = "_AOL_Listbox";
inline constexpr std::string_view kIconClass = "_AOL_Icon";
inline constexpr std::string_view kStaticClass = "_AOL_Static";
inline constexpr std::string_view kToolbarOuterClass = "AOL Toolbar";
inline constexpr std::string_view kToolbarInnerClass = "_AOL_Toolbar";
inline constexpr std::string_view kComboClass = "_AOL_Combobox";
inline constexpr std::string_view kKeywordEditClass = "Edit";
inline constexpr std::string_view kEditFieldClass = "_AOL_Edit";
inline constexpr std::string_view kCheckboxClass = "_AOL_Checkbox";
inline constexpr std::string_view kGlyphClass = "_AOL_Glyph";
inline constexpr std::string_view kViewClass = "_AOL_View";
inline constexpr std::string_view kFontComboClass = "_AOL_Fontcombo";
inline constexpr std::string_view kModalClass = "_AOL_Modal";
inline constexpr std::string_view kTreeClass = "_AOL_Tree";
inline constexpr std::string_view kTabControlClass = "_AOL_TabControl";
inline constexpr std::string_view kTabPageClass = "_AOL_TabPage";
inline constexpr std::string_view kMessageBoxCaption = "America Online";

// Answers the messages of one window.
using Handler = std::function<LResult(Hwnd, const Message&)>;

class ClientCore {
 public:
  // Builds the frame, its MDI area and the toolbar with its ten buttons and
  // the keyword box. The caller makes the platform calls run as the client's
  // process.
  ClientCore(platform::Platform& os, std::string screen_name);
  ~ClientCore();
  // Closes the frame and with it every window of the client.
  void CloseAll();
  ClientCore(const ClientCore&) = delete;
  ClientCore& operator=(const ClientCore&) = delete;

  platform::Platform& os() { return os_; }
  ClientScript& script() { return script_; }
  const std::string& screen_name() const { return screen_name_; }
  Hwnd frame() const { return frame_; }
  Hwnd mdi() const { return mdi_; }
  Hwnd toolbar() const { return toolbar_; }  // the "_AOL_Toolbar" holding the buttons
  Hwnd keyword_box() const { return keyword_box_; }

  // ---- Windows ----
  // A window of one of the client's classes (or a top-level one, parent 0);
  // `handler` answers its messages, DefWindowProc when it has none.
  Hwnd Create(std::string_view cls, std::string_view text, Hwnd parent, platform::Rect bounds,
              Handler handler = {});
  void SetHandler(Hwnd window, Handler handler);
  // A client window ("AOL Child") in front of the others, with children of
  // the given classes in that order, laid out plainly.
  Hwnd OpenWindow(std::string_view caption, const std::vector<std::string>& child_classes);
  // A client window built in two goes, as the client builds a window while
  // what fills it is still coming: it shows with its first `at_first`
  // children (-1: all of them) and gets the rest `rest_delay` seconds later
  // (unless it has closed meanwhile). `wire` runs after each go, over the
  // children there are so far; `complete` once, when it has them all.
  Hwnd OpenWindowInStages(std::string_view caption, const std::vector<std::string>& child_classes,
                          int at_first, double rest_delay, std::function<void(Hwnd)> wire,
                          std::function<void(Hwnd)> complete);
  // Adds children after the ones the window has; returns them in order.
  std::vector<Hwnd> AddChildren(Hwnd window, const std::vector<std::string>& child_classes);
  // The n-th child of a class (from 1), 0 when there are fewer.
  Hwnd Child(Hwnd window, std::string_view cls, int n = 1);
  // Where a child stands among its parent's children of its own class (from 1).
  int PositionAmong(Hwnd child, std::string_view cls);
  void BringToFront(Hwnd window);
  // The client's thread stops answering, for good (a very long sleep).
  void StopAnswering();
  // The same for `seconds` (a sleep that ends).
  void StopAnsweringFor(double seconds);
  void Close(Hwnd window);
  std::string TextOf(Hwnd window);
  void SetText(Hwnd window, std::string_view text);

  // A button of the client: acts on a mouse up that follows a mouse down on it.
  Handler ButtonHandler(std::function<void()> on_click);
  // A one-line box of the client: characters are typed into it, and Enter
  // empties it and hands what it held to `on_enter`.
  Handler TypingBoxHandler(std::function<void(const std::string&)> on_enter);

  // The client's message box: "America Online", an OK button and the text.
  Hwnd ShowMessageBox(std::string_view text);

  // ---- Time ----
  // Runs `action` after `seconds` (at once for 0), as the client's own work.
  void After(double seconds, std::function<void()> action);

  // ---- Navigation ----
  // Where the keyword box goes: the first link whose prefix begins what it
  // held (ignoring case, the trailing space typed after it dropped) gets the
  // rest. Anything else is only logged.
  void OnLink(std::string prefix, std::function<void(const std::string& rest)> go);
  // A press on toolbar button `n` (from 1).
  void OnToolbarButton(int n, std::function<void()> on_click);
  // A WM_COMMAND the frame receives (its menu bar's commands), with its wParam.
  void OnCommand(std::function<void(platform::WParam)> on_command) {
    on_command_ = std::move(on_command);
  }

  // ---- What the client received ----
  void Record(Received received);
  const std::vector<Received>& Log() const { return log_; }
  // Called with everything the client receives, as it arrives.
  void OnReceive(std::function<void(const Received&)> listener) { listener_ = std::move(listener); }
  // As a program of its own, the client ends when its frame is closed.
  void QuitWhenClosed() { quit_on_close_ = true; }

 private:
  struct Layout {  // where a client window's next child goes
    int y = 4;
    int rich_texts = 0;
    int icons = 0;
    int icon_row = -1;
    int statics = 0;
  };

  LResult Dispatch(Hwnd window, const Message& message);
  LResult HandleFrame(Hwnd window, const Message& message);
  void GoTo(const std::string& typed);
  void RegisterClasses();

  platform::Platform& os_;
  std::string screen_name_;
  ClientScript script_;
  std::map<Hwnd, Handler> handlers_;
  std::map<Hwnd, Layout> layouts_;
  std::vector<Received> log_;
  Hwnd frame_ = 0;
  Hwnd mdi_ = 0;
  Hwnd toolbar_ = 0;
  Hwnd keyword_box_ = 0;
  int next_child_offset_ = 0;
  Hwnd kept_in_front_ = 0;  // see ClientScript::keep_in_front
  Hwnd pressed_ = 0;        // the button a mouse went down on
  bool quit_on_close_ = false;
  std::function<void(const Received&)> listener_;
  std::vector<std::pair<std::string, std::function<void(const std::string&)>>> links_;
  std::map<int, std::function<void()>> toolbar_buttons_;
  std::function<void(platform::WParam)> on_command_;
  std::map<std::uint32_t, std::function<void()>> pending_;  // timer id -> action
  std::uint32_t next_timer_ = 1;
};

}  // namespace substitute
