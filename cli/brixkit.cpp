#include "cli/brixkit.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <istream>
#include <limits>
#include <new>
#include <optional>
#include <ostream>
#include <sstream>

#include "aol/core/client_lock.h"
#include "aol/core/find_chat_room.h"
#include "aol/core/new_windows.h"
#include "aol/core/wait_limits.h"
#include "aol/core/window_path.h"
#include "aol/toolkit/mailbox.h"
#include "aol/toolkit/mailbox_paths.h"
#include "aol/toolkit/screen_name.h"
#include "brix/version.h"
#include "cli/help.h"
#include "cli/routine.h"
#include "cli/shell_text.h"
#include "desktop/window_utils.h"
#include "platform/codec.h"
#include "platform/platform.h"

namespace cli {
namespace {

using platform::Hwnd;

constexpr std::string_view kHostClass = "BrixkitHost";
// The longest --wait taken: a day. Longer is a typing slip, not a wish.
constexpr double kLongestWait = 86400;

// Every bound on waiting for the client that --wait sets. A routine's table
// entry names its waits by these fields, and a test holds the two together.
constexpr double aol::WaitLimits::*kWaitBounds[] = {
    &aol::WaitLimits::window_appears, &aol::WaitLimits::client_answers,
    &aol::WaitLimits::mail_sends,     &aol::WaitLimits::compose_ready,
    &aol::WaitLimits::popup_appears,  &aol::WaitLimits::popup_closes,
};

std::optional<std::int32_t> ParseLong(const std::string& text) {
  std::size_t k = 0;
  if (k < text.size() && (text[k] == '-' || text[k] == '+')) ++k;
  if (k == text.size()) return std::nullopt;
  for (std::size_t j = k; j < text.size(); ++j) {
    if (text[j] < '0' || text[j] > '9') return std::nullopt;
  }
  errno = 0;
  const long long value = std::strtoll(text.c_str(), nullptr, 10);
  if (errno == ERANGE || value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

std::optional<bool> ParseBoolean(const std::string& text) {
  if (platform::EqualsIgnoreCase(text, "true")) return true;
  if (platform::EqualsIgnoreCase(text, "false")) return false;
  return std::nullopt;
}

// A window handle as brixkit prints one: hex digits, 0x in front allowed,
// 32 bits at most.
std::optional<Hwnd> ParseHandle(const std::string& text) {
  std::string_view digits = text;
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    digits.remove_prefix(2);
  }
  while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
  if (digits.empty() || digits.size() > 8 ||
      digits.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos) {
    return std::nullopt;
  }
  return static_cast<Hwnd>(std::strtoul(std::string(digits).c_str(), nullptr, 16));
}

// Keys: names (Up, Down, Left, Right, Enter, Escape, Space, ignoring case)
// or virtual-key codes in decimal or 0x-hex, with commas between; "" is none.
std::optional<std::vector<std::uint32_t>> ParseKeys(const std::string& text) {
  static constexpr std::pair<std::string_view, std::uint32_t> kNames[] = {
      {"up", 0x26},     {"down", 0x28},   {"left", 0x25}, {"right", 0x27}, {"enter", 0x0D},
      {"return", 0x0D}, {"escape", 0x1B}, {"esc", 0x1B},  {"space", 0x20}, {"tab", 0x09},
  };
  std::vector<std::uint32_t> keys;
  if (text.empty()) return keys;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    const std::string name =
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    std::optional<std::uint32_t> key;
    for (const auto& [known, code] : kNames) {
      if (platform::EqualsIgnoreCase(name, known)) key = code;
    }
    if (!key && !name.empty()) {
      const bool hex = name.size() > 2 && name[0] == '0' && (name[1] == 'x' || name[1] == 'X');
      const std::string digits = hex ? name.substr(2) : name;
      const char* allowed = hex ? "0123456789abcdefABCDEF" : "0123456789";
      if (!digits.empty() && digits.size() <= 3 &&
          digits.find_first_not_of(allowed) == std::string::npos) {
        const unsigned long code = std::strtoul(digits.c_str(), nullptr, hex ? 16 : 10);
        if (code >= 1 && code <= 0xFE) key = static_cast<std::uint32_t>(code);
      }
    }
    if (!key) return std::nullopt;
    keys.push_back(*key);
    if (comma == std::string::npos) return keys;
    start = comma + 1;
  }
}

std::optional<double> ParseSeconds(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double seconds = std::strtod(text.c_str(), &end);
  if (*end != '\0' || !std::isfinite(seconds) || seconds < 0 || seconds > kLongestWait) {
    return std::nullopt;
  }
  return seconds;
}

const Routine* FindRoutine(std::string_view name) {
  for (const Routine& routine : AllRoutines()) {
    if (platform::EqualsIgnoreCase(routine.name, name)) return &routine;
  }
  return nullptr;
}

// The controls brixkit lends a routine: list and combo boxes on a hidden
// window of its own, and a small window whose caption shows progress.
class Host {
 public:
  Host() : os_(platform::Current()) {}
  ~Host() {
    if (hidden_ != 0) os_.DestroyWindow(hidden_);
    if (shown_ != 0) os_.DestroyWindow(shown_);
  }
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;

