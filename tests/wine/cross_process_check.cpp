// Checks across two processes, as the idler and the client run: a second
// copy of this program plays an ANSI client (as the substitute does), and
// this one reads and writes its windows through the platform's driving
// calls, then makes it stop answering and times the sends to it. Prints one
// line per check and then "N passed, M failed".
//
//   cross_process_check.exe            starts its client itself
//   cross_process_check.exe --client   the client
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/messages.h"
#include "platform/platform.h"
#include "platform/win32/win32_platform.h"

// For starting the second process; without the macros that rename our calls.
#include "platform/win32/windows_api.h"

namespace {

using namespace platform;

constexpr std::string_view kTopClass = "BrixCrossClient";
constexpr std::string_view kTopCaption = "Cross Client";
constexpr std::string_view kTextClass = "BrixCrossText";
constexpr Msg kHang = kWmUser + 50;  // wParam: seconds to stop answering
constexpr Msg kPing = kWmUser + 51;  // answered with 77
constexpr double kBound = 1.0;       // the send bound this check runs with

std::string Hex(std::string_view bytes) {
  std::string out;
  for (unsigned char b : bytes) {
    char two[4];
    std::snprintf(two, sizeof two, "%02X", b);
    if (!out.empty()) out += ' ';
    out += two;
  }
  return out;
}

// ---- The client --------------------------------------------------------------

int RunClient() {
  Win32Platform os(WindowText::kAnsi);
  Hwnd bytes_label = 0;
  std::string kept;
  os.RegisterClass(kTopClass, [&](Hwnd h, const Message& m) -> LResult {
    if (m.id == kHang) {
      os.Sleep(static_cast<double>(m.w));
      return 0;
    }
    if (m.id == kPing) return 77;
    if (m.id == kWmDestroy) os.PostQuitMessage(0);
    return os.DefWindowProc(h, m);
  });
  // A text box of the client's own: it keeps what it got and shows the bytes
  // Windows delivered in the label beside it.
  os.RegisterClass(kTextClass, [&](Hwnd h, const Message& m) -> LResult {
    switch (m.id) {
      case kWmSetText:
        kept = std::string(m.text);
        os.SendMessageText(bytes_label, kWmSetText, 0, Hex(os.AnsiText(kept)));
        return 1;
      case kWmGetText:
        *m.reply = kept;
        return 0;
      case kWmGetTextLength:
        return static_cast<LResult>(os.AnsiText(kept).size());
      default:
        return os.DefWindowProc(h, m);
    }
  });
  // Captioned only once everything in it is built: the reader looks for the
  // caption, so it never finds a half-made client (a slow first start of Wine
  // gave it a form without children).
  WindowSpec top{std::string(kTopClass), "", 0, {60, 60, 460, 360}};
  top.title_bar = true;
  const Hwnd form = os.CreateWindow(top);
  os.CreateWindow({std::string(kTextClass), "", form, {4, 4, 200, 24}, 1});
  bytes_label = os.CreateWindow({std::string(kStaticClass), "", form, {4, 30, 380, 50}, 2});
  const Hwnd list = os.CreateWindow({std::string(kListBoxClass), "", form, {4, 60, 200, 160}, 3});
  const Hwnd combo = os.CreateWindow({std::string(kComboBoxClass), "", form, {210, 60, 390, 80}, 4});
  os.CreateWindow({std::string(kEditClass), "Edit · text", form, {4, 170, 200, 190}, 5});
  for (const char* entry : {"alpha", "Grün ·•", "Ωmega Łódź"}) {
    os.SendMessageText(list, kLbAddString, 0, entry);
    os.SendMessageText(combo, kCbAddString, 0, entry);
  }
  os.SendMessageText(form, kWmSetText, 0, kTopCaption);
  return os.RunMessageLoop();
}

// ---- The reader ------------------------------------------------------------------

int g_passed = 0;
int g_failed = 0;

void Expect(const std::string& name, const std::string& got, const std::string& want) {
  const bool ok = got == want;
  (ok ? g_passed : g_failed)++;
  std::printf("%s %s%s\n", ok ? "PASS" : "FAIL", name.c_str(),
              ok ? "" : ("  (got \"" + got + "\", want \"" + want + "\")").c_str());
  std::fflush(stdout);
}

void Check(const std::string& name, bool ok, const std::string& detail) {
  (ok ? g_passed : g_failed)++;
  std::printf("%s %s  (%s)\n", ok ? "PASS" : "FAIL", name.c_str(), detail.c_str());
  std::fflush(stdout);
}

std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", s);
  return text;
}

