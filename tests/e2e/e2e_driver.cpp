// Drives the idler from another process, by its own buttons, as a user
// would, and checks what the substitute client received (its log). Each run
// does one phase; run_e2e.sh runs the phases in order between starting and
// stopping the programs.
//
//   e2e_driver.exe PHASE LOG_PATH [SECONDS]
//
// Prints one line per check and a closing "N passed, M failed" line; the
// exit code is the number of failures (capped).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "aol/core/instant_message.h"
#include "aol/core/wait_limits.h"
#include "platform/codec.h"
#include "platform/win32/win32_platform.h"

namespace {

using platform::Hwnd;
using platform::Rect;

struct LogLine {
  std::string kind;
  std::string time;
  std::string where;
  std::string hex;
  std::string text;
};

class Driver {
 public:
  Driver(platform::Platform& os, std::string log_path) : os_(os), log_path_(std::move(log_path)) {}

  void Check(bool ok, const std::string& what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
    std::fflush(stdout);
    (ok ? passed_ : failed_)++;
  }
  int Finish() {
    std::printf("%d passed, %d failed\n", passed_, failed_);
    return failed_ > 100 ? 100 : failed_;
  }

  std::vector<LogLine> ReadLog() {
    std::vector<LogLine> lines;
    std::ifstream in(log_path_, std::ios::binary);
    std::string raw;
    while (std::getline(in, raw)) {
      // Lines end in CR LF, for Notepad; a line without its CR is told.
      if (!raw.empty() && raw.back() == '\r') {
        raw.pop_back();
      } else {
        bare_line_ends_ = true;
      }
      LogLine line;
      std::vector<std::string*> fields{&line.kind, &line.time, &line.where, &line.hex, &line.text};
      std::size_t start = 0;
      for (std::size_t f = 0; f < fields.size(); ++f) {
        const auto tab = f + 1 < fields.size() ? raw.find('\t', start) : std::string::npos;
        *fields[f] = raw.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
        if (tab == std::string::npos) break;
        start = tab + 1;
      }
      lines.push_back(line);
    }
    return lines;
  }
  std::vector<LogLine> RoomLines() {
    std::vector<LogLine> out;
    for (const LogLine& l : ReadLog()) {
      if (l.kind == "ROOM") out.push_back(l);
    }
    return out;
  }
  std::vector<LogLine> Ims() {
    std::vector<LogLine> out;
    for (const LogLine& l : ReadLog()) {
      if (l.kind == "IM") out.push_back(l);
    }
    return out;
  }

  // Waits (keeping this program's own queue empty) until `ready` or the bound.
  bool WaitFor(double seconds, const std::function<bool()>& ready) {
    const double deadline = os_.Now() + seconds;
    while (!ready()) {
      if (os_.Now() >= deadline) return false;
      os_.WaitUntil(os_.Now() + 0.05);
    }
    return true;
  }

  Hwnd Form() { return os_.FindWindow("BrixIdlerForm", std::string_view("Brix  Qvx Idler")); }
  Hwnd Button(const char* caption) {
    return os_.FindWindowEx(Form(), 0, "Button", std::string_view(caption));
  }
  Hwnd Reason() { return os_.FindWindowEx(Form(), 0, "Edit"); }
  Hwnd ImWindow() {
    const Hwnd mdi = os_.FindWindowEx(os_.FindWindow("AOL Frame25"), 0, "MDIClient");
    return os_.FindWindowEx(mdi, 0, "AOL Child", std::string_view("Send Instant Message"));
  }
  Hwnd Label(int n) {
    Hwnd at = 0;
    for (int k = 0; k < n; ++k) at = os_.FindWindowEx(Form(), at, "Static");
    return at;
  }
  // Room to spare: a counter may gain a digit between asking its length and
  // reading it ("9" then "10"), and a buffer cut to the old length reads "1".
  std::string Text(Hwnd window) {
    const auto length = os_.SendMessage(window, platform::kWmGetTextLength, 0, 0);
    const auto room = static_cast<std::size_t>(length < 0 ? 0 : length) + 64;
    return os_.SendMessageGetText(window, platform::kWmGetText, room, room);
  }
  // A click as the button gets it from the mouse.
  void Click(Hwnd button) {
    os_.PostMessage(button, platform::kWmLButtonDown, 1, 0);
    os_.PostMessage(button, platform::kWmLButtonUp, 0, 0);
  }

