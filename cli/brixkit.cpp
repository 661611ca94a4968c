#include "cli/brixkit.h"

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

#include "aol/core/wait_limits.h"
#include "cli/routine.h"
#include "platform/codec.h"
#include "platform/platform.h"

namespace cli {
namespace {

using platform::Hwnd;

constexpr std::string_view kHostClass = "BrixkitHost";
// The longest --wait taken: a day. Longer is a typing slip, not a wish.
constexpr double kLongestWait = 86400;

std::string_view KindName(Kind kind) {
  switch (kind) {
    case Kind::kString:
      return "String";
    case Kind::kLong:
      return "Long";
    case Kind::kBoolean:
      return "Boolean";
    case Kind::kKeys:
      return "Keys";
    default:
      return "";
  }
}

// "index:Long name:String", the arguments a user types.
std::string Signature(const Routine& routine) {
  std::string out;
  for (const Param& p : routine.params) {
    if (!Typed(p.kind)) continue;
    if (!out.empty()) out += ' ';
    out += std::string(p.name) + ":" + std::string(KindName(p.kind));
  }
  return out;
}

std::size_t TypedCount(const Routine& routine) {
  std::size_t n = 0;
  for (const Param& p : routine.params) n += Typed(p.kind) ? 1 : 0;
  return n;
}

// One line of --list: the name, the arguments, and what it prints.
std::string ListLine(const Routine& routine) {
  std::string line(routine.name);
  const std::string signature = Signature(routine);
  if (!signature.empty()) line += " " + signature;
  std::vector<std::string> prints;
  if (!routine.result.empty()) prints.emplace_back(routine.result);
  for (const Param& p : routine.params) {
    if (p.kind == Kind::kListBox) prints.emplace_back("list entries");
    if (p.kind == Kind::kComboBox) prints.emplace_back("combo entries");
  }
  for (std::size_t k = 0; k < prints.size(); ++k) line += (k == 0 ? " -> " : ", ") + prints[k];
  return line + "\n";
}

const char kHelp[] =
    "usage: brixkit [--wait SECONDS] ROUTINE [ARG...]\n"
    "       brixkit --list      every routine with its arguments\n"
    "       brixkit --help      this text\n"
    "\n"
    "Runs one toolkit routine against the running client. ROUTINE is matched\n"
    "ignoring case; ARGs follow in the routine's order: a String as given, a\n"
    "Long as a decimal number, a Boolean as true or false, Keys as key names\n"
    "or codes with commas between (Up,Right,Enter or 38,39,0x0D). The result is\n"
    "printed (a window handle in hex, 0 for none), then the entries of any list\n"
    "or combo box the routine filled, one a line.\n"
    "--wait SECONDS bounds each wait on the client (10 s for a window, 60 s for\n"
    "a mail, by default).\n"
    "Exit status: 0 once the routine ran, 2 for a usage error.\n";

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
    os_.RegisterClass(kHostClass, [this](Hwnd window, const platform::Message& message) {
      return os_.DefWindowProc(window, message);
    });
  }

  platform::Platform& os_;
  bool registered_ = false;
  Hwnd hidden_ = 0;
  Hwnd shown_ = 0;
  std::uint32_t next_id_ = 100;
};

std::string Entries(Hwnd control, Kind kind) {
  platform::Platform& os = platform::Current();
  const bool list = kind == Kind::kListBox;
  const auto count =
      os.SendMessage(control, list ? platform::kLbGetCount : platform::kCbGetCount, 0, 0);
  std::string out;
  for (platform::LResult i = 0; i < count; ++i) {
    const auto at = static_cast<platform::WParam>(i);
    const auto length =
        os.SendMessage(control, list ? platform::kLbGetTextLen : platform::kCbGetLbTextLen, at, 0);
    if (length < 0) continue;
    out += os.SendMessageGetText(control, list ? platform::kLbGetText : platform::kCbGetLbText, at,
                                 static_cast<std::size_t>(length) + 1);
    out += '\n';
  }
  return out;
}

std::string Format(const Result& result) {
  if (const auto* text = std::get_if<std::string>(&result)) return *text + "\n";
  if (const auto* number = std::get_if<std::int32_t>(&result))
    return std::to_string(*number) + "\n";
  if (const auto* flag = std::get_if<bool>(&result)) return *flag ? "true\n" : "false\n";
  if (const auto* window = std::get_if<Hwnd>(&result)) {
    if (*window == 0) return "0\n";
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%" PRIx32, *window);
    return std::string(hex) + "\n";
  }
  return "";
}

