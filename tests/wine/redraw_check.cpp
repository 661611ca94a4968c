// How a list box on screen repaints while entries are added to it, and what
// WM_SETREDRAW and RedrawWindow change: what the simulated desktop models.
// Also the fill helper itself, over the real calls. Prints one line per
// check and then "N passed, M failed".
//
//   redraw_check.exe
#include <cstdio>
#include <string>

#include "platform/list_fill.h"
#include "platform/messages.h"
#include "platform/platform.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/win32_util.h"

// The paints are counted on the box itself, without our layer.
#include "platform/win32/windows_api.h"

namespace {

int g_passed = 0;
int g_failed = 0;
int g_paints = 0;  // WM_PAINT the list box received
WNDPROC g_list_proc = nullptr;

void Check(bool ok, const std::string& what, const std::string& seen = "") {
  std::printf("%s %s%s%s\n", ok ? "ok  " : "FAIL", what.c_str(), seen.empty() ? "" : ": ",
              seen.c_str());
  (ok ? g_passed : g_failed)++;
}

std::string YesNo(bool b) { return b ? "yes" : "no"; }

LRESULT CALLBACK CountingProc(HWND window, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_PAINT) ++g_paints;
  return ::CallWindowProcW(g_list_proc, window, msg, w, l);
}

LRESULT CALLBACK HostProc(HWND window, UINT msg, WPARAM w, LPARAM l) {
  return ::DefWindowProcW(window, msg, w, l);
}

void Pump() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
}

bool NeedsPaint(HWND window) { return ::GetUpdateRect(window, nullptr, FALSE) != 0; }

void Add(HWND box, UINT msg, const wchar_t* text) {
  ::SendMessageW(box, msg, 0, reinterpret_cast<LPARAM>(text));
}

constexpr UINT kRedrawAll = RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN;

struct Host {
  HWND top = nullptr;
  HWND list = nullptr;
  HWND combo = nullptr;
};