  // Checks that the room received exactly these lines after the first `from`.
  bool ExpectRoomLines(std::size_t from, const std::vector<std::string>& expected, double bound,
                       const std::string& what) {
    std::vector<std::string> bytes;
    for (const std::string& line : expected) bytes.push_back(platform::Utf8ToCp1252(line));
    return ExpectRoomBytes(from, bytes, bound, what);
  }
  // The same with the lines as the bytes the client must have got.
  bool ExpectRoomBytes(std::size_t from, const std::vector<std::string>& expected, double bound,
                       const std::string& what) {
    const bool arrived =
        WaitFor(bound, [&] { return RoomLines().size() >= from + expected.size(); });
    const std::vector<LogLine> got = RoomLines();
    bool same = arrived && got.size() >= from + expected.size();
    for (std::size_t k = 0; same && k < expected.size(); ++k) {
      const std::string hex = HexOfBytes(expected[k]);
      if (got[from + k].hex != hex) {
        std::printf("  line %zu: got %s, want %s\n", k, got[from + k].hex.c_str(), hex.c_str());
        same = false;
      }
    }
    Check(same, what);
    return same;
  }

  static std::string Hex(const std::string& utf8) {
    return HexOfBytes(platform::Utf8ToCp1252(utf8));
  }
  static std::string HexOfBytes(const std::string& bytes) {
    std::string hex;
    for (unsigned char byte : bytes) {
      char pair[3];
      std::snprintf(pair, sizeof pair, "%02X", byte);
      hex += pair;
    }
    return hex;
  }

  platform::Platform& os_;
  bool bare_line_ends_ = false;  // a line of the log read so far lacked its CR