  Hwnd Make(Kind kind) {
    Register();
    if (kind == Kind::kWindow) {
      platform::WindowSpec spec{std::string(kHostClass), "brixkit", 0, {60, 60, 460, 100}};
      spec.title_bar = true;
      shown_ = os_.CreateWindow(spec);
      return shown_;
    }
    if (hidden_ == 0) {
      hidden_ =
          os_.CreateWindow({std::string(kHostClass), "brixkit", 0, {0, 0, 300, 300}, 0, false});
    }
    const bool list = kind == Kind::kListBox;
    return os_.CreateWindow({std::string(list ? platform::kListBoxClass : platform::kComboBoxClass),
                             "",
                             hidden_,
                             {0, 0, 280, 200},
                             ++next_id_});
  }

 private:
  void Register() {
    if (registered_) return;
    registered_ = true;
    // The class may outlive this host (Windows keeps the first one
    // registered): its procedure holds only the platform.
    platform::Platform& os = os_;
    os_.RegisterClass(kHostClass, [&os](Hwnd window, const platform::Message& message) {
      return os.DefWindowProc(window, message);
    });
  }

  platform::Platform& os_;
  bool registered_ = false;
  Hwnd hidden_ = 0;
  Hwnd shown_ = 0;
  std::uint32_t next_id_ = 100;
};

std::vector<std::string> Entries(Hwnd control, Kind kind) {
  platform::Platform& os = platform::Current();
  const bool list = kind == Kind::kListBox;
  const auto count =
      os.SendMessage(control, list ? platform::kLbGetCount : platform::kCbGetCount, 0, 0);
  std::vector<std::string> out;
  for (platform::LResult i = 0; i < count; ++i) {
    const auto at = static_cast<platform::WParam>(i);
    const auto length =
        os.SendMessage(control, list ? platform::kLbGetTextLen : platform::kCbGetLbTextLen, at, 0);
    if (length < 0) continue;
    out.push_back(os.SendMessageGetText(control,
                                        list ? platform::kLbGetText : platform::kCbGetLbText, at,
                                        static_cast<std::size_t>(length) + 1));
  }
  return out;
}

std::string HandleText(Hwnd window) {
  if (window == 0) return "0";
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%" PRIx32, window);
  return hex;
}

std::string PlainResult(const Result& result) {
  if (const auto* text = std::get_if<std::string>(&result)) return *text + "\n";
  if (const auto* number = std::get_if<std::int32_t>(&result)) {
    return std::to_string(*number) + "\n";
  }
  if (const auto* flag = std::get_if<bool>(&result)) return *flag ? "true\n" : "false\n";
  if (const auto* window = std::get_if<Hwnd>(&result)) return HandleText(*window) + "\n";
  return "";
}

std::string JsonResult(const Result& result) {
  if (const auto* text = std::get_if<std::string>(&result)) return JsonString(*text);
  if (const auto* number = std::get_if<std::int32_t>(&result)) return std::to_string(*number);
  if (const auto* flag = std::get_if<bool>(&result)) return *flag ? "true" : "false";
  if (const auto* window = std::get_if<Hwnd>(&result)) return JsonString(HandleText(*window));
  return "null";
}

std::string JsonValue(const Value& value, Kind kind) {
  if (kind == Kind::kHandle) return JsonString(HandleText(std::get<Hwnd>(value)));
  if (const auto* text = std::get_if<std::string>(&value)) return JsonString(*text);
  if (const auto* number = std::get_if<std::int32_t>(&value)) return std::to_string(*number);
  if (const auto* flag = std::get_if<bool>(&value)) return *flag ? "true" : "false";
  if (const auto* keys = std::get_if<std::vector<std::uint32_t>>(&value)) {
    std::string out = "[";
    for (std::size_t k = 0; k < keys->size(); ++k) {
      if (k != 0) out += ',';
      out += std::to_string((*keys)[k]);
    }
    return out + "]";
  }
  return "null";
}

std::string Wants(const Routine& routine) {
  const std::string signature = Signature(routine);
  return std::string(routine.name) + " takes " +
         (signature.empty() ? std::string("no arguments") : "(" + signature + ")");
}

// A routine and its arguments, read and checked: nothing has reached the
// client yet.
struct Call {
  const Routine* routine = nullptr;
  std::vector<Value> values;
};

// Reads `words` (the routine's name, then its arguments) into a call; on a
// usage error gives the problem instead.
std::optional<Call> Prepare(const std::vector<std::string>& words, std::string& problem) {
  Call call;
  call.routine = FindRoutine(words[0]);
  if (call.routine == nullptr) {
    problem = "no routine named \"" + words[0] + "\" (brixkit --list shows them all)";
    return std::nullopt;
  }
  const Routine& routine = *call.routine;
  std::vector<std::string> typed(words.begin() + 1, words.end());
  if (!typed.empty() && typed[0] == "--") typed.erase(typed.begin());
  if (typed.size() != TypedCount(routine)) {
    problem = Wants(routine) + ", got " + std::to_string(typed.size()) + " argument" +
              (typed.size() == 1 ? "" : "s");
    return std::nullopt;
  }
  std::size_t next = 0;
  for (const Param& p : routine.params) {
    if (!Typed(p.kind)) {
      call.values.emplace_back(Hwnd{0});
      continue;
    }
    const std::string& given = typed[next++];
    const std::string bad = std::string(p.name) + " must be a " + std::string(KindName(p.kind)) +
                            ", got \"" + given + "\"; " + Wants(routine);
    if (p.kind == Kind::kString) {
      call.values.emplace_back(given);
    } else if (p.kind == Kind::kLong) {
      const auto number = ParseLong(given);
      if (!number) {
        problem = bad + " (a Long is a whole number of 32 bits)";
        return std::nullopt;
      }
      call.values.emplace_back(*number);
    } else if (p.kind == Kind::kKeys) {
      auto keys = ParseKeys(given);
      if (!keys) {
        problem = bad +
                  " (key names Up, Down, Left, Right, Enter, Escape, Space, Tab or codes 1 to "
                  "254, with commas between)";
        return std::nullopt;
      }
      call.values.emplace_back(std::move(*keys));
    } else if (p.kind == Kind::kHandle) {
      const auto handle = ParseHandle(given);
      if (!handle) {
        problem = bad + " (a window handle in hex, as brixkit prints one: 0x1a2b or 1a2b)";
        return std::nullopt;
      }
      call.values.emplace_back(*handle);
    } else {
      const auto flag = ParseBoolean(given);
      if (!flag) {
        problem = bad + " (true or false)";
        return std::nullopt;
      }
      call.values.emplace_back(*flag);
    }
  }
  return call;
}

// The start of a call's JSON object: the routine and its arguments typed.
std::string JsonCall(const Call& call) {
  const Routine& routine = *call.routine;
  std::string out = "{\"routine\":" + JsonString(routine.name) + ",\"arguments\":{";
  bool first = true;
  for (std::size_t i = 0; i < routine.params.size(); ++i) {
    const Param& p = routine.params[i];
    if (!Typed(p.kind)) continue;
    if (!first) out += ',';
    out += JsonString(p.name) + ":" + JsonValue(call.values[i], p.kind);
    first = false;
  }
  return out + "}";
}

void SetWaits(double seconds) {
  for (const auto bound : kWaitBounds) aol::Limits().*bound = seconds;
}

// Routines that only read the client: they open and press nothing, so
// they need not wait for the client's turn (nor hold up anyone else's).
// The text routines never reach the client at all.
bool OnlyReads(const Routine& routine) {
  static constexpr std::string_view kReaders[] = {
      "GetScreenName",    "CountRoomMembers",     "AddRoomToListBox",     "AddRoomToComboBox",
      "FindChatRoom",     "FindMessageWindow",    "FindImWindow",         "GetImText",
      "GetLastImMessage", "GetImSender",          "FindMemberWindow",     "CountMail",
      "GetMailSender",    "GetMailSubject",       "FindTabbedMailbox",    "CountMailTab1",
      "CountMailTab2",    "CountMailTab3",        "GetMailSenderTab1",    "GetMailSubjectTab1",
      "ListMailSubjects", "ListMailSubjectsTab1", "ListMailSubjectsTab2", "ListMailSubjectsTab3",
      "FindSendWindow",   "CountMailErrors",      "GetMailErrorName",     "GetText",
      "GetCaption",       "GetListText"};
  if (routine.about.area == Area::kText) return true;
  return std::find(std::begin(kReaders), std::end(kReaders), routine.name) != std::end(kReaders);
}

// How long a routine waits for the client's turn: as long as its own
// longest wait on the client, or one message's bound when it has none.
double TurnBound(const Routine& routine) {
  double bound = aol::Limits().message_handled;
  for (const Wait& wait : routine.about.waits) {
    bound = std::max(bound, wait.bound != nullptr ? aol::Limits().*wait.bound : wait.fixed);
  }
  return bound;
}

// Runs a prepared call and gives what it prints: plain lines, or one JSON
// object (no newline after it). nullopt when the routine did nothing
// because another program held the client's turn past its bound, or
// because two windows were its candidates and it took neither; `problem`
// then says so.
std::optional<std::string> Run(Call& call, bool json, std::string& problem) {
  const Routine& routine = *call.routine;
  std::optional<aol::ClientTurn> turn;
  if (!OnlyReads(routine)) {
    const double bound = TurnBound(routine);
    turn.emplace(bound);
    if (!turn->held()) {
      char seconds[32];
      std::snprintf(seconds, sizeof seconds, "%g", bound);
      problem = std::string(routine.name) + " did nothing: another program drove the client for " +
                seconds + " s, its bound";
      return std::nullopt;
    }
  }
  Host host;
  for (std::size_t i = 0; i < routine.params.size(); ++i) {
    if (!Typed(routine.params[i].kind)) call.values[i] = host.Make(routine.params[i].kind);
  }
  Result result;
  aol::TakeUnclearWindow();  // a note left by an earlier call is not this one's
  {
    // The whole routine is one call: a client that leaves a message
    // unanswered gets no more from it, whichever routine it is.
    const platform::UnansweredScope scope;
    result = routine.run(call.values);
  }
  // Two windows were its candidates and it took neither: what it gives is
  // no answer, and the caller is told why.
  if (const std::string unclear = aol::TakeUnclearWindow(); !unclear.empty()) {
    problem = std::string(routine.name) + " did nothing: " + unclear;
    return std::nullopt;
  }
  std::vector<std::string> entries;
  for (std::size_t i = 0; i < routine.params.size(); ++i) {
    const Kind kind = routine.params[i].kind;
    if (kind == Kind::kListBox || kind == Kind::kComboBox) {
      for (std::string& entry : Entries(std::get<Hwnd>(call.values[i]), kind)) {
        entries.push_back(std::move(entry));
      }
    }
  }
  if (!json) {
    std::string out = PlainResult(result);
    for (const std::string& entry : entries) out += entry + "\n";
    return out;
  }
  std::string out = JsonCall(call) + ",\"result\":" + JsonResult(result);
  if (FillsList(routine)) {
    out += ",\"entries\":[";
    for (std::size_t k = 0; k < entries.size(); ++k) {
      if (k != 0) out += ',';
      out += JsonString(entries[k]);
    }
    out += "]";
  }
  // Whether a client ran, so a script can tell "found nothing" from "no
  // client": looked at after the routine, which it does not touch.
  if (NeedsClient(routine)) {
    out += std::string(",\"client\":") + (aol::FindFrame() != 0 ? "true" : "false");
  }
  return out + "}";
}

// What a call that needs the client gives when none runs: the routine is
// not run at all, so its JSON result is null rather than a neutral value
// that could pass for an answer.
std::string NoClientJson(const Call& call) {
  return JsonCall(call) + ",\"result\":null,\"client\":false}";
}

std::string NoClientLine(const Routine& routine) {
  return "no client is running; " + std::string(routine.name) + " did nothing";
}

// Whether Ctrl-C or Ctrl-Break came.
bool Interrupted() { return platform::Current().Interrupted(); }

// A typed batch ends with Ctrl+Z then Enter: the console gives that line as
// the one character U+001A.
constexpr std::string_view kEndOfInput = "\x1a";

// What status tells: the client, who is signed on, the chat room, the mailbox.
int Status(bool json, std::string& out) {
  const bool running = aol::FindFrame() != 0;
  if (!running) {
    out += json ? "{\"client\":false}\n" : "client: not running\n";
    return kNoClient;
  }
  const std::string name = aol::toolkit::GetScreenName();
  const std::string room = desktop::GetCaption(aol::FindChatRoom());
  const bool plain = aol::toolkit::mail::PlainMailbox().mailbox != 0;
  const bool tabbed = aol::toolkit::FindTabbedMailbox() != 0;
  if (json) {
    out += "{\"client\":true,\"screenName\":" + (name.empty() ? "null" : JsonString(name)) +
           ",\"chatRoom\":" + (aol::FindChatRoom() == 0 ? "null" : JsonString(room)) +
           ",\"mailbox\":" + (plain || tabbed ? "true" : "false") + "}\n";
  } else {
    out += "client: running\n";
    out += "signed on: " + (name.empty() ? std::string("nobody") : name) + "\n";
    out += "chat room: " + (aol::FindChatRoom() == 0 ? std::string("none") : room) + "\n";
    out += std::string("mailbox: ") +
           (plain    ? "open (Incoming/Saved Mail)"
            : tabbed ? "open (tabbed)"
                     : "none") +
           "\n";
  }
  return kRan;
}

// Whether `line` is UTF-8 text; the place of the first stray byte if not.
std::optional<std::size_t> StrayByte(std::string_view line) {
  for (std::size_t k = 0; k < line.size();) {
    const std::size_t length = Utf8Sequence(line, k);
    if (length == 0) return k;
    k += length;
  }
  return std::nullopt;
}

// The JSON members of a call that Ctrl-C cut short, and whether the client
// had been asked for anything: then it may still do it.
std::string InterruptedMembers(bool asked) {
  return std::string("\"error\":\"interrupted\",\"clientAsked\":") + (asked ? "true" : "false");
}

// The call as a user would type it again: its words, quoted where needed.
std::string CallText(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) {
    if (!text.empty()) text += ' ';
    const bool plain = !word.empty() && word.find_first_of(" \t\"'\\$") == std::string::npos;
    text += plain ? word : JsonString(word);
  }
  return text;
}

// What brixkit says when Ctrl-C cut a call short, and the status it ends
// with: 130 when nothing had reached the client, else what was asked and
// that it may still happen.
int Interruption(std::string_view during, const std::string& call, bool asked, std::ostream& err) {
  if (!asked) {
    err << "brixkit: interrupted during " << during << ", before anything reached the client\n";
    return kInterrupted;
  }
  err << "brixkit: interrupted during " << during << ", after the client was asked:\n"
      << "  " << call << "\n"
      << "brixkit: the client may still do it; check before you try again\n";
  return kInterruptedAfterAsking;
}

}  // namespace

