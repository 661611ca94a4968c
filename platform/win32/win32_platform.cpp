// Driving windows of any program, reading another process's memory, the
// clock: thin wrappers over the wide Windows calls.
#include "platform/win32/win32_platform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/codec.h"
#include "platform/win32/win32_clock.h"
#include "platform/win32/win32_util.h"

#include "platform/win32/windows_api.h"

namespace platform {

using win32::FromNative;
using win32::Narrow;
using win32::NarrowUpToZero;
using win32::ToNative;
using win32::Wide;

namespace {

HWND W(Hwnd window) { return ToNative<HWND>(window); }
HMENU M(MenuHandle menu) { return ToNative<HMENU>(menu); }
HANDLE K(std::uint32_t handle) { return ToNative<HANDLE>(handle); }

Rect FromRect(const RECT& r) { return Rect{r.left, r.top, r.right, r.bottom}; }

// Every message the driving calls send: bounded, so a program that has
// stopped answering costs at most the bound (and nothing once Windows deems
// it hung), and yields 0 as a missing window does. To a window of our own
// thread Windows calls the handler directly, unbounded.
LRESULT Send(HWND window, UINT msg, WPARAM w, LPARAM l, bool ansi = false) {
  // A program that left a message of this call unanswered gets no more
  // (see UnansweredScope): above all no LB_GETTEXT, which Wine would pass
  // on only after an unbounded LB_GETTEXTLEN of its own.
  DWORD process = 0;
  ::GetWindowThreadProcessId(window, &process);
  const bool other = process != 0 && process != ::GetCurrentProcessId();
  if (other && GaveUpOn(process)) return 0;
  const auto bound_ms = static_cast<UINT>(std::min(SendBound() * 1000.0, 86400000.0) + 0.5);
  const auto send = [&](UINT flags, UINT ms, DWORD_PTR* result) {
    return ansi ? ::SendMessageTimeoutA(window, msg, w, l, flags, ms, result)
                : ::SendMessageTimeoutW(window, msg, w, l, flags, ms, result);
  };
  DWORD_PTR result = 0;
  const std::uint64_t start = win32::MonotonicMilliseconds();
  LRESULT sent = send(SMTO_NORMAL | SMTO_ABORTIFHUNG, bound_ms, &result);
  if (sent == 0 && ::IsWindow(window) != FALSE) {
    // Given up at once on a program deemed hung: one short second chance,
    // within the bound (see kHungSecondChance).
    const std::uint64_t spent = win32::MonotonicMilliseconds() - start;
    const auto chance_ms = static_cast<UINT>(kHungSecondChance * 1000.0 + 0.5);
    if (spent < bound_ms) {
      sent = send(SMTO_NORMAL, std::min<UINT>(chance_ms, bound_ms - static_cast<UINT>(spent)),
                  &result);
    }
  }
  if (sent == 0 && other && ::IsWindow(window) != FALSE) NoteUnanswered(process);
  return sent == 0 ? 0 : static_cast<LRESULT>(result);
}

// The most characters a text read takes from another program (16 Mi, a
// 32 MB buffer). A program that claims a text of billions of characters gets
// no buffer that size, and an entry longer than this is not read at all: the
// list messages copy the whole entry whatever the buffer.
constexpr std::size_t kMaxTextCharacters = std::size_t{1} << 24;

// Room a list or combo entry read always has, past the length it was
// measured at. An entry may grow between our length read and the text read
// (new text comes in meanwhile), and Windows measures it again before it
// passes the read on, then copies back the whole grown entry: under Wine 8
// an entry measured at 5 and grown to 300 wrote 295 characters past a
// buffer of 6 (tests/wine/list_growth_check.cpp). The client's entries
// (names, subjects) are far shorter than this; an entry that grew by more
// in that instant would still overrun it, and Wine gave no reply longer
// than 767 characters from an ANSI list there.
constexpr std::size_t kEntryRoom = std::size_t{1} << 16;

// Upper case by the invariant casing table, the same for every user's
// language: a class name's characters, one for one.
std::wstring UpperInvariant(const wchar_t* text, int length) {
  std::wstring upper(static_cast<std::size_t>(length), L'\0');
  if (length > 0 && ::LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, text, length, upper.data(),
                                   length) != length) {
    upper.assign(text, static_cast<std::size_t>(length));
  }
  return upper;
}

// Class names compare ignoring case, as FindWindow matches them: each
// character upper-cased, then compared by code (CompareStringOrdinal does so
// since Vista; Windows XP lacks it).
bool HasClass(HWND window, const std::wstring& cls) {
  wchar_t name[257] = {};
  int length = ::GetClassNameW(window, name, 257);
  return length > 0 && static_cast<std::size_t>(length) == cls.size() &&
         UpperInvariant(name, length) == UpperInvariant(cls.c_str(), length);
}

}  // namespace