int RunReader() {
  SetSendBound([] { return kBound; });
  Win32Platform os;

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

  Hwnd form = 0;
  for (const double until = os.Now() + 30; form == 0 && os.Now() < until;) {
    form = os.FindWindow(kTopClass, kTopCaption);
    if (form == 0) os.WaitUntil(os.Now() + 0.1);
  }
  Check("the client's window comes up", form != 0, "");
  const Hwnd text = os.FindWindowEx(form, 0, kTextClass);
  const Hwnd label = os.FindWindowEx(form, 0, kStaticClass);
  const Hwnd list = os.FindWindowEx(form, 0, kListBoxClass);
  const Hwnd combo = os.FindWindowEx(form, 0, kComboBoxClass);
  const Hwnd edit = os.FindWindowEx(form, 0, kEditClass);

  // Reads of an ANSI program's controls through the wide calls.
  const char* const entries[] = {"alpha", "Grün ·•", "Omega Lódz"};
  Expect("LB_GETCOUNT of its list box", std::to_string(os.SendMessage(list, kLbGetCount, 0, 0)),
         "3");
  Expect("CB_GETCOUNT of its combo box", std::to_string(os.SendMessage(combo, kCbGetCount, 0, 0)),
         "3");
  for (int k = 0; k < 3; ++k) {
    const auto at = static_cast<WParam>(k);
    Expect("LB_GETTEXT of entry " + std::to_string(k), os.SendMessageGetText(list, kLbGetText, at, 64),
           entries[k]);
    Expect("CB_GETLBTEXT of entry " + std::to_string(k),
           os.SendMessageGetText(combo, kCbGetLbText, at, 64), entries[k]);
  }
  Expect("WM_GETTEXT of its edit box", os.SendMessageGetText(edit, kWmGetText, 64, 64),
         "Edit · text");

  // What Windows delivers to an ANSI window for a text: the code page's bytes,
  // with look-alikes for what it lacks.
  os.SendMessageText(text, kWmSetText, 0, "Ω Ł ·•´`°€");
  Expect("the bytes its text box got", os.SendMessageGetText(label, kWmGetText, 128, 128),
         "4F 20 4C 20 B7 95 B4 60 B0 80");
  Expect("and reads back", os.SendMessageGetText(text, kWmGetText, 64, 64), "O L ·•´`°€");
  Expect("a send it answers", std::to_string(os.SendMessage(form, kPing, 0, 0)), "77");

  // The client stops answering for 12 s.
  const double hung = os.Now();
  os.PostMessage(form, kHang, 12, 0);
  os.WaitUntil(hung + 0.3);
  double start = os.Now();
  const LResult first = os.SendMessage(form, kPing, 0, 0);
  double took = os.Now() - start;
  Check("a send to it while it hangs gives 0 at the bound", first == 0 && took >= kBound - 0.1 &&
        took < kBound + 0.6, "0.3 s into the hang: " + std::to_string(first) + " after " + Seconds(took));
  start = os.Now();
  const std::string read = os.SendMessageGetText(text, kWmGetText, 64, 64);
  took = os.Now() - start;
  Check("a text read gives nothing at the bound", read.empty() && took < kBound + 0.6,
        "\"" + read + "\" after " + Seconds(took));
  Check("lookups still find its windows", os.FindWindow(kTopClass, kTopCaption) == form, "");
  os.WaitUntil(hung + 6);
  start = os.Now();
  const LResult late = os.SendMessage(form, kPing, 0, 0);
  took = os.Now() - start;
  Check("hung for 5 s and more, a send gives up after a short second chance", late == 0 && took < 0.3,
        "6 s into the hang: " + std::to_string(late) + " after " + Seconds(took));
  os.WaitUntil(hung + 13);
  Expect("once it runs again it answers", std::to_string(os.SendMessage(form, kPing, 0, 0)), "77");

  os.PostMessage(form, kWmClose, 0, 0);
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
