#include "cli/help.h"

#include <cctype>
#include <cstdio>
#include <utility>
#include <vector>

#include "brix/version.h"
#include "cli/shell_text.h"
#include "text/decorated_text.h"

namespace cli {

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
    case Kind::kHandle:
      return "Handle";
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

bool FillsList(const Routine& routine) {
  for (const Param& p : routine.params) {
    if (p.kind == Kind::kListBox || p.kind == Kind::kComboBox) return true;
  }
  return false;
}

bool NeedsClient(const Routine& routine) {
  return routine.about.area != Area::kText && routine.about.area != Area::kWindows;
}

namespace {

// Help and the docs are wrapped to this many characters a line.
constexpr std::size_t kWidth = 78;

std::string_view AreaName(Area area) {
  switch (area) {
    case Area::kChat:
      return "Chat";
    case Area::kIm:
      return "Instant Messages";
    case Area::kMenus:
      return "Menus, toolbar and keywords";
    case Area::kMail:
      return "Mail";
    case Area::kAccount:
      return "Account";
    case Area::kText:
      return "Text";
    case Area::kWindows:
      return "Windows";
  }
  return "";
}

constexpr Area kAreas[] = {Area::kChat,    Area::kIm,   Area::kMenus,  Area::kMail,
                           Area::kAccount, Area::kText, Area::kWindows};

// Characters, not bytes, for lining up columns.
std::size_t Width(std::string_view text) {
  std::size_t n = 0;
  for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

std::string Pad(std::string text, std::size_t width) {
  const std::size_t have = Width(text);
  if (have < width) text.append(width - have, ' ');
  return text;
}

// `text` wrapped at kWidth, each line led by `indent`.
std::string Wrap(std::string_view text, std::string_view indent) {
  std::string out;
  std::string line(indent);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(start, end - start);
    start = end + 1;
    if (word.empty()) continue;
    if (line.size() > indent.size() && Width(line) + 1 + Width(word) > kWidth) {
      out += line + "\n";
      line = indent;
    }
    if (line.size() > indent.size()) line += ' ';
    line += word;
  }
  if (line.size() > indent.size()) out += line + "\n";
  return out;
}

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g s", seconds);
  return text;
}

// What a routine prints, in words.
std::string Prints(const Routine& routine) {
  std::string out;
  if (routine.result == "String") out = "a String";
  if (routine.result == "Long") out = "a Long";
  if (routine.result == "Boolean") out = "true or false";
  if (routine.result == "window") out = "a window handle (0 for none)";
  if (FillsList(routine)) out += out.empty() ? "the entries, one a line" : ", then the entries";
  return out.empty() ? "nothing" : out;
}

// A summary as the start of a sentence.
std::string Sentence(std::string_view summary) {
  std::string out(summary);
  if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
  return out + ".";
}

// The sections help and the docs share.
struct Told {
  std::string usage;                                      // "ChatSend text:String"
  std::vector<std::pair<std::string, std::string>> args;  // "text:String", about
  std::string prints;
  std::vector<std::string> waits;  // "what: up to 10 s"
  std::vector<std::string> steps;  // a decoration's replacements
};

Told Tell(const Routine& routine, const aol::WaitLimits& limits) {
  Told told;
  told.usage = std::string(routine.name);
  const std::string signature = Signature(routine);
  if (!signature.empty()) told.usage += " " + signature;
  for (const Param& p : routine.params) {
    if (!Typed(p.kind)) continue;
    told.args.emplace_back(std::string(p.name) + ":" + std::string(KindName(p.kind)),
                           std::string(p.about));
  }
  told.prints = Prints(routine);
  for (const Wait& wait : routine.about.waits) {
    told.waits.push_back(std::string(wait.what) + ": " +
                         (wait.bound != nullptr ? "up to " + Seconds(limits.*wait.bound)
                                                : Seconds(wait.fixed) + ", fixed"));
  }
  for (const text::Decoration& decoration : text::Decorations()) {
    if (decoration.name != routine.name) continue;
    for (const text::DecorationStep& step : decoration.steps) {
      told.steps.push_back("\"" + step.find + "\" -> \"" + step.replacement + "\"");
    }
  }
  return told;
}

// What happens with no client running, from a shell and from a program.
std::string NoClient(const Routine& routine) {
  if (!NeedsClient(routine)) return std::string(routine.about.no_client);
  return "brixkit does not run it: it says so on standard error and ends with exit status 3. "
         "Called from a program: " +
         std::string(routine.about.no_client);
}

// The anchor a Markdown viewer gives a routine's heading.
std::string Anchor(std::string_view name) {
  std::string lower;
  for (const char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

}  // namespace

std::string HelpOf(const Routine& routine, const aol::WaitLimits& limits) {
  const Told told = Tell(routine, limits);
  std::string out = "brixkit " + told.usage + "\n";
  out += Wrap(Sentence(routine.about.summary), "  ");
  if (!routine.about.details.empty()) out += Wrap(routine.about.details, "  ");
  out += "Arguments:";
  if (told.args.empty()) out += " none";
  out += "\n";
  for (const auto& [arg, about] : told.args) out += "  " + Pad(arg, 22) + " " + about + "\n";
  out += "Prints: " + told.prints + "\n";
  if (!told.steps.empty()) {
    out += "Steps:\n";
    for (const std::string& step : told.steps) out += "  " + step + "\n";
  }
  out += "Waits:";
  if (told.waits.empty()) out += " for nothing";
  out += "\n";
  for (const std::string& wait : told.waits) out += Wrap(wait, "  ");
  out += Wrap("No client: " + NoClient(routine), "");
  return out;
}

std::string ListText() {
  std::string out;
  for (const Area area : kAreas) {
    out += std::string(AreaName(area)) + ":\n";
    for (const Routine& routine : AllRoutines()) {
      if (routine.about.area != area) continue;
      // A summary too long for the line goes on under itself.
      const std::string lead = "  " + Pad(std::string(routine.name), 30) + " ";
      const std::string summary = Wrap(routine.about.summary, std::string(Width(lead), ' '));
      out += lead + summary.substr(Width(lead));
    }
  }
  out += "brixkit help ROUTINE tells a routine's arguments, result and waits.\n";
  return out;
}

std::string RoutinesJson() {
  std::string out = "[";
  for (const Routine& routine : AllRoutines()) {
    if (out.size() > 1) out += ",";
    out += "{\"name\":" + JsonString(routine.name) +
           ",\"area\":" + JsonString(AreaName(routine.about.area)) +
           ",\"summary\":" + JsonString(routine.about.summary) +
           ",\"details\":" + JsonString(routine.about.details) + ",\"arguments\":[";
    bool first = true;
    for (const Param& p : routine.params) {
      if (!Typed(p.kind)) continue;
      if (!first) out += ",";
      first = false;
      out += "{\"name\":" + JsonString(p.name) + ",\"type\":" + JsonString(KindName(p.kind)) +
             ",\"about\":" + JsonString(p.about) + "}";
    }
    out += "],\"result\":" + (routine.result.empty() ? "null" : JsonString(routine.result)) +
           ",\"entries\":" + (FillsList(routine) ? "true" : "false") +
           ",\"needsClient\":" + (NeedsClient(routine) ? "true" : "false") + "}";
  }
  return out + "]";
}

std::string HelpText() {
  const aol::WaitLimits limits;
  return "brixkit " + std::string(brix::kVersion) +
         ": a toolkit routine from the shell, against the running client\n"
         "\n"
         "usage: brixkit [--wait SECONDS] [--json] ROUTINE [ARG...]\n"
         "       brixkit [--wait SECONDS] --batch   calls from standard input, one a line\n"
         "       brixkit help ROUTINE     what a routine does, takes, gives, waits for\n"
         "       brixkit ROUTINE --help   the same\n"
         "       brixkit status           the client, who is signed on, the chat room and\n"
         "                                the mailbox\n"
         "       brixkit --list           every routine, by area, with a line on each\n"
         "       brixkit docs             every routine's help in one page, in Markdown\n"
         "       brixkit --version | --help | -h | /? | help help\n"
         "\n"
         "ROUTINE is matched ignoring case; ARGs follow in the routine's order: a String\n"
         "as given, a Long as a decimal number, a Boolean as true or false, a Handle in\n"
         "hex as brixkit prints one (0x allowed), Keys as key names or codes with commas\n"
         "between (Up,Right,Enter or 38,39,0x0D). To give a String that is --help, put --\n"
         "before the arguments. The result is printed (a window handle in hex, 0 for\n"
         "none), then the entries of any list the routine filled, one a line.\n"
         "\n"
         "--json    one JSON object instead: the routine, its arguments, its result\n"
         "          typed (a handle as a hex string), its entries, and whether a client\n"
         "          ran; status gives one too\n"
         "--batch   reads calls from standard input, one a line, words split as a shell\n"
         "          splits them ('...', \"...\", $'a\\r\\nb', backslashes; no expansion),\n"
         "          blank lines and # comments skipped; runs them in order in one process\n"
         "          and prints one JSON object a line. A line with a usage error gives an\n"
         "          object with \"error\", and the batch goes on. A line may start with\n"
         "          --wait SECONDS for itself. Ctrl+Z then Enter ends a typed batch.\n"
         "--wait SECONDS  sets every bound on waiting for the client (from 0 to 86400; by\n"
         "          default " +
         Seconds(limits.window_appears) + " for a window, " + Seconds(limits.client_answers) +
         " for an answer,\n"
         "          " +
         Seconds(limits.compose_ready) + " for a compose window, " + Seconds(limits.mail_sends) +
         " for a mail to go,\n"
         "          " +
         Seconds(limits.popup_appears) + " for a toolbar popup to show, " +
         Seconds(limits.popup_closes) +
         " for it to close).\n"
         "          A client that stops answering costs at most " +
         Seconds(limits.message_handled) +
         " a message.\n"
         "\n"
         "Exit status:\n"
         "  0    the routine ran, whatever it found\n"
         "  2    for a usage error: one line on standard error, nothing sent to the\n"
         "       client; or when the routine did nothing: another program held the\n"
         "       client's turn past its bound, or two windows came that it could not\n"
         "       tell apart (it leaves both); why goes to standard error, or to\n"
         "       \"error\" with --json\n"
         "  3    when no client runs: a routine that needs one (all but the Text and\n"
         "       Windows ones) is not run and says so on standard error, --json gives\n"
         "       \"result\":null and \"client\":false; status found no client\n"
         "  4    when Ctrl-C or Ctrl-Break interrupted it after it had asked the client\n"
         "       for something (a key, a click, a text): the client may still do it.\n"
         "       Standard error tells the call; look before you run it again\n"
         "  130  when Ctrl-C or Ctrl-Break interrupted it before anything reached the\n"
         "       client: nothing was done\n"
         "Interrupted, the routine ends its waits at once and closes what it opened, no\n"
         "result is printed (--json: \"error\":\"interrupted\" and \"clientAsked\"), and a\n"
         "batch names its line and runs no more.\n"
         "A batch ends with 4 or 130 if interrupted, else 2 if any line had a usage\n"
         "error, else 3 if any line found no client, else 0. With --json (and in a\n"
         "batch) every failure is a JSON object on standard output as well.\n";
}

std::string RoutinesMarkdown(const aol::WaitLimits& limits) {
  std::string out =
      "# brixkit routines\n"
      "\n"
      "Every routine of brixkit, as `brixkit --list` and `brixkit help ROUTINE` tell\n"
      "them, in one page. Bounds are the defaults; `--wait SECONDS` sets every one of\n"
      "them.\n"
      "\n"
      "| exit status | when |\n"
      "|---|---|\n"
      "| 0 | the routine ran, whatever it found |\n"
      "| 2 | a usage error, told on one line of standard error before anything reaches "
      "the client (in a batch: any line had one); or the routine did nothing: another "
      "program held the client's turn past its bound, or two windows came that it could "
      "not tell apart, and it left both (why: on standard error, or `\"error\"` with "
      "`--json`) |\n"
      "| 3 | no client runs: a routine that needs one (all but Text and Windows) is not "
      "run and says so on standard error; `--json` gives `\"result\":null` and "
      "`\"client\":false`; `status` found none (in a batch: any line found none) |\n"
      "| 4 | Ctrl-C or Ctrl-Break after the routine had asked the client for something "
      "(a key, a click, a text): the client may still do it; standard error tells the "
      "call |\n"
      "| 130 | Ctrl-C or Ctrl-Break before anything reached the client: nothing was done |\n"
      "\n"
      "Interrupted, the routine running ends its waits at once and closes what it "
      "opened, nothing is printed for it (`--json`: `\"error\":\"interrupted\"` and "
      "`\"clientAsked\"`), and a batch names the line and runs no later one.\n"
      "A batch's status is the first of 4 or 130, 2, 3 and 0 that applies.\n";
  for (const Area area : kAreas) {
    out += "\n## " + std::string(AreaName(area)) + "\n\n";
    for (const Routine& routine : AllRoutines()) {
      if (routine.about.area != area) continue;
      out += "- [`" + std::string(routine.name) + "`](#" + Anchor(routine.name) +
             "): " + std::string(routine.about.summary) + "\n";
    }
    for (const Routine& routine : AllRoutines()) {
      if (routine.about.area != area) continue;
      const Told told = Tell(routine, limits);
      out += "\n### " + std::string(routine.name) + "\n\n";
      out += "`brixkit " + told.usage + "`\n\n";
      out += Sentence(routine.about.summary);
      if (!routine.about.details.empty()) out += " " + std::string(routine.about.details);
      out += "\n\n";
      if (!told.args.empty()) {
        out += "Arguments:\n\n";
        for (const auto& [arg, about] : told.args) out += "- `" + arg + "`: " + about + "\n";
        out += "\n";
      }
      out += "Prints: " + told.prints + ".\n\n";
      if (!told.steps.empty()) {
        // A block, not inline code: some steps hold backticks.
        out += "Steps, in order:\n\n```text\n";
        for (const std::string& step : told.steps) out += step + "\n";
        out += "```\n\n";
      }
      if (told.waits.empty()) {
        out += "Waits for nothing.\n\n";
      } else {
        out += "Waits:\n\n";
        for (const std::string& wait : told.waits) out += "- " + wait + "\n";
        out += "\n";
      }
      out += "No client: " + NoClient(routine) + "\n";
    }
  }
  return out;
}

}  // namespace cli