Win32Platform::Win32Platform(WindowText text) : ansi_(text == WindowText::kAnsi) {
  LARGE_INTEGER frequency;
  if (::QueryPerformanceFrequency(&frequency) && frequency.QuadPart > 0) {
    ticks_per_second_ = static_cast<double>(frequency.QuadPart);
  }
}

// ---- Finding and messaging --------------------------------------------------

Hwnd Win32Platform::FindWindow(std::string_view cls, std::optional<std::string_view> caption) {
  std::wstring wide_class = Wide(cls);
  std::wstring wide_caption = caption ? Wide(*caption) : std::wstring();
  return FromNative(::FindWindowW(wide_class.c_str(), caption ? wide_caption.c_str() : nullptr));
}

Hwnd Win32Platform::FindWindowEx(Hwnd parent, Hwnd child_after, std::string_view cls,
                                 std::optional<std::string_view> caption) {
  std::wstring wide_class = Wide(cls);
  std::wstring wide_caption = caption ? Wide(*caption) : std::wstring();
  const wchar_t* wanted_caption = caption ? wide_caption.c_str() : nullptr;
  HWND after = W(child_after);
  if (after != nullptr && !HasClass(after, wide_class)) {
    // Windows searches on after `child_after` whatever its class; Wine's
    // FindWindowExW only looks for it among the windows of the class asked
    // for, and gives 0. Step over to the nearest sibling of the class asked
    // for, then let Windows match the caption from there.
    HWND container = parent != 0 ? W(parent) : ::GetDesktopWindow();
    if (::GetAncestor(after, GA_PARENT) != container) return 0;
    HWND next = ::GetWindow(after, GW_HWNDNEXT);
    while (next != nullptr && !HasClass(next, wide_class)) next = ::GetWindow(next, GW_HWNDNEXT);
    if (next == nullptr) return 0;
    // Start just before `next`: at the previous window of its class, or from
    // the beginning when it is the first.
    after = ::GetWindow(next, GW_HWNDPREV);
    while (after != nullptr && !HasClass(after, wide_class))
      after = ::GetWindow(after, GW_HWNDPREV);
  }
  return FromNative(::FindWindowExW(W(parent), after, wide_class.c_str(), wanted_caption));
}

namespace {

void NoteIfOtherProgram(HWND window, Msg msg) {
  DWORD pid = 0;
  if (::GetWindowThreadProcessId(window, &pid) != 0 && pid != ::GetCurrentProcessId()) {
    NoteMessageToOtherProgram(msg);
  }
}

}  // namespace

LResult Win32Platform::SendMessage(Hwnd window, Msg msg, WParam w, LParam l) {
  if (window == 0) return 0;
  NoteIfOtherProgram(W(window), msg);
  return Send(W(window), msg, static_cast<WPARAM>(w), static_cast<LPARAM>(l));
}

LResult Win32Platform::SendMessageText(Hwnd window, Msg msg, WParam w, std::string_view text) {
  if (window == 0) return 0;
  NoteIfOtherProgram(W(window), msg);
  if (ansi_) {
    // An ANSI program hands its texts over in its code page, so even a
    // built-in control (which keeps Unicode) holds only what the code page
    // has, as the client's own lists do.
    const std::string bytes = win32::ToAnsiCodePage(text);
    return Send(W(window), msg, static_cast<WPARAM>(w), reinterpret_cast<LPARAM>(bytes.c_str()),
                true);
  }
  // Wide, so Windows converts to the receiver's code page itself.
  std::wstring wide = Wide(text);
  return Send(W(window), msg, static_cast<WPARAM>(w), reinterpret_cast<LPARAM>(wide.c_str()));
}