Host MakeHost() {
  Host h;
  h.top =
      ::CreateWindowExW(0, L"BrixRedrawHost", L"redraw check", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40,
                        40, 420, 420, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  // The styles our layer gives a list and a combo box.
  h.list = ::CreateWindowExW(0, L"ListBox", L"",
                             WS_CHILD | WS_VISIBLE | LBS_NOTIFY | WS_VSCROLL | WS_BORDER, 10, 10,
                             380, 200, h.top, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  h.combo = ::CreateWindowExW(
      0, L"ComboBox", L"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL, 10,
      230, 380, 160, h.top, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  g_list_proc = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrW(h.list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingProc)));
  ::UpdateWindow(h.top);
  Pump();
  g_paints = 0;
  return h;
}

void RawChecks() {
  Host h = MakeHost();

  Check(!NeedsPaint(h.list), "a list box on screen, once painted, needs no paint");
  Add(h.list, LB_ADDSTRING, L"one");
  Check(NeedsPaint(h.list), "an entry added to a list box on screen makes it need a paint");
  Check(g_paints == 0, "the paint waits for the message loop", std::to_string(g_paints));
  Pump();
  Check(g_paints == 1 && !NeedsPaint(h.list), "the message loop paints it once",
        std::to_string(g_paints));

  // The fault: a fill that lets the loop run after each entry paints each time.
  g_paints = 0;
  for (int k = 0; k < 5; ++k) {
    Add(h.list, LB_ADDSTRING, L"more");
    Pump();
  }
  Check(g_paints == 5, "five entries, the loop run after each: five paints",
        std::to_string(g_paints));

  // Redraw off: the list box keeps a flag of its own; the window stays visible.
  g_paints = 0;
  ::SendMessageW(h.list, LB_RESETCONTENT, 0, 0);
  Pump();
  g_paints = 0;
  ::SendMessageW(h.list, WM_SETREDRAW, FALSE, 0);
  Check(::IsWindowVisible(h.list) != 0, "WM_SETREDRAW FALSE leaves a list box visible",
        YesNo(::IsWindowVisible(h.list) != 0));
  for (int k = 0; k < 5; ++k) {
    Add(h.list, LB_ADDSTRING, L"quiet");
    Pump();
  }
  Check(g_paints == 0 && !NeedsPaint(h.list),
        "with redraw off, entries added with the loop run after each: no paint",
        std::to_string(g_paints));
  ::SendMessageW(h.list, WM_SETREDRAW, TRUE, 0);
  Check(NeedsPaint(h.list), "WM_SETREDRAW TRUE after entries came: the box needs a paint");
  Check(g_paints == 0, "and is not painted before the loop runs", std::to_string(g_paints));
  Pump();
  Check(g_paints == 1, "the loop then paints it once", std::to_string(g_paints));

  // Redraw off and on with nothing added in between.
  g_paints = 0;
  ::SendMessageW(h.list, WM_SETREDRAW, FALSE, 0);
  ::SendMessageW(h.list, WM_SETREDRAW, TRUE, 0);
  Check(!NeedsPaint(h.list), "redraw off and on again with nothing added: no paint needed");

  // RedrawWindow as the documentation of WM_SETREDRAW asks.
  ::RedrawWindow(h.list, nullptr, nullptr, kRedrawAll);
  Check(NeedsPaint(h.list), "RedrawWindow(ERASE|FRAME|INVALIDATE|ALLCHILDREN) marks it");
  Pump();
  Check(g_paints == 1 && !NeedsPaint(h.list), "one paint follows", std::to_string(g_paints));

  // A combo box: its list is not on screen until it drops down.
  Add(h.combo, CB_ADDSTRING, L"red");
  Check(!NeedsPaint(h.combo), "an entry added to a combo box needs no paint of it");

  // DefWindowProc's WM_SETREDRAW clears and sets the visible bit.
  Add(h.list, LB_ADDSTRING, L"waiting");
  ::SendMessageW(h.top, WM_SETREDRAW, FALSE, 0);
  Check(!NeedsPaint(h.list), "DefWindowProc's WM_SETREDRAW FALSE drops the children's paints");
  Check(::IsWindowVisible(h.top) == 0 && ::IsWindowVisible(h.list) == 0,
        "DefWindowProc's WM_SETREDRAW FALSE: the window and its children are not visible");
  g_paints = 0;
  Add(h.list, LB_ADDSTRING, L"unseen");
  Check(!NeedsPaint(h.list), "an entry added under it needs no paint");
  ::RedrawWindow(h.list, nullptr, nullptr, kRedrawAll);
  Check(!NeedsPaint(h.list), "nor does RedrawWindow mark it");
  ::SendMessageW(h.top, WM_SETREDRAW, TRUE, 0);
  Check(::IsWindowVisible(h.top) != 0 && ::IsWindowVisible(h.list) != 0,
        "WM_SETREDRAW TRUE makes them visible again");
  Check(!NeedsPaint(h.top) && !NeedsPaint(h.list), "without marking anything for a paint");
  Pump();
  Check(g_paints == 0, "so nothing is painted", std::to_string(g_paints));

  // A hidden window: nothing is marked.
  ::ShowWindow(h.top, SW_HIDE);
  Pump();
  g_paints = 0;
  Add(h.list, LB_ADDSTRING, L"hidden");
  ::RedrawWindow(h.list, nullptr, nullptr, kRedrawAll);
  Check(!NeedsPaint(h.list), "in a hidden window, neither an entry nor RedrawWindow marks it");
  Pump();
  Check(g_paints == 0, "and nothing is painted", std::to_string(g_paints));
  ::DestroyWindow(h.top);
  Pump();
}

// The helper the filling routines use, through our layer.
void HelperChecks() {
  platform::Win32Platform os;
  platform::ScopedPlatform scoped(os);
  Host h = MakeHost();
  const platform::Hwnd list = platform::win32::FromNative(h.list);
  {
    platform::ListFill fill(list, platform::kLbAddString);
    for (int k = 0; k < 20; ++k) {
      fill.Add("entry " + std::to_string(k));
      os.Yield();
    }
    Check(g_paints == 0, "the helper fills a box on screen without a paint",
          std::to_string(g_paints));
  }
  Check(NeedsPaint(h.list), "once it ends, the box needs a paint");
  os.Yield();
  Check(g_paints == 1, "which the loop makes once", std::to_string(g_paints));
  Check(::SendMessageW(h.list, LB_GETCOUNT, 0, 0) == 20, "every entry is there");

  // An entry past the box's page marks nothing (Windows draws the scroll bar
  // at once instead; the simulated desktop counts that as a paint too).
  g_paints = 0;
  Add(h.list, LB_ADDSTRING, L"past the page");
  Check(!NeedsPaint(h.list), "an entry added past the box's page needs no paint");
  // Redraw back on: an entry on the page paints again.
  ::SendMessageW(h.list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(L"first"));
  Pump();
  Check(g_paints == 1, "redraw is on again after the helper", std::to_string(g_paints));
  ::DestroyWindow(h.top);
  Pump();
}

}  // namespace

int main() {
  WNDCLASSW wc{};
  wc.lpfnWndProc = &HostProc;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  wc.lpszClassName = L"BrixRedrawHost";
  ::RegisterClassW(&wc);
  RawChecks();
  HelperChecks();
  std::printf("%d passed, %d failed\n", g_passed, g_failed);
  return g_failed == 0 ? 0 : 1;
}