// One call written as a batch line, answered: the members of its JSON
// object, or an "error" member.
LineAnswer AnswerLineUnguarded(std::string_view line, std::string_view called,
                               std::optional<double> wait) {
  const auto error = [](const std::string& problem) {
    return LineAnswer{LineEnd::kUsageError, "\"error\":" + JsonString(problem)};
  };
  if (const auto stray = StrayByte(line)) {
    return error(std::string(called) + " is not UTF-8 text (byte " + std::to_string(*stray + 1) +
                 ")");
  }
  std::string problem;
  std::vector<std::string> words = SplitWords(std::string(line), problem);
  if (!problem.empty()) return error(problem);
  if (words.empty()) return {LineEnd::kBlank, ""};  // blank, or only a comment

  std::size_t k = 0;
  while (k < words.size() && words[k].rfind("--", 0) == 0) {
    if (words[k] != "--wait") {
      return error("a batch line takes only --wait before its routine, got " + words[k]);
    }
    if (k + 1 >= words.size()) return error("--wait needs a number of seconds");
    wait = ParseSeconds(words[k + 1]);
    if (!wait) return error("--wait takes seconds from 0 to 86400, got \"" + words[k + 1] + "\"");
    k += 2;
  }
  if (k >= words.size()) return error("no routine given (brixkit --list shows them all)");
  words.erase(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(k));

  const aol::WaitLimits saved = aol::Limits();
  std::string body;
  LineEnd end = LineEnd::kRan;
  if (platform::EqualsIgnoreCase(words[0], "status")) {
    if (words.size() > 1) return error("status takes no arguments");
    if (Status(true, body) == kNoClient) end = LineEnd::kNoClient;
    body.pop_back();  // the newline
  } else {
    auto call = Prepare(words, problem);
    if (!call) return error(problem);
    if (NeedsClient(*call->routine) && aol::FindFrame() == 0) {
      body = NoClientJson(*call);
      end = LineEnd::kNoClient;
    } else {
      if (wait) SetWaits(*wait);
      const std::uint64_t asked_before = platform::RequestsMade();
      const auto ran = Run(*call, true, problem);
      aol::Limits() = saved;
      if (!ran) return error(problem);
      body = *ran;
      // Its waits were cut short: what it gave is no answer.
      if (Interrupted()) {
        const bool asked = platform::RequestsMade() != asked_before;
        return {asked ? LineEnd::kInterruptedAfterAsking : LineEnd::kInterrupted,
                InterruptedMembers(asked)};
      }
    }
  }
  aol::Limits() = saved;
  // The object's members, without its braces.
  return {end, body.substr(1, body.size() - 2)};
}