std::string Win32Platform::SendMessageGetText(Hwnd window, Msg msg, WParam w,
                                              std::size_t capacity) {
  if (window == 0) return {};
  std::size_t size = std::clamp<std::size_t>(capacity, 1, kMaxTextCharacters + 1);
  // LB_GETTEXT and CB_GETLBTEXT copy the whole entry whatever the buffer's
  // size; make room for it rather than let another program overrun us.
  Msg length_msg = msg == kLbGetText ? kLbGetTextLen : msg == kCbGetLbText ? kCbGetLbTextLen : 0;
  if (length_msg != 0) {
    LRESULT length = Send(W(window), length_msg, static_cast<WPARAM>(w), 0);
    if (length > 0 && static_cast<std::uint64_t>(length) > kMaxTextCharacters) return {};
    if (length > 0) size = std::max(size, static_cast<std::size_t>(length) + 1);
  }
  // WM_GETTEXT's wParam is the buffer's size: never let a caller's claim
  // pass beside a smaller buffer.
  const WParam sent_w = msg == kWmGetText ? std::min<WParam>(w, size) : w;
  if (length_msg == 0) {
    std::vector<wchar_t> buffer(size, L'\0');
    Send(W(window), msg, static_cast<WPARAM>(sent_w), reinterpret_cast<LPARAM>(buffer.data()));
    return NarrowUpToZero(buffer.data(), buffer.size());
  }
  // An entry read gets kEntryRoom more, in a buffer the platform keeps: a
  // listing of hundreds of entries must not clear 128 KB for each. Only the
  // part the measured entry fills is cleared; the read ends at the zero
  // Windows writes after the entry, whatever its length then. (Not a
  // thread_local: in brixkit.dll that would keep the DLL loaded.)
  std::vector<wchar_t>& entry_buffer = entry_buffer_;
  const std::size_t room = size + kEntryRoom;
  if (entry_buffer.size() < room) entry_buffer.assign(room, L'\0');
  std::fill(entry_buffer.begin(), entry_buffer.begin() + static_cast<std::ptrdiff_t>(size), L'\0');
  Send(W(window), msg, static_cast<WPARAM>(sent_w), reinterpret_cast<LPARAM>(entry_buffer.data()));
  return NarrowUpToZero(entry_buffer.data(), room);
}

bool Win32Platform::PostMessage(Hwnd window, Msg msg, WParam w, LParam l) {
  // PostMessage(NULL, ...) would post to our own thread's queue.
  if (window == 0) return false;
  NoteIfOtherProgram(W(window), msg);
  return ::PostMessageW(W(window), msg, static_cast<WPARAM>(w), static_cast<LPARAM>(l)) != FALSE;
}

// ---- Window state -------------------------------------------------------------

bool Win32Platform::ShowWindow(Hwnd window, int command) {
  if (window == 0) return false;
  return ::ShowWindow(W(window), command) != FALSE;
}

bool Win32Platform::ShowWindowAsync(Hwnd window, int command) {
  if (window == 0) return false;
  return ::ShowWindowAsync(W(window), command) != FALSE;
}

bool Win32Platform::SetWindowPos(Hwnd window, Hwnd insert_after, int x, int y, int cx, int cy,
                                 std::uint32_t flags) {
  if (window == 0) return false;
  // Sign extension turns kHwndTopmost/kHwndNoTopmost into HWND_TOPMOST (-1)
  // and HWND_NOTOPMOST (-2); kHwndTop and kHwndBottom are 0 and 1 as in Windows.
  return ::SetWindowPos(W(window), W(insert_after), x, y, cx, cy, flags) != FALSE;
}

bool Win32Platform::ReleaseCapture() { return ::ReleaseCapture() != FALSE; }

bool Win32Platform::RedrawWindow(Hwnd window, std::uint32_t flags) {
  if (window == 0) return false;
  return ::RedrawWindow(W(window), nullptr, nullptr, flags) != FALSE;
}

int Win32Platform::GetWindowTextLength(Hwnd window) {
  if (window == 0) return 0;
  return ::GetWindowTextLengthW(W(window));
}

std::string Win32Platform::GetWindowText(Hwnd window, int capacity) {
  if (window == 0 || capacity <= 0) return {};
  capacity = static_cast<int>(
      std::min<std::size_t>(static_cast<std::size_t>(capacity), kMaxTextCharacters + 1));
  std::vector<wchar_t> buffer(static_cast<std::size_t>(capacity), L'\0');
  int copied = ::GetWindowTextW(W(window), buffer.data(), capacity);
  if (copied <= 0) return {};
  return Narrow(std::wstring_view(buffer.data(), std::min<std::size_t>(copied, buffer.size())));
}

std::uint32_t Win32Platform::GetWindowThreadProcessId(Hwnd window, Pid* pid) {
  DWORD process = 0;
  DWORD thread = window == 0 ? 0 : ::GetWindowThreadProcessId(W(window), &process);
  if (pid != nullptr) *pid = process;
  return thread;
}

bool Win32Platform::IsWindow(Hwnd window) { return window != 0 && ::IsWindow(W(window)) != FALSE; }

