#include "substitute/scenario.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/codec.h"

namespace substitute {
namespace {

using ReadFile = std::function<bool(const std::string&, std::string&)>;

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

// The first field the client gives a mail entry of a scenario: its date.
constexpr std::string_view kMailDate = "05/17/99";
constexpr int kMostComposeButtons = 64;

// A mail text with its escapes undone; false for an escape it does not know.
bool Unescape(const std::string& value, std::string& out) {
  out.clear();
  for (std::size_t k = 0; k < value.size(); ++k) {
    if (value[k] != '\\') {
      out += value[k];
      continue;
    }
    if (++k >= value.size()) return false;
    const char c = value[k];
    if (c == 't') {
      out += '\t';
    } else if (c == '0') {
      out += '\0';
    } else if (c == '\\') {
      out += '\\';
    } else if (c == 'x' && k + 2 < value.size() &&
               std::isxdigit(static_cast<unsigned char>(value[k + 1])) &&
               std::isxdigit(static_cast<unsigned char>(value[k + 2]))) {
      platform::AppendUtf8(out, static_cast<char32_t>(std::stoi(value.substr(k + 1, 2), nullptr, 16)));
      k += 2;
    } else {
      return false;
    }
  }
  return true;
}

// "SENDER|SUBJECT" as the entry the list holds.
bool MailEntry(const std::string& value, std::string& entry) {
  const auto bar = value.find('|');
  if (bar == std::string::npos) return false;
  std::string sender;
  std::string subject;
  if (!Unescape(value.substr(0, bar), sender) || !Unescape(value.substr(bar + 1), subject)) {
    return false;
  }
  entry = std::string(kMailDate) + "\t" + sender + "\t" + subject;
  return true;
}

bool ParseCount(const std::string& value, int lowest, int highest, int& out) {
  char* end = nullptr;
  const long n = std::strtol(value.c_str(), &end, 10);
  if (end == value.c_str() || *end != '\0' || n < lowest || n > highest) return false;
  out = static_cast<int>(n);
  return true;
}

bool ParseSeconds(const std::string& value, double& out) {
  char* end = nullptr;
  const double seconds = std::strtod(value.c_str(), &end);
  if (end == value.c_str() || *end != '\0' || !(seconds >= 0) || seconds > 3600) return false;
  out = seconds;
  return true;
}

std::string Apply(const std::string& name, const std::string& value, Scenario& s,
                  const ReadFile& read_file, int depth) {
  const auto seconds = [&](double& field) -> std::string {
    return ParseSeconds(value, field) ? "" : name + ": not a number of seconds: " + value;
  };
  if (name == "screen-name") {
    s.screen_name = value;
  } else if (name == "room") {
    s.rooms.push_back({value, {}});
  } else if (name == "member") {
    if (s.rooms.empty()) return "member " + value + " comes before any room";
    s.rooms.back().members.push_back(value);
  } else if (name == "im-window-delay") {
    return seconds(s.script.im_window_delay);
  } else if (name == "im-send-delay") {
    return seconds(s.script.im_send_delay);
  } else if (name == "answer-delay") {
    return seconds(s.script.answer_delay);
  } else if (name == "refuse") {
    const auto eq = value.find('=');
    if (eq == std::string::npos) return "refuse wants NAME=TEXT: " + value;
    s.script.refusals[value.substr(0, eq)] = value.substr(eq + 1);
  } else if (name == "online") {
    s.script.online.insert(value);
  } else if (name == "ignore-im-links") {
    if (value != "yes" && value != "no") return "ignore-im-links wants yes or no";
    s.script.ignore_im_links = value == "yes";
  } else if (name == "plain-mailbox" || name == "tabbed-mailbox") {
    if (value != "yes" && value != "no") return name + " wants yes or no";
    (name == "plain-mailbox" ? s.mail.plain_open : s.mail.tabbed_open) = value == "yes";
  } else if (name == "mail" || name == "mail-entry") {
    std::string entry;
    const bool ok = name == "mail" ? MailEntry(value, entry) : Unescape(value, entry);
    if (!ok) return name + (name == "mail" ? " wants SENDER|SUBJECT: " : ": a bad escape: ") + value;
    s.mail.plain.push_back(entry);
  } else if (name == "tab-mail" || name == "tab-entry") {
    const auto colon = value.find(':');
    int page = 0;
    std::string entry;
    if (colon == std::string::npos || !ParseCount(value.substr(0, colon), 1, 3, page)) {
      return name + " wants PAGE:... with a page from 1 to 3: " + value;
    }
    const std::string rest = value.substr(colon + 1);
    const bool ok = name == "tab-mail" ? MailEntry(rest, entry) : Unescape(rest, entry);
    if (!ok) return name + (name == "tab-mail" ? " wants PAGE:SENDER|SUBJECT: " : ": a bad escape: ") + value;
    s.mail.tabs[page - 1].push_back(entry);
  } else if (name == "tab-pages" || name == "tab-shown") {
    int n = 0;
    if (!ParseCount(value, 1, 3, n)) return name + " wants a page from 1 to 3: " + value;
    (name == "tab-pages" ? s.mail.tab_pages : s.mail.tab_shown) = n;
    if (name == "tab-pages") s.mail.tabbed_open = true;
  } else if (name == "mail-open-delay") {
    return seconds(s.script.mail_open_delay);
  } else if (name == "compose-delay") {
    return seconds(s.script.compose_delay);
  } else if (name == "compose-rest-delay") {
    return seconds(s.script.compose_rest_delay);
  } else if (name == "mail-send-delay") {
    return seconds(s.script.mail_send_delay);
  } else if (name == "compose-buttons" || name == "compose-buttons-at-first") {
    int n = 0;
    if (!ParseCount(value, 0, kMostComposeButtons, n)) {
      return name + " wants a number of buttons from 0 to 64: " + value;
    }
    (name == "compose-buttons" ? s.script.compose_buttons : s.script.compose_buttons_at_first) = n;
  } else if (name == "unreachable") {
    s.script.unreachable.insert(value);
  } else if (name == "log") {
    s.log_path = value;
  } else if (name == "scenario") {
    if (depth > 4) return "scenario files nest too deep";
    std::string text;
    if (!read_file(value, text)) return "cannot read scenario file " + value;
    std::string error;
    std::size_t start = 0;
    while (start <= text.size() && error.empty()) {
      auto end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(start, end - start);
      start = end + 1;
      const auto hash = line.find('#');
      if (hash != std::string::npos) line.resize(hash);
      line = Trim(line);
      if (line.empty()) continue;
      const auto eq = line.find('=');
      if (eq == std::string::npos) return "no '=' in scenario line: " + line;
      error = Apply(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)), s, read_file, depth + 1);
    }
    return error;
  } else {
    return "unknown option " + name;
  }
  return "";
}

}  // namespace