LineAnswer AnswerLine(std::string_view line, std::string_view called, std::optional<double> wait) {
  const aol::WaitLimits saved = aol::Limits();
  try {
    return AnswerLineUnguarded(line, called, wait);
  } catch (const std::exception& failure) {
    // A call that fails (for want of memory, say) gets an error of its own;
    // a batch goes on with its next line.
    aol::Limits() = saved;
    const bool memory = dynamic_cast<const std::bad_alloc*>(&failure) != nullptr;
    return {LineEnd::kUsageError,
            "\"error\":" + JsonString(memory ? std::string(called) + " ran out of memory"
                                             : std::string(called) + " failed: " + failure.what())};
  }
}

namespace {

int Usage(std::ostream& err, const std::string& problem) {
  err << "brixkit: " << problem << "\n";
  return kUsageError;
}

// Whether the options before the routine ask for JSON: then a failure is
// a JSON object on standard output as well as its line on standard error.
bool AsksForJson(const std::vector<std::string>& args) {
  for (std::size_t k = 0; k < args.size() && args[k].rfind("--", 0) == 0; ++k) {
    if (args[k] == "--json") return true;
    if (args[k] == "--wait") ++k;  // its seconds
  }
  return false;
}

int Usage(std::ostream& out, std::ostream& err, bool json, const std::string& problem) {
  if (json) out << "{\"error\":" << JsonString(problem) << "}\n";
  return Usage(err, problem);
}

// Exit status of a batch: interrupted above all, then any usage error, then
// any line that needed the client and found none.
int Batch(std::istream& in, std::ostream& out, std::ostream& err, std::optional<double> wait) {
  bool any_error = false;
  bool any_no_client = false;
  std::string line;
  std::size_t number = 0;
  // One line at a time: memory holds the longest line, never the input.
  while (!Interrupted() && std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == kEndOfInput) break;
    const LineAnswer answer = AnswerLine(line, "line " + std::to_string(number), wait);
    const LineEnd end = answer.end;
    if (end == LineEnd::kInterrupted || end == LineEnd::kInterruptedAfterAsking) {
      out << "{\"line\":" << number << "," << answer.members << "}\n";
      out.flush();
      const int status = Interruption("line " + std::to_string(number), line,
                                      end == LineEnd::kInterruptedAfterAsking, err);
      err << "brixkit: the lines after it did not run\n";
      return status;
    }
    if (end != LineEnd::kBlank) {
      out << "{\"line\":" << number << "," << answer.members << "}\n";
      out.flush();
    }
    any_error = any_error || end == LineEnd::kUsageError;
    any_no_client = any_no_client || end == LineEnd::kNoClient;
  }
  if (Interrupted()) {
    // Between two lines: nothing was running, so nothing was left asked.
    out << "{" << InterruptedMembers(false) << "}\n";
    if (number == 0) {
      err << "brixkit: interrupted before the first line\n";
    } else {
      err << "brixkit: interrupted after line " << number << "; the lines after it did not run\n";
    }
    return kInterrupted;
  }
  return any_error ? kUsageError : any_no_client ? kNoClient : kRan;
}