bool Win32Platform::IsWindowVisible(Hwnd window) {
  return window != 0 && ::IsWindowVisible(W(window)) != FALSE;
}

Hwnd Win32Platform::GetParent(Hwnd window) {
  if (window == 0) return 0;
  return FromNative(::GetParent(W(window)));
}

Rect Win32Platform::GetWindowRect(Hwnd window) {
  RECT r{};
  if (window == 0 || !::GetWindowRect(W(window), &r)) return {};
  return FromRect(r);
}

Rect Win32Platform::GetClientRect(Hwnd window) {
  RECT r{};
  if (window == 0 || !::GetClientRect(W(window), &r)) return {};
  POINT origin{0, 0};
  ::ClientToScreen(W(window), &origin);
  return Rect{origin.x, origin.y, origin.x + r.right, origin.y + r.bottom};
}

std::string Win32Platform::GetClassName(Hwnd window) {
  if (window == 0) return {};
  wchar_t buffer[257] = {};  // class names are at most 256 characters
  int length = ::GetClassNameW(W(window), buffer, 257);
  if (length <= 0) return {};
  return Narrow(std::wstring_view(buffer, static_cast<std::size_t>(length)));
}

// ---- Menus of a window ----------------------------------------------------------

MenuHandle Win32Platform::GetMenu(Hwnd window) {
  if (window == 0) return 0;
  return FromNative(::GetMenu(W(window)));
}

MenuHandle Win32Platform::GetSubMenu(MenuHandle menu, int position) {
  if (menu == 0) return 0;
  return FromNative(::GetSubMenu(M(menu), position));
}

int Win32Platform::GetMenuItemCount(MenuHandle menu) {
  if (menu == 0) return -1;
  return ::GetMenuItemCount(M(menu));
}

std::uint32_t Win32Platform::GetMenuItemID(MenuHandle menu, int position) {
  if (menu == 0) return 0xFFFFFFFFu;
  return ::GetMenuItemID(M(menu), position);
}

std::optional<std::string> Win32Platform::GetMenuString(MenuHandle menu, std::uint32_t item,
                                                        int capacity, std::uint32_t flags) {
  if (menu == 0) return std::nullopt;
  if (capacity <= 0) {
    // Windows then only reports the length and copies nothing.
    if (::GetMenuStringW(M(menu), item, nullptr, 0, flags) == 0) return std::nullopt;
    return std::string();
  }
  // Filled with a mark first, to tell an item that is missing (Windows
  // leaves the buffer alone) from one without a text (only the zero is
  // written).
  std::vector<wchar_t> buffer(static_cast<std::size_t>(capacity), L'\x1');
  int copied = ::GetMenuStringW(M(menu), item, buffer.data(), capacity, flags);
  if (copied == 0) {
    if (buffer[0] == L'\0') return std::string();
    return std::nullopt;
  }
  return Narrow(std::wstring_view(buffer.data(), std::min<std::size_t>(copied, buffer.size())));
}

// ---- Cursor -----------------------------------------------------------------------

std::optional<Point> Win32Platform::GetCursorPos() {
  POINT p{};
  if (!::GetCursorPos(&p)) return std::nullopt;  // a locked desktop, say
  return Point{p.x, p.y};
}

bool Win32Platform::SetCursorPos(int x, int y) { return ::SetCursorPos(x, y) != FALSE; }

// ---- Process memory ---------------------------------------------------------------

ProcessHandle Win32Platform::OpenProcess(std::uint32_t access, bool inherit, Pid pid) {
  HANDLE process = ::OpenProcess(access, inherit ? TRUE : FALSE, pid);
  if (process == nullptr) return ProcessHandle();
  return ProcessHandle(this, FromNative(process));
}

bool Win32Platform::ReadProcessMemory(std::uint32_t process, std::uint32_t address, void* buffer,
                                      std::size_t size, std::size_t* bytes_read) {
  if (bytes_read != nullptr) *bytes_read = 0;
  if (process == 0 || (size > 0 && buffer == nullptr)) return false;
  // Windows may copy part of a range before failing; read aside so that a
  // failed read leaves the caller's buffer untouched.
  std::vector<unsigned char> scratch(size);
  SIZE_T got = 0;
  BOOL ok = ::ReadProcessMemory(K(process),
                                reinterpret_cast<LPCVOID>(static_cast<std::uintptr_t>(address)),
                                scratch.data(), size, &got);
  if (!ok || got != size) return false;
  if (size > 0) std::memcpy(buffer, scratch.data(), size);
  if (bytes_read != nullptr) *bytes_read = got;
  return true;
}