 private:
  std::string log_path_;
  int passed_ = 0;
  int failed_ = 0;
};

// A counter's caption as a number; 0 when it holds none.
double Number(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

const std::string kBanner = ".·´`°·• Brix Quorvallianz 2k Idler";
const std::string kShortBanner = ".·´`°·• Brix Idler";
const std::string kCredit = ".·´`°·• By Zed";
const std::string kStatus = ".·´`°·• Status: Idle'n";
const std::string kStopped = ".·´`°·• Status: Idle'n Stopped";
const std::string kReason = ".·´`°·• Reason: ";
const std::string kLoaded = ".·´`°·• Now Loaded";
const std::string kUnloaded = ".·´`°·• Now Unloaded";
const std::string kFarewell1 = "°•>> Vyn³°°° • Idler Bot <<•°";
const std::string kFarewell2 = "°•>> UnLøaÐeÐ <<•°";

// The idler opened: it announced itself, and its window is where it belongs.
void Opened(Driver& d) {
  d.Check(d.WaitFor(30, [&] { return d.Form() != 0; }), "the idler's window appears");
  d.ExpectRoomLines(0, {kBanner, kCredit, kLoaded}, 15,
                    "load announcement: banner, credit, loaded");
  const Rect client = d.os_.GetClientRect(d.Form());
  d.Check(client == Rect{135, 155, 550, 255}, "client area 415 x 100 at 135, 155");
  struct Place {
    Hwnd control;
    Rect at;
    const char* name;
  };
  const Place places[] = {
      {d.Reason(), {104, 0, 281, 33}, "Text1"},
      {d.Button("Exit"), {352, 0, 417, 17}, "Command3"},
      {d.Button("Start"), {0, 72, 65, 89}, "Command1"},
      {d.Label(3), {72, 72, 121, 89}, "Label3"},
      {d.Label(1), {136, 72, 196, 89}, "Label1"},
      {d.Label(4), {216, 72, 266, 89}, "Label4"},
      {d.Label(2), {285, 72, 345, 89}, "Label2"},
      {d.Button("Stop"), {344, 72, 417, 89}, "Command2"},
  };
  for (const Place& p : places) {
    const Rect r = d.os_.GetWindowRect(p.control);
    const Rect rel{r.left - client.left, r.top - client.top, r.right - client.left,
                   r.bottom - client.top};
    d.Check(p.control != 0 && rel == p.at, std::string(p.name) + " where it belongs");
  }
  d.Check(d.Text(d.Reason()) == "Were you goin?", "reason box reads \"Were you goin?\"");
  d.Check(d.Text(d.Label(1)) == "0" && d.Text(d.Label(2)) == "0", "both counters read 0");
  d.Check(d.Text(d.Label(3)) == "Seconds" && d.Text(d.Label(4)) == "Minutes", "counter captions");
}

// Start, a real minute of idling with the reason edited meanwhile.
void Idle(Driver& d) {
  const std::size_t before = d.RoomLines().size();
  const double clicked = d.os_.Now();
  d.Click(d.Button("Start"));
  d.ExpectRoomLines(before, {kBanner, kStatus, kReason + "Were you goin?"}, 10,
                    "Start: banner, status, reason");
  // When the client's IM window shows up, as another program sees it: if the
  // IM does not go out, this tells the client's side from the idler's.
  double im_window_seen = -1;
  const bool sent = d.WaitFor(15, [&] {
    if (im_window_seen < 0 && d.ImWindow() != 0) im_window_seen = d.os_.Now() - clicked;
    return !d.Ims().empty();
  });
  std::printf("  IM window seen %.2f s after the click; IM sent: %s\n", im_window_seen,
              sent ? "yes" : "no");
  if (!sent) {
    std::printf("  the IM window's message box holds \"%s\"\n",
                d.Text(d.os_.FindWindowEx(d.ImWindow(), 0, "RICHCNTL")).c_str());
  }
  d.Check(sent, "Start sends an IM");
  const auto ims = d.Ims();
  d.Check(!d.bare_line_ends_, "every line of the log ends in CR LF");
  d.Check(!ims.empty() && ims.back().where == "$IM_OFF" && ims.back().text == "Brix Idler",
          "the IM goes to $IM_OFF with \"Brix Idler\"");
  // The client is an ANSI program: what its code page lacks arrives as the
  // look-alike Windows gives it (Ω as O, Ł as L), the rest byte for byte.
  d.os_.SendMessageText(d.Reason(), platform::kWmSetText, 0, "gone fishin · back at 5 Ωmega Łódź");
  d.ExpectRoomBytes(
      before + 3,
      {platform::Utf8ToCp1252(kBanner), platform::Utf8ToCp1252(kStatus),
       "\x2E\xB7\xB4\x60\xB0\xB7\x95 Reason: gone fishin \xB7 back at 5 Omega L\xF3"
       "dz"},
      75, "a minute later: banner, status and the edited reason, Windows' look-alikes in it");
  const double elapsed = d.os_.Now() - clicked;
  d.Check(d.Text(d.Label(2)) == "1", "minutes counter reads 1");
  const double seconds = Number(d.Text(d.Label(1)));
  std::printf("  seconds counter %s after %.1f s of wall time\n", d.Text(d.Label(1)).c_str(),
              elapsed);
  d.Check(seconds >= 59 && seconds <= elapsed + 1.5, "seconds counter near 60");
}

void Stop(Driver& d) {
  const std::size_t before = d.RoomLines().size();
  const std::size_t ims_before = d.Ims().size();
  d.Click(d.Button("Stop"));
  d.ExpectRoomLines(before, {kShortBanner, kCredit, kStopped}, 10,
                    "Stop: short banner, credit, stopped");
  d.Check(d.WaitFor(15, [&] { return d.Ims().size() > ims_before; }), "Stop sends an IM");
  const auto ims = d.Ims();
  d.Check(
      ims.size() > ims_before && ims.back().where == "$IM_ON" && ims.back().text == "Brix Idler",
      "the IM goes to $IM_ON with \"Brix Idler\"");
  const std::string held = d.Text(d.Label(1));
  d.os_.WaitUntil(d.os_.Now() + 2.5);
  d.Check(d.Text(d.Label(1)) == held, "stopped: the seconds counter stands still");
}

void Exit(Driver& d) {
  const std::size_t before = d.RoomLines().size();
  d.Click(d.Button("Exit"));
  d.ExpectRoomLines(before, {kBanner, kCredit, kUnloaded, kFarewell1, kFarewell2}, 10,
                    "Exit: banner, credit, unloaded, then the two farewells");
  d.Check(d.WaitFor(5, [&] { return d.Form() == 0; }), "the idler's window is gone");
}

// Start against a client that is slow to open the IM window; the script
// kills the client while the idler waits for it.
void StartSlow(Driver& d) {
  d.Check(d.WaitFor(30, [&] { return d.Form() != 0 && d.RoomLines().size() >= 3; }),
          "the idler is up");
  const std::size_t before = d.RoomLines().size();
  d.Click(d.Button("Start"));
  d.ExpectRoomLines(before, {kBanner, kStatus, kReason + "Were you goin?"}, 10,
                    "Start's lines, then it waits for the IM window");
}

// After the client died: the idler's window answers, counts, stops and ends.
void AfterKill(Driver& d) {
  const Hwnd form = d.Form();
  d.Check(form != 0, "the idler still runs");
  const std::string first = d.Text(d.Label(1));
  d.os_.WaitUntil(d.os_.Now() + 2.2);
  const std::string later = d.Text(d.Label(1));
  d.Check(Number(later) > Number(first), "its seconds counter goes on");
  // Once its wait has run out the idler is back in its own loop; Stop works.
  d.os_.WaitUntil(d.os_.Now() + 10);
  d.Click(d.Button("Stop"));
  d.os_.WaitUntil(d.os_.Now() + 3);  // Stop's pauses; no client to answer its IM
  const std::string held = d.Text(d.Label(1));
  d.os_.WaitUntil(d.os_.Now() + 2.5);
  d.Check(d.Text(d.Label(1)) == held, "Stop still stops the counters");
}

// Closing the window while Start waits for the client ends the program.
void CloseWhileWaiting(Driver& d) {
  StartSlow(d);
  const double closed = d.os_.Now();
  d.os_.PostMessage(d.Form(), platform::kWmClose, 0, 0);
  // Start's $IM_OFF is on its way (its keyword typed): the window goes once
  // that switch is over, here when its wait for the IM window runs out.
  const bool gone = d.WaitFor(20, [&] { return d.Form() == 0; });
  std::printf("  window gone %.2f s after the close\n", d.os_.Now() - closed);
  d.Check(gone && d.os_.Now() - closed < 13, "the window goes once Start's switch gave up");
  d.Check(d.Ims().empty(), "no IM went out, so none to switch back");
  const auto lines = d.RoomLines();
  d.Check(lines.size() >= 2 && lines[lines.size() - 2].hex == Driver::Hex(kFarewell1) &&
              lines.back().hex == Driver::Hex(kFarewell2),
          "the farewells are the last lines");
}

// The user's "Send Instant Message" windows: addressed to Friend.
std::vector<Hwnd> UsersImWindows(Driver& d) {
  std::vector<Hwnd> found;
  const Hwnd mdi = d.os_.FindWindowEx(d.os_.FindWindow("AOL Frame25"), 0, "MDIClient");
  for (Hwnd im = 0; (im = d.os_.FindWindowEx(mdi, im, "AOL Child",
                                             std::string_view("Send Instant Message"))) != 0;) {
    if (d.Text(d.os_.FindWindowEx(im, 0, "_AOL_Edit")) == "Friend") found.push_back(im);
    if (found.size() > 16) break;
  }
  return found;
}

// Every IM the client sent, as "TO TEXT" in order.
std::string ImsSent(Driver& d) {
  std::string all;
  for (const LogLine& im : d.Ims()) all += (all.empty() ? "" : ", ") + im.where + " " + im.text;
  return all;
}

// The user is writing an IM to Friend (the script starts the client so):
// Start sends its own $IM_OFF and leaves the user's window as it was.
void UsersImDraft(Driver& d) {
  d.Check(d.WaitFor(30, [&] { return d.Form() != 0 && d.RoomLines().size() >= 3; }),
          "the idler is up");
  d.Click(d.Button("Start"));
  d.Check(d.WaitFor(20, [&] { return !d.Ims().empty(); }), "Start sends an IM");
  d.os_.WaitUntil(d.os_.Now() + 1.0);
  std::printf("  IMs sent: %s\n", ImsSent(d).c_str());
  d.Check(ImsSent(d) == "$IM_OFF Brix Idler", "only $IM_OFF went out, none to Friend");
  const std::vector<Hwnd> users = UsersImWindows(d);
  d.Check(users.size() == 1, "the user's IM window is still open");
  d.Check(!users.empty() && d.Text(d.os_.FindWindowEx(users[0], 0, "RICHCNTL")) == "half-written",
          "...holding the user's words");
  d.Check(d.WaitFor(5, [&] { return d.ImWindow() == users[0]; }),
          "the idler's own IM window is gone");
}

// Start, its $IM_OFF, then Exit: the program ends with IMs on.
void StartThenExit(Driver& d) {
  d.Check(d.WaitFor(30, [&] { return d.Form() != 0 && d.RoomLines().size() >= 3; }),
          "the idler is up");
  d.Click(d.Button("Start"));
  d.Check(d.WaitFor(20, [&] { return !d.Ims().empty(); }), "Start sends $IM_OFF");
  const std::size_t before = d.RoomLines().size();
  d.Click(d.Button("Exit"));
  d.ExpectRoomLines(before, {kBanner, kCredit, kUnloaded, kFarewell1, kFarewell2}, 10,
                    "Exit: banner, credit, unloaded, then the two farewells");
  d.Check(d.WaitFor(20, [&] { return d.Form() == 0; }), "the idler's window is gone");
  std::printf("  IMs sent: %s\n", ImsSent(d).c_str());
  d.Check(ImsSent(d) == "$IM_OFF Brix Idler, $IM_ON Brix Idler",
          "IMs end on: $IM_OFF, then $IM_ON");
  d.Check(d.ImWindow() == 0, "no IM window is left open");
}

// Stop 0.3 s after Start: the last switch is $IM_ON.
void StopSoonAfterStart(Driver& d) {
  d.Check(d.WaitFor(30, [&] { return d.Form() != 0 && d.RoomLines().size() >= 3; }),
          "the idler is up");
  d.Click(d.Button("Start"));
  d.os_.WaitUntil(d.os_.Now() + 0.3);
  d.Click(d.Button("Stop"));
  const bool on = d.WaitFor(30, [&] {
    const auto ims = d.Ims();
    return !ims.empty() && ims.back().where == "$IM_ON";
  });
  // Anything still to come would come within a few seconds.
  d.os_.WaitUntil(d.os_.Now() + 4);
  std::printf("  IMs sent: %s\n", ImsSent(d).c_str());
  const auto ims = d.Ims();
  d.Check(on && !ims.empty() && ims.back().where == "$IM_ON", "the last IM goes to $IM_ON");
  d.Check(d.ImWindow() == 0, "no IM window is left open");
  d.Click(d.Button("Exit"));
  d.Check(d.WaitFor(20, [&] { return d.Form() == 0; }), "Exit closes the window");
  d.Check(d.Ims().size() == ims.size(), "Exit after Stop sends no IM");
}

// The idler up, Start pressed and its $IM_OFF gone out.
void StartWithImOff(Driver& d) {
  d.Check(d.WaitFor(30, [&] { return d.Form() != 0 && d.RoomLines().size() >= 3; }),
          "the idler is up");
  d.Click(d.Button("Start"));
  d.Check(d.WaitFor(20, [&] { return d.Ims().size() == 1; }), "Start sends $IM_OFF");
}

// $IM_ON gone out, as the second IM, within 40 s; says how long after `since`.
void ExpectImOn(Driver& d, double since, const char* after) {
  const bool on = d.WaitFor(40, [&] {
    const auto ims = d.Ims();
    return ims.size() == 2 && ims.back().where == "$IM_ON";
  });
  std::printf("  $IM_ON %.1f s after %s; IMs sent: %s\n", d.os_.Now() - since, after,
              ImsSent(d).c_str());
  d.Check(on, "$IM_ON goes out once the client answers again");
}

// The client is busy for 12 s as Stop's "Stopped" line reaches the room
// (the script starts it so): the idler's window keeps answering and says
// the client does not, and $IM_ON goes out once the client answers again.
void BusyAtStop(Driver& d) {
  StartWithImOff(d);
  const std::size_t before = d.RoomLines().size();
  d.Click(d.Button("Stop"));
  d.ExpectRoomLines(before, {kShortBanner, kCredit, kStopped}, 10, "Stop's lines reach the room");
  const double stopped = d.os_.Now();
  std::string status;
  const bool told = d.WaitFor(8, [&] {
    status = d.Text(d.Label(5));
    return status == "Client not answering: waiting";
  });
  std::printf("  the idler's status %.1f s after \"Stopped\": %s\n", d.os_.Now() - stopped,
              status.c_str());
  d.Check(told, "the idler's window answers and says the client does not");
  ExpectImOn(d, stopped, "\"Stopped\"");
  // The client logs the IM, then closes its window.
  d.Check(d.WaitFor(5, [&] { return d.ImWindow() == 0; }), "no IM window is left open");
  d.Click(d.Button("Exit"));
  d.Check(d.WaitFor(20, [&] { return d.Form() == 0; }), "Exit closes the window");
  d.Check(d.Ims().size() == 2, "Exit after Stop sends no IM");
}

// The client is busy for 12 s as Exit's "Now Unloaded" line reaches the
// room: the window stays, saying what it waits for, until $IM_ON has gone
// out, and then goes.
void BusyAtExit(Driver& d) {
  StartWithImOff(d);
  const std::size_t before = d.RoomLines().size();
  d.Click(d.Button("Exit"));
  d.ExpectRoomLines(before, {kBanner, kCredit, kUnloaded}, 10, "Exit's lines reach the room");
  const double unloaded = d.os_.Now();
  std::string status;
  const bool told = d.WaitFor(8, [&] {
    status = d.Text(d.Label(5));
    return status.rfind("Turning IMs back on: ", 0) == 0;
  });
  std::printf("  the idler's status %.1f s after \"Now Unloaded\": %s\n", d.os_.Now() - unloaded,
              status.c_str());
  d.Check(told, "the idler's window says it waits to turn IMs back on");
  ExpectImOn(d, unloaded, "\"Now Unloaded\"");
  d.Check(d.WaitFor(20, [&] { return d.Form() == 0; }), "then the idler's window goes");
}

// The client's clock when it was ready (its hang counts from there), from
// the READY line of its log; the clock is the system's, shared by every
// process.
double ReadyTime(Driver& d) {
  for (const LogLine& line : d.ReadLog()) {
    if (line.kind == "READY") return std::strtod(line.time.c_str(), nullptr);
  }
  return -1;
}

// The client stops answering for good HANG_AFTER seconds after it was ready
// (the script starts it so); Start is clicked just before, so the hang falls
// in the middle of Start's lines. The idler must go on: its counters tick,
// Stop and Exit work, and the program ends.
void HungStart(Driver& d, double hang_after) {
  d.Check(d.WaitFor(30, [&] { return d.Form() != 0 && d.RoomLines().size() >= 3; }),
          "the idler is up");
  const double ready = ReadyTime(d);
  d.Check(ready > 0, "the client's READY time is in its log");
  const double hang = ready + hang_after;
  const double lead = hang - d.os_.Now();
  std::printf("  the client hangs %.2f s from now\n", lead);
  d.Check(lead > 0.5, "there is time to click Start before the hang");
  d.os_.WaitUntil(hang - 0.4);
  const std::size_t before = d.RoomLines().size();
  const double clicked = d.os_.Now();
  d.Click(d.Button("Start"));
  d.os_.WaitUntil(hang + 1.0);
  const std::vector<LogLine> got = d.RoomLines();
  std::printf("  lines the room got before the hang: %zu\n", got.size() - before);
  d.Check(got.size() > before && got[before].hex == Driver::Hex(kBanner),
          "Start's banner reached the client before it hung");
  // Start's first message the hung client leaves unanswered costs its 2 s
  // bound; nothing more goes to the client in Start.
  const std::string at_8 = (d.os_.WaitUntil(clicked + 8), d.Text(d.Label(1)));
  d.os_.WaitUntil(clicked + 13);
  const std::string at_13 = d.Text(d.Label(1));
  std::printf("  seconds counter %s at 8 s and %s at 13 s after Start\n", at_8.c_str(),
              at_13.c_str());
  d.Check(Number(at_13) - Number(at_8) >= 4, "the counters keep ticking while the client hangs");
  d.os_.WaitUntil(clicked + 18);  // Start's wait for the IM window is over
  const double stop_clicked = d.os_.Now();
  d.Click(d.Button("Stop"));
  d.os_.WaitUntil(stop_clicked + 2);
  const std::string held = d.Text(d.Label(1));
  d.os_.WaitUntil(d.os_.Now() + 2.5);
  std::printf("  after Stop the seconds counter reads %s, then %s\n", held.c_str(),
              d.Text(d.Label(1)).c_str());
  d.Check(d.Text(d.Label(1)) == held, "Stop stops the counters");
  d.os_.WaitUntil(stop_clicked + 14);  // Stop's own wait for an IM window is over
  const double exit_clicked = d.os_.Now();
  d.Click(d.Button("Exit"));
  const bool gone = d.WaitFor(10, [&] { return d.Form() == 0; });
  std::printf("  window gone %.2f s after Exit\n", d.os_.Now() - exit_clicked);
  d.Check(gone, "Exit closes the idler's window");
  d.Check(d.RoomLines().size() == got.size(), "nothing more reached the hung client");
}

// The client freezes FREEZE_AT seconds after it was ready, for 150 s, and
// wakes (the script starts it so); Start is clicked before, so two minute
// ticks fall in the freeze. Windows keeps what a sender gave up on in the
// frozen client's queue and hands it over on waking: the room must get no
// burst of the missed lines, only the next minute's announcement, and no IM
// window may open.
void FrozenClient(Driver& d, double freeze_at) {
  constexpr double kFreeze = 150;
  d.Check(d.WaitFor(30, [&] { return d.Form() != 0 && d.RoomLines().size() >= 3; }),
          "the idler is up");
  const double frozen = ReadyTime(d) + freeze_at;
  const double clicked = d.os_.Now();
  d.Click(d.Button("Start"));
  d.Check(d.WaitFor(frozen - d.os_.Now() - 1, [&] { return d.Ims().size() == 1; }),
          "Start's lines and its $IM_OFF went out before the freeze");
  const std::size_t before = d.ReadLog().size();
  const std::size_t lines_before = d.RoomLines().size();
  const double next_tick = clicked + 180;  // the first minute after the freeze
  std::printf("  the client freezes %.1f s after Start, wakes %.1f s before the next tick\n",
              frozen - clicked, next_tick - frozen - kFreeze);
  d.Check(next_tick > frozen + kFreeze + 5, "the client wakes before the next minute tick");
  d.os_.WaitUntil(frozen + kFreeze + 5);
  const std::size_t on_waking = d.RoomLines().size() - lines_before;
  std::printf("  room lines in the freeze and the 5 s after it: %zu\n", on_waking);
  d.Check(on_waking == 0, "the client woke to no backlog of lines");
  d.ExpectRoomLines(lines_before, {kBanner, kStatus, kReason + "Were you goin?"},
                    next_tick + 5 - d.os_.Now(), "the next minute's announcement comes, once");
  const std::vector<LogLine> log = d.ReadLog();
  std::size_t others = 0;
  for (std::size_t k = before; k < log.size(); ++k) {
    if (log[k].kind == "ROOM") continue;
    std::printf("  after the freeze began: %s %s\n", log[k].kind.c_str(), log[k].text.c_str());
    ++others;
  }
  d.Check(others == 0 && d.ImWindow() == 0, "no IM window opened, no keyword arrived");
  d.Check(d.RoomLines().size() == lines_before + 3, "nothing but that announcement");
}

// The client refuses the IM to $IM_OFF with its message box (the script
// starts it so): the idler dismisses the box and closes the IM window.
void RefusedIm(Driver& d) {
  d.Check(d.WaitFor(30, [&] { return d.Form() != 0 && d.RoomLines().size() >= 3; }),
          "the idler is up");
  const double clicked = d.os_.Now();
  d.Click(d.Button("Start"));
  const auto box = [&] { return d.os_.FindWindow("#32770", std::string_view("America Online")); };
  // The client's log says when it showed the box and with what text: the
  // idler may dismiss it within milliseconds, before a look at the screen
  // (the more so with other tests running beside this one).
  std::string box_text;
  const bool shown = d.WaitFor(15, [&] {
    for (const LogLine& line : d.ReadLog()) {
      if (line.kind != "OPENED" || line.where != "America Online") continue;
      box_text = line.text;
      return true;
    }
    return false;
  });
  std::printf("  refusal box shown %.2f s after Start\n", d.os_.Now() - clicked);
  d.Check(shown, "the client shows its refusal box");
  d.Check(box_text == "Instant Messages cannot be turned off now.",
          "the box holds the client's text");
  const bool cleared = d.WaitFor(10, [&] { return box() == 0 && d.ImWindow() == 0; });
  std::printf("  box and IM window gone %.2f s after Start\n", d.os_.Now() - clicked);
  d.Check(cleared, "the idler dismissed the box and closed the IM window");
  d.Check(d.Ims().empty(), "no IM went out");
  const std::string first = d.Text(d.Label(1));
  d.os_.WaitUntil(d.os_.Now() + 2.2);
  d.Check(Number(d.Text(d.Label(1))) > Number(first), "the idler goes on counting");
}

// CheckOnline across two processes, against a client that reports Zed
// online (the script starts it so) and nobody else.
void CheckOnlineBoth(Driver& d) {
  aol::Limits().message_handled = 5.0;
  struct Case {
    const char* name;
    bool online;
  };
  const Case cases[] = {{"Zed", true}, {"Nobody", false}};
  for (const Case& c : cases) {
    const double start = d.os_.Now();
    const bool online = aol::CheckOnline(c.name);
    std::printf("  CheckOnline(%s) = %s after %.2f s\n", c.name, online ? "true" : "false",
                d.os_.Now() - start);
    d.Check(online == c.online,
            std::string("CheckOnline(") + c.name + ") is " + (c.online ? "true" : "false"));
    const bool cleared = d.WaitFor(5, [&] {
      return d.os_.FindWindow("#32770", std::string_view("America Online")) == 0 &&
             d.ImWindow() == 0;
    });
    d.Check(cleared, std::string("the answer box and the IM window are gone after ") + c.name);
  }
  int queries = 0;
  for (const LogLine& line : d.ReadLog()) queries += line.kind == "ONLINE?" ? 1 : 0;
  d.Check(queries == 2, "the client was asked twice");
}

// For the demo on a display nobody watches: press Start once the window is up.
void PressStart(Driver& d) {
  // Shown once its load announcement is done.
  d.Check(d.WaitFor(60, [&] { return d.os_.IsWindowVisible(d.Form()); }),
          "the idler's window appears");
  d.Click(d.Button("Start"));
}

// The demo's run that ends by itself: Start, the first minute tick, Stop,
// Exit, each once the one before has shown in the room.
void DemoOnce(Driver& d) {
  d.Check(d.WaitFor(90, [&] { return d.os_.IsWindowVisible(d.Form()); }),
          "the idler's window appears");
  d.Check(d.WaitFor(15, [&] { return d.RoomLines().size() >= 3; }), "the load announcement");
  d.Click(d.Button("Start"));
  d.Check(d.WaitFor(20, [&] { return d.RoomLines().size() >= 6 && !d.Ims().empty(); }),
          "Start's lines and its IM");
  d.Check(d.WaitFor(75, [&] { return d.RoomLines().size() >= 9; }), "the first minute's lines");
  d.Click(d.Button("Stop"));
  d.Check(d.WaitFor(20, [&] { return d.RoomLines().size() >= 12 && d.Ims().size() >= 2; }),
          "Stop's lines and its IM");
  d.Click(d.Button("Exit"));
  d.Check(d.WaitFor(15, [&] { return d.Form() == 0; }), "Exit closes the window");
}

// Two minutes of idling, for the benchmark: the seconds counter against the
// wall clock.
void IdleTwoMinutes(Driver& d) {
  d.Check(d.WaitFor(60, [&] { return d.os_.IsWindowVisible(d.Form()); }),
          "the idler's window appears");
  const double clicked = d.os_.Now();
  d.Click(d.Button("Start"));
  d.os_.WaitUntil(clicked + 121.0);
  const double wall = d.os_.Now() - clicked;
  const double counted = Number(d.Text(d.Label(1)));
  std::printf("seconds counter %.0f after %.2f s of wall time (off by %.2f s)\n", counted, wall,
              counted - wall);
  std::printf("minutes counter %s\n", d.Text(d.Label(2)).c_str());
  d.Check(d.Text(d.Label(2)) == "2", "two minute ticks");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: e2e_driver PHASE LOG_PATH\n");
    return 100;
  }
  platform::Win32Platform os;
  platform::SetCurrent(&os);
  Driver driver(os, argv[2]);
  const std::string phase = argv[1];
  if (phase == "opened") {
    Opened(driver);
  } else if (phase == "idle") {
    Idle(driver);
  } else if (phase == "stop") {
    Stop(driver);
  } else if (phase == "exit") {
    Exit(driver);
  } else if (phase == "start-slow") {
    StartSlow(driver);
  } else if (phase == "after-kill") {
    AfterKill(driver);
  } else if (phase == "idle-two-minutes") {
    IdleTwoMinutes(driver);
  } else if (phase == "press-start") {
    PressStart(driver);
  } else if (phase == "demo-once") {
    DemoOnce(driver);
  } else if (phase == "close-while-waiting") {
    CloseWhileWaiting(driver);
  } else if (phase == "hung-start") {
    HungStart(driver, argc > 3 ? std::strtod(argv[3], nullptr) : 15);
  } else if (phase == "frozen-client") {
    FrozenClient(driver, argc > 3 ? std::strtod(argv[3], nullptr) : 15);
  } else if (phase == "refused-im") {
    RefusedIm(driver);
  } else if (phase == "users-im-draft") {
    UsersImDraft(driver);
  } else if (phase == "start-exit") {
    StartThenExit(driver);
  } else if (phase == "stop-soon") {
    StopSoonAfterStart(driver);
  } else if (phase == "busy-at-stop") {
    BusyAtStop(driver);
  } else if (phase == "busy-at-exit") {
    BusyAtExit(driver);
  } else if (phase == "check-online") {
    CheckOnlineBoth(driver);
  } else {
    std::fprintf(stderr, "unknown phase %s\n", phase.c_str());
    return 100;
  }
  return driver.Finish();
}