std::string ParseArguments(const std::vector<std::string>& arguments, Scenario& scenario,
                           const ReadFile& read_file) {
  for (std::size_t k = 0; k < arguments.size(); ++k) {
    const std::string& arg = arguments[k];
    if (arg.rfind("--", 0) != 0) return "expected an option, got " + arg;
    if (k + 1 >= arguments.size()) return arg + " needs a value";
    const std::string error = Apply(arg.substr(2), arguments[k + 1], scenario, read_file, 0);
    if (!error.empty()) return error;
    ++k;
  }
  return "";
}

std::string FormatLogLine(const Received& received, const std::string& room_name) {
  std::string kind;
  std::string where = received.to;
  switch (received.kind) {
    case Received::Kind::kRoomLine:
      kind = "ROOM";
      where = room_name;
      break;
    case Received::Kind::kKeyword:
      kind = "KEYWORD";
      break;
    case Received::Kind::kInstantMessage:
      kind = "IM";
      break;
    case Received::Kind::kOnlineQuery:
      kind = "ONLINE?";
      break;
    case Received::Kind::kWindowOpened:
      kind = "OPENED";
      break;
    case Received::Kind::kImReply:
      kind = "IM-REPLY";
      break;
    case Received::Kind::kMemberWindow:
      kind = "MEMBER-WINDOW";
      break;
    case Received::Kind::kCheckbox:
      kind = "CHECKBOX";
      break;
    case Received::Kind::kMailOpened:
      kind = "MAIL-OPENED";
      break;
    case Received::Kind::kMailDeleted:
      kind = "MAIL-DELETED";
      break;
    case Received::Kind::kMailSent:
      kind = "MAIL-SENT";
      break;
    case Received::Kind::kMailForwarded:
      kind = "MAIL-FORWARDED";
      break;
    case Received::Kind::kMailRefused:
      kind = "MAIL-REFUSED";
      break;
    case Received::Kind::kMailDiscarded:
      kind = "MAIL-DISCARDED";
      break;
  }
  std::string hex;
  for (unsigned char byte : platform::Utf8ToCp1252(received.text)) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02X", byte);
    hex += pair;
  }
  char time[32];
  std::snprintf(time, sizeof time, "%.3f", received.time);
  return kind + "\t" + time + "\t" + where + "\t" + hex + "\t" + received.text;
}

void ApplyScenario(const Scenario& scenario, SubstituteClient& client) {
  client.script() = scenario.script;
  for (const RoomSetup& room : scenario.rooms) client.OpenChatRoom(room.name, room.members);
  const MailSetup& mail = scenario.mail;
  if (mail.plain_open || !mail.plain.empty()) client.mailboxes().OpenPlain(mail.plain);
  int pages = mail.tab_pages;
  for (int page = 3; page >= 1 && pages == 0; --page) {
    if (!mail.tabs[page - 1].empty()) pages = page;
  }
  if (mail.tabbed_open || pages > 0) {
    std::vector<std::vector<std::string>> tabs(mail.tabs, mail.tabs + std::max(pages, 1));
    client.mailboxes().OpenTabbed(tabs, mail.tab_shown);
  }
}

}  // namespace substitute