bool Win32Platform::CloseHandle(std::uint32_t handle) {
  if (handle == 0) return false;
  return ::CloseHandle(K(handle)) != FALSE;
}

std::uint32_t Win32Platform::OpenNamedMutex(std::string_view name) {
  const HANDLE mutex = ::CreateMutexW(nullptr, FALSE, Wide(name).c_str());
  return mutex == nullptr ? 0 : FromNative(mutex);
}

bool Win32Platform::WaitForMutex(std::uint32_t mutex, double seconds) {
  if (mutex == 0) return false;
  const double ms = std::clamp(seconds * 1000.0, 0.0, 4e9);
  const DWORD got = ::WaitForSingleObject(K(mutex), static_cast<DWORD>(std::ceil(ms)));
  // Abandoned: its owner ended while holding it; it is ours now all the same.
  return got == WAIT_OBJECT_0 || got == WAIT_ABANDONED;
}

bool Win32Platform::ReleaseMutex(std::uint32_t mutex) {
  if (mutex == 0) return false;
  return ::ReleaseMutex(K(mutex)) != FALSE;
}

std::uint32_t Win32Platform::AllocateSharedMemory(std::size_t size) {
  if (size == 0) return 0;
  if constexpr (sizeof(void*) == 4) {
    // In a 32-bit program, as the client is, every address fits: Windows
    // places the block where it will, as it places the client's own.
    void* block = ::VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (block == nullptr) return 0;
    const auto address = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(block));
    shared_blocks_.push_back(SharedBlock{address, size});
    return address;
  }
  // Readers take the address as 32 bits, so a 64-bit program places the
  // block itself below 4 GB. Reservations start on 64 KB boundaries.
  constexpr std::uint64_t kGranularity = 0x10000;
  constexpr std::uint64_t kLimit = 0x100000000ull;
  std::uint64_t length =
      (static_cast<std::uint64_t>(size) + kGranularity - 1) / kGranularity * kGranularity;
  for (std::uint64_t at = next_shared_address_; at + length <= kLimit; at += kGranularity) {
    void* block = ::VirtualAlloc(reinterpret_cast<void*>(static_cast<std::uintptr_t>(at)), length,
                                 MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (block == nullptr) continue;
    if (reinterpret_cast<std::uintptr_t>(block) != at) {  // not where we asked: unusable
      ::VirtualFree(block, 0, MEM_RELEASE);
      continue;
    }
    auto address = static_cast<std::uint32_t>(at);
    shared_blocks_.push_back(SharedBlock{address, size});
    next_shared_address_ = static_cast<std::uint32_t>(std::min(at + length, kLimit - kGranularity));
    return address;
  }
  return 0;
}

bool Win32Platform::WriteOwnMemory(std::uint32_t address, const void* data, std::size_t size) {
  for (const SharedBlock& block : shared_blocks_) {
    std::uint64_t begin = block.address;
    std::uint64_t end = begin + block.size;
    if (address >= begin && static_cast<std::uint64_t>(address) + size <= end) {
      if (size > 0) {
        std::memcpy(reinterpret_cast<void*>(static_cast<std::uintptr_t>(address)), data, size);
      }
      return true;
    }
  }
  return false;
}

bool Win32Platform::FreeSharedMemory(std::uint32_t address) {
  auto block = std::find_if(shared_blocks_.begin(), shared_blocks_.end(),
                            [&](const SharedBlock& b) { return b.address == address; });
  if (block == shared_blocks_.end()) return false;
  shared_blocks_.erase(block);
  return ::VirtualFree(reinterpret_cast<void*>(static_cast<std::uintptr_t>(address)), 0,
                       MEM_RELEASE) != FALSE;
}

// ---- Clock and process --------------------------------------------------------------

double Win32Platform::Now() {
  LARGE_INTEGER counter;
  ::QueryPerformanceCounter(&counter);
  return static_cast<double>(counter.QuadPart) / ticks_per_second_;
}

Pid Win32Platform::GetCurrentProcessId() { return ::GetCurrentProcessId(); }

std::uint32_t Win32Platform::GetCurrentThreadId() { return ::GetCurrentThreadId(); }

Size Win32Platform::GetScreenSize() {
  return Size{::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
}

int Win32Platform::GetScreenDpi() {
  HDC screen = ::GetDC(nullptr);
  if (screen == nullptr) return 96;
  const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
  ::ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

}  // namespace platform