int Usage(std::string& err, const std::string& problem) {
  err += "brixkit: " + problem + "\n";
  return kUsageError;
}

std::string Wants(const Routine& routine) {
  const std::string signature = Signature(routine);
  return std::string(routine.name) + " takes " +
         (signature.empty() ? std::string("no arguments") : "(" + signature + ")");
}

}  // namespace

int RunBrixkit(const std::vector<std::string>& args, std::string& out, std::string& err) {
  std::size_t k = 0;
  std::optional<double> wait;
  for (; k < args.size() && args[k].rfind("--", 0) == 0; ++k) {
    const std::string& option = args[k];
    if (option == "--help") {
      out += kHelp;
      return kRan;
    }
    if (option == "--list") {
      for (const Routine& routine : AllRoutines()) out += ListLine(routine);
      return kRan;
    }
    if (option == "--wait") {
      if (k + 1 >= args.size()) return Usage(err, "--wait needs a number of seconds");
      wait = ParseSeconds(args[++k]);
      if (!wait) return Usage(err, "--wait takes seconds from 0 to 86400, got \"" + args[k] + "\"");
      continue;
    }
    return Usage(err, "unknown option " + option + " (brixkit --help tells the options)");
  }
  if (k >= args.size()) return Usage(err, "no routine given (brixkit --list shows them all)");

  const Routine* routine = FindRoutine(args[k]);
  if (routine == nullptr) {
    return Usage(err, "no routine named \"" + args[k] + "\" (brixkit --list shows them all)");
  }
  const std::vector<std::string> typed(args.begin() + static_cast<std::ptrdiff_t>(k) + 1,
                                       args.end());
  if (typed.size() != TypedCount(*routine)) {
    return Usage(err, Wants(*routine) + ", got " + std::to_string(typed.size()) + " argument" +
                          (typed.size() == 1 ? "" : "s"));
  }

  // Every argument is checked before anything reaches the client.
  std::vector<Value> values;
  std::size_t next = 0;
  for (const Param& p : routine->params) {
    if (!Typed(p.kind)) {
      values.emplace_back(Hwnd{0});
      continue;
    }
    const std::string& given = typed[next++];
    const std::string bad = std::string(p.name) + " must be a " + std::string(KindName(p.kind)) +
                            ", got \"" + given + "\"; " + Wants(*routine);
    if (p.kind == Kind::kString) {
      values.emplace_back(given);
    } else if (p.kind == Kind::kLong) {
      const auto number = ParseLong(given);
      if (!number) return Usage(err, bad + " (a Long is a whole number of 32 bits)");
      values.emplace_back(*number);
    } else if (p.kind == Kind::kKeys) {
      auto keys = ParseKeys(given);
      if (!keys) {
        return Usage(err, bad + " (key names Up, Down, Left, Right, Enter, Escape, Space, Tab" +
                              " or codes 1 to 254, with commas between)");
      }
      values.emplace_back(std::move(*keys));
    } else {
      const auto flag = ParseBoolean(given);
      if (!flag) return Usage(err, bad + " (true or false)");
      values.emplace_back(*flag);
    }
  }

  if (wait) {
    aol::WaitLimits& limits = aol::Limits();
    limits.window_appears = *wait;
    limits.client_answers = *wait;
    limits.mail_sends = *wait;
    limits.popup_appears = *wait;
    limits.compose_ready = *wait;
  }
  Host host;
  for (std::size_t i = 0; i < routine->params.size(); ++i) {
    if (!Typed(routine->params[i].kind)) values[i] = host.Make(routine->params[i].kind);
  }
  {
    // The whole routine is one call: a client that leaves a message
    // unanswered gets no more from it, whichever routine it is.
    const platform::UnansweredScope call;
    out += Format(routine->run(values));
  }
  for (std::size_t i = 0; i < routine->params.size(); ++i) {
    const Kind kind = routine->params[i].kind;
    if (kind == Kind::kListBox || kind == Kind::kComboBox) {
      out += Entries(std::get<Hwnd>(values[i]), kind);
    }
  }
  return kRan;
}

}  // namespace cli