bool IsHelpOption(std::string_view word) {
  return word == "--help" || word == "-h" || word == "/?";
}

int Help(const std::vector<std::string>& words, std::ostream& out, std::ostream& err, bool json) {
  if (words.empty()) {
    out << HelpText();
    return kRan;
  }
  if (words.size() > 1) return Usage(out, err, json, "help takes one routine's name");
  if (platform::EqualsIgnoreCase(words[0], "help")) {
    out << HelpText();
    return kRan;
  }
  const Routine* routine = FindRoutine(words[0]);
  if (routine == nullptr) {
    return Usage(out, err, json,
                 "no routine named \"" + words[0] + "\" (brixkit --list shows them all)");
  }
  out << HelpOf(*routine, aol::Limits());
  return kRan;
}

int RunBrixkitUnguarded(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                        std::ostream& err) {
  std::size_t k = 0;
  std::optional<double> wait;
  const bool json = AsksForJson(args);
  bool batch = false;
  const auto usage = [&](const std::string& problem) { return Usage(out, err, json, problem); };
  for (; k < args.size() && (args[k].rfind("--", 0) == 0 || IsHelpOption(args[k])); ++k) {
    const std::string& option = args[k];
    if (IsHelpOption(option)) {
      out << HelpText();
      return kRan;
    }
    if (option == "--version") {
      out << "brixkit " << brix::kVersion << "\n";
      return kRan;
    }
    if (option == "--list") {
      out << ListText();
      return kRan;
    }
    if (option == "--json") continue;
    if (option == "--batch") {
      batch = true;
      continue;
    }
    if (option == "--wait") {
      if (k + 1 >= args.size()) return usage("--wait needs a number of seconds");
      wait = ParseSeconds(args[++k]);
      if (!wait) return usage("--wait takes seconds from 0 to 86400, got \"" + args[k] + "\"");
      continue;
    }
    return usage("unknown option " + option + " (brixkit --help tells the options)");
  }
  const std::vector<std::string> words(args.begin() + static_cast<std::ptrdiff_t>(k), args.end());
  if (batch) {
    if (!words.empty()) {
      return usage("--batch reads its calls from standard input, one a line; got \"" + words[0] +
                   "\" after it");
    }
    return Batch(in, out, err, wait);
  }
  if (words.empty()) return usage("no routine given (brixkit --list shows them all)");

  if (platform::EqualsIgnoreCase(words[0], "help")) {
    return Help({words.begin() + 1, words.end()}, out, err, json);
  }
  if (platform::EqualsIgnoreCase(words[0], "docs")) {
    if (words.size() > 1) return usage("docs takes no arguments");
    out << RoutinesMarkdown(aol::WaitLimits{});
    return kRan;
  }
  if (platform::EqualsIgnoreCase(words[0], "status")) {
    if (words.size() > 1) return usage("status takes no arguments");
    std::string text;
    const int status = Status(json, text);
    out << text;
    return status;
  }
  if (words.size() == 2 && IsHelpOption(words[1])) return Help({words[0]}, out, err, json);

  // Every argument is checked before anything reaches the client.
  std::string problem;
  auto call = Prepare(words, problem);
  if (!call) return usage(problem);
  if (NeedsClient(*call->routine) && aol::FindFrame() == 0) {
    if (json) out << NoClientJson(*call) << "\n";
    err << "brixkit: " << NoClientLine(*call->routine) << "\n";
    return kNoClient;
  }
  if (wait) SetWaits(*wait);
  const std::uint64_t asked_before = platform::RequestsMade();
  const auto ran = Run(*call, json, problem);
  if (!ran) {
    if (json) {
      out << "{\"routine\":" << JsonString(call->routine->name)
          << ",\"error\":" << JsonString(problem) << "}\n";
      err << "brixkit: " << problem << "\n";
      return kUsageError;
    }
    return usage(problem);
  }
  if (Interrupted()) {
    const bool asked = platform::RequestsMade() != asked_before;
    if (json) out << JsonCall(*call) << "," << InterruptedMembers(asked) << "}\n";
    return Interruption(call->routine->name, CallText(words), asked, err);
  }
  out << *ran;
  if (json) out << "\n";
  return kRan;
}

}  // namespace

// Nothing ends brixkit on an exception: a failure outside a batch line (no
// memory for an argument, say) is told on one line, with status 2.
int RunBrixkit(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err) {
  try {
    return RunBrixkitUnguarded(args, in, out, err);
  } catch (const std::exception& failure) {
    const bool memory = dynamic_cast<const std::bad_alloc*>(&failure) != nullptr;
    const std::string problem =
        std::string("stopped: ") + (memory ? "out of memory" : failure.what());
    try {
      return Usage(out, err, AsksForJson(args), problem);
    } catch (const std::exception&) {
      return kUsageError;
    }
  }
}

int RunBrixkit(const std::vector<std::string>& args, std::string& out, std::string& err) {
  std::istringstream in;
  std::ostringstream o;
  std::ostringstream e;
  const int status = RunBrixkit(args, in, o, e);
  out += o.str();
  err += e.str();
  return status;
}

}  // namespace cli
