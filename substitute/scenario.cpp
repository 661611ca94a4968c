#include "substitute/scenario.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>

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
      platform::AppendUtf8(out,
                           static_cast<char32_t>(std::stoi(value.substr(k + 1, 2), nullptr, 16)));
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

// "\n", "\r", "\t" and "\\" in a text option stand for LF, CR, TAB and a backslash.
std::string Unescape(const std::string& value) {
  std::string out;
  for (std::size_t k = 0; k < value.size(); ++k) {
    if (value[k] == '\\' && k + 1 < value.size()) {
      const char next = value[k + 1];
      if (next == 'n' || next == 'r' || next == 't' || next == '\\') {
        out += next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : '\\';
        ++k;
        continue;
      }
    }
    out += value[k];
  }
  return out;
}

// A long profile made up for a name: words, a line break every 60 characters.
std::string MadeUpProfile(std::size_t length) {
  static const std::string kWords =
      "Brix member since long ago. Likes chess, rain and quiet rooms. ";
  std::string out;
  out.reserve(length);
  while (out.size() < length) {
    out += (out.size() % 62 == 60) ? '\r' : kWords[out.size() % kWords.size()];
    if (out.back() == '\r' && out.size() < length) out += '\n';
  }
  out.resize(length);
  return out;
}

std::string Apply(const std::string& name, const std::string& value, Scenario& s,
                  const ReadFile& read_file, int depth, std::string& at_fault) {
  at_fault = name;
  if (FindOption(name) == nullptr) return "unknown option " + name;
  const auto seconds = [&](double& field) -> std::string {
    return ParseSeconds(value, field) ? "" : name + ": not a number of seconds: " + value;
  };
  if (name == "screen-name") {
    s.screen_name = value;
  } else if (name == "room") {
    s.rooms.push_back({value, {}, {}});
  } else if (name == "member") {
    if (s.rooms.empty()) return "member " + value + " comes before any room";
    s.rooms.back().members.push_back(value);
  } else if (name == "im-window-delay") {
    return seconds(s.script.im_window_delay);
  } else if (name == "im-send-delay") {
    return seconds(s.script.im_send_delay);
  } else if (name == "answer-delay") {
    return seconds(s.script.answer_delay);
  } else if (name == "answer-text-delay") {
    return seconds(s.script.answer_text_delay);
  } else if (name == "answer-interim") {
    s.script.answer_interim = Unescape(value);
  } else if (name == "refuse") {
    const auto eq = value.find('=');
    if (eq == std::string::npos) return "refuse wants NAME=TEXT: " + value;
    s.script.refusals[value.substr(0, eq)] = value.substr(eq + 1);
  } else if (name == "online") {
    s.script.online.insert(value);
  } else if (name == "ignore-im-links") {
    if (value != "yes" && value != "no") return "ignore-im-links wants yes or no";
    s.script.ignore_im_links = value == "yes";
  } else if (name == "signed-on") {
    if (value != "yes" && value != "no") return "signed-on wants yes or no";
    s.signed_on = value == "yes";
  } else if (name == "welcome-caption") {
    s.welcome_caption = value;
  } else if (name == "broken-member") {
    if (s.rooms.empty()) return "broken-member comes before any room";
    const std::map<std::string, BrokenEntry> kinds{{"zero", BrokenEntry::kZero},
                                                   {"unreadable", BrokenEntry::kUnreadable},
                                                   {"garbage", BrokenEntry::kGarbageName}};
    auto kind = kinds.find(value);
    if (kind == kinds.end()) return "broken-member wants zero, unreadable or garbage: " + value;
    s.rooms.back().broken.push_back(kind->second);
  } else if (name == "member-leaves") {
    s.script.member_leaves = value;
  } else if (name == "roster-claims") {
    char* end = nullptr;
    const long long n = std::strtoll(value.c_str(), &end, 10);
    if (end == value.c_str() || *end != '\0' || n < 0 || n > 2147483647) {
      return "roster-claims wants a count from 0 to 2147483647: " + value;
    }
    s.script.roster_claims = n;
  } else if (name == "room-enter-delay") {
    return seconds(s.script.room_enter_delay);
  } else if (name == "refuse-room") {
    const auto eq = value.find('=');
    if (eq == std::string::npos) return "refuse-room wants NAME=TEXT: " + value;
    s.script.room_refusals[value.substr(0, eq)] = value.substr(eq + 1);
  } else if (name == "member-window-delay") {
    return seconds(s.script.member_window_delay);
  } else if (name == "checkbox-delay") {
    return seconds(s.script.checkbox_delay);
  } else if (name == "checkbox-starts") {
    if (value == "clear") {
      s.script.checkbox_starts = 0;
    } else if (value == "ticked") {
      s.script.checkbox_starts = 1;
    } else if (value == "indeterminate") {
      s.script.checkbox_starts = 2;
    } else {
      return "checkbox-starts wants ticked, clear or indeterminate";
    }
  } else if (name == "im-from" || name == "message") {
    const auto eq = value.find('=');
    if (eq == std::string::npos) return name + " wants NAME=TEXT: " + value;
    (name == "im-from" ? s.ims : s.messages)
        .emplace_back(value.substr(0, eq), value.substr(eq + 1));
  } else if (name == "im-caption-lead") {
    s.script.im_caption_lead = value;
  } else if (name == "conversation-buttons") {
    char* end = nullptr;
    const long n = std::strtol(value.c_str(), &end, 10);
    if (end == value.c_str() || *end != '\0' || n < 0 || n > 100) {
      return "conversation-buttons wants a number from 0 to 100: " + value;
    }
    s.script.conversation_buttons = static_cast<int>(n);
  } else if (name == "hang-after") {
    return seconds(s.hang_after);
  } else if (name == "hang-for") {
    const auto eq = value.find('=');
    double start = 0;
    double length = 0;
    if (eq == std::string::npos || !ParseSeconds(value.substr(0, eq), start) ||
        !ParseSeconds(value.substr(eq + 1), length)) {
      return "hang-for wants START=SECONDS, both seconds: " + value;
    }
    s.freezes.emplace_back(start, length);
  } else if (name == "busy-on-line") {
    const auto eq = value.find('=');
    double length = 0;
    if (eq == std::string::npos || !ParseSeconds(value.substr(0, eq), length) ||
        eq + 1 == value.size()) {
      return "busy-on-line wants SECONDS=TEXT, the text not empty: " + value;
    }
    s.script.busy_on_lines.emplace_back(value.substr(eq + 1), length);
  } else if (name == "menu-bar") {
    if (value != "yes" && value != "no") return "menu-bar wants yes or no";
    s.script.menu_bar = value == "yes";
  } else if (name == "profile" || name == "long-profile") {
    const auto eq = value.find('=');
    if (eq == std::string::npos)
      return name + " wants NAME=" + (name == "profile" ? "TEXT" : "LENGTH") + ": " + value;
    const std::string who = value.substr(0, eq);
    const std::string what = value.substr(eq + 1);
    if (name == "profile") {
      s.script.profiles[who] = Unescape(what);
    } else {
      char* end = nullptr;
      const unsigned long length = std::strtoul(what.c_str(), &end, 10);
      if (what.empty() || *end != '\0' || length > 1000000)
        return "long-profile: not a length: " + what;
      s.script.profiles[who] = MadeUpProfile(length);
    }
  } else if (name == "profile-window-delay") {
    return seconds(s.script.profile_window_delay);
  } else if (name == "profile-delay") {
    return seconds(s.script.profile_delay);
  } else if (name == "profile-request-at-first") {
    if (!ParseCount(value, 0, 4, s.script.profile_request_at_first)) {
      return "profile-request-at-first wants a number of children from 0 to 4: " + value;
    }
  } else if (name == "profile-request-rest-delay") {
    return seconds(s.script.profile_request_rest_delay);
  } else if (name == "profile-request-buttons-first") {
    if (value != "yes" && value != "no") return "profile-request-buttons-first wants yes or no";
    s.script.profile_request_buttons_first = value == "yes";
  } else if (name == "preferences-at-first") {
    if (!ParseCount(value, 0, 10, s.script.preferences_at_first)) {
      return "preferences-at-first wants a number of children from 0 to 10: " + value;
    }
  } else if (name == "preferences-rest-delay") {
    return seconds(s.script.preferences_rest_delay);
  } else if (name == "preferences-labels-last") {
    if (value != "yes" && value != "no") return "preferences-labels-last wants yes or no";
    s.script.preferences_labels_last = value == "yes";
  } else if (name == "parental-at-first") {
    if (!ParseCount(value, 0, 4, s.script.parental_at_first)) {
      return "parental-at-first wants a number of children from 0 to 4: " + value;
    }
  } else if (name == "parental-rest-delay") {
    return seconds(s.script.parental_rest_delay);
  } else if (name == "preferences-delay") {
    return seconds(s.script.preferences_delay);
  } else if (name == "mail-preferences-delay") {
    return seconds(s.script.mail_preferences_delay);
  } else if (name == "mail-preferences") {
    if (value != "yes" && value != "no") return "mail-preferences wants yes or no";
    s.script.open_mail_preferences = value == "yes";
  } else if (name == "mail-checkboxes") {
    if (value.empty() || value.size() > 7 || value.find_first_not_of("01") != std::string::npos) {
      return "mail-checkboxes wants up to seven 0s and 1s: " + value;
    }
    s.script.mail_checkboxes = value;
  } else if (name == "parental-controls") {
    if (value != "yes" && value != "no") return "parental-controls wants yes or no";
    s.script.parental_controls = value == "yes";
  } else if (name == "parental-dialog") {
    if (value != "yes" && value != "no") return "parental-dialog wants yes or no";
    s.script.parental_dialog = value == "yes";
  } else if (name == "parental-window-delay") {
    return seconds(s.script.parental_window_delay);
  } else if (name == "parental-dialog-delay") {
    return seconds(s.script.parental_dialog_delay);
  } else if (name == "parental-text-delay") {
    return seconds(s.script.parental_text_delay);
  } else if (name == "parental-answer") {
    s.script.parental_answer = Unescape(value);
  } else if (name == "plain-mailbox" || name == "tabbed-mailbox") {
    if (value != "yes" && value != "no") return name + " wants yes or no";
    (name == "plain-mailbox" ? s.mail.plain_open : s.mail.tabbed_open) = value == "yes";
  } else if (name == "mail" || name == "mail-entry") {
    std::string entry;
    const bool ok = name == "mail" ? MailEntry(value, entry) : Unescape(value, entry);
    if (!ok)
      return name + (name == "mail" ? " wants SENDER|SUBJECT: " : ": a bad escape: ") + value;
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
    if (!ok)
      return name + (name == "tab-mail" ? " wants PAGE:SENDER|SUBJECT: " : ": a bad escape: ") +
             value;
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
  } else if (name == "draft" || name == "forward-draft") {
    const auto first = value.find('|');
    const auto second = first == std::string::npos ? first : value.find('|', first + 1);
    Scenario::Draft draft;
    draft.forward = name == "forward-draft";
    if (second == std::string::npos || !Unescape(value.substr(0, first), draft.to) ||
        !Unescape(value.substr(first + 1, second - first - 1), draft.subject) ||
        !Unescape(value.substr(second + 1), draft.body)) {
      return name + " wants TO|SUBJECT|BODY: " + value;
    }
    s.drafts.push_back(std::move(draft));
  } else if (name == "drafts-sent-after") {
    return seconds(s.drafts_sent_after);
  } else if (name == "draft-closing") {
    if (value != "yes" && value != "no") return "draft-closing wants yes or no";
    s.draft_closing = value == "yes";
  } else if (name == "question-delay") {
    return seconds(s.script.question_delay);
  } else if (name == "user-closes-draft-too") {
    if (value != "yes" && value != "no") return "user-closes-draft-too wants yes or no";
    s.script.user_closes_draft_too = value == "yes";
  } else if (name == "user-im-at-link") {
    s.script.user_im_at_link = value;
  } else if (name == "user-im-sent-after") {
    return seconds(s.script.user_im_sent_after);
  } else if (name == "im-draft") {
    const auto bar = value.find('|');
    if (bar == std::string::npos) return "im-draft wants TO|TEXT: " + value;
    s.im_drafts.emplace_back(value.substr(0, bar), value.substr(bar + 1));
  } else if (name == "notice") {
    s.notices.push_back(Unescape(value));
  } else if (name == "open-profile") {
    s.open_profiles.push_back(value);
  } else if (name == "hang-at-entry" || name == "close-at-entry") {
    if (!ParseCount(value, 0, 1 << 30,
                    name == "hang-at-entry" ? s.script.hang_at_entry : s.script.close_at_entry)) {
      return name + " wants an entry from 0: " + value;
    }
  } else if (name == "mail-claims") {
    char* end = nullptr;
    const long long n = std::strtoll(value.c_str(), &end, 10);
    if (end == value.c_str() || *end != '\0' || n < 0 || n > 2147483647) {
      return "mail-claims wants a count from 0 to 2147483647: " + value;
    }
    s.script.mail_claims = n;
  } else if (name == "user-deletes-at-entry") {
    const auto eq = value.find('=');
    if (eq == std::string::npos ||
        !ParseCount(value.substr(0, eq), 0, 1 << 30, s.script.user_deletes_at) ||
        !ParseCount(value.substr(eq + 1), 0, 1 << 30, s.script.user_deletes)) {
      return "user-deletes-at-entry wants N=M, entries from 0: " + value;
    }
  } else if (name == "mail-arrives-at-entry") {
    const auto eq = value.find('=');
    if (eq == std::string::npos ||
        !ParseCount(value.substr(0, eq), 0, 1 << 30, s.script.mail_arrives_at) ||
        !MailEntry(value.substr(eq + 1), s.script.mail_arrives)) {
      return "mail-arrives-at-entry wants N=SENDER|SUBJECT: " + value;
    }
  } else if (name == "switch-page-at-select") {
    if (!ParseCount(value, 1, 3, s.script.switch_page_at_select)) {
      return "switch-page-at-select wants a page from 1 to 3: " + value;
    }
  } else if (name == "keep-in-front") {
    s.script.keep_in_front = value;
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
      if (eq == std::string::npos) {
        at_fault.clear();
        return "no '=' in scenario line: " + line;
      }
      error = Apply(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)), s, read_file, depth + 1,
                    at_fault);
    }
    return error;
  } else {
    return "unknown option " + name;
  }
  return "";
}

}  // namespace

const OptionHelp* FindOption(std::string_view name) {
  for (const OptionHelp& option : kOptions) {
    const std::string_view own = option.usage.substr(0, option.usage.find(' '));
    if (own == name) return &option;
  }
  return nullptr;
}

std::string ParseArguments(const std::vector<std::string>& arguments, Scenario& scenario,
                           const ReadFile& read_file, std::string* bad_option) {
  std::string at_fault;
  const auto fail = [&](const std::string& problem) {
    if (bad_option != nullptr) *bad_option = at_fault;
    return problem;
  };
  for (std::size_t k = 0; k < arguments.size(); ++k) {
    const std::string& arg = arguments[k];
    if (arg.rfind("--", 0) != 0) return fail("expected an option, got " + arg);
    at_fault = arg.substr(2);
    if (FindOption(at_fault) == nullptr) return fail("unknown option " + arg);
    if (k + 1 >= arguments.size()) return fail(arg + " needs a value");
    const std::string error =
        Apply(arg.substr(2), arguments[k + 1], scenario, read_file, 0, at_fault);
    if (!error.empty()) return fail(error);
    ++k;
  }
  at_fault = "tab-pages";
  // Mail given for a page the mailbox will not have would vanish unseen.
  const MailSetup& mail = scenario.mail;
  for (int page = mail.tab_pages + 1; mail.tab_pages > 0 && page <= 3; ++page) {
    if (!mail.tabs[page - 1].empty()) {
      return fail("tab-pages " + std::to_string(mail.tab_pages) +
                  " leaves out the mail given for page " + std::to_string(page));
    }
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
    case Received::Kind::kMenuCommand:
      kind = "MENU";
      break;
    case Received::Kind::kPopupPick:
      kind = "PICK";
      break;
    case Received::Kind::kProfileRequest:
      kind = "PROFILE?";
      break;
    case Received::Kind::kMailPreferencesSaved:
      kind = "MAIL-PREFS";
      break;
    case Received::Kind::kWindowClosed:
      kind = "CLOSED";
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
  return kind + "\t" + time + "\t" + PlainText(where) + "\t" + hex + "\t" +
         PlainText(received.text);
}

std::string PlainText(const std::string& text) {
  std::string plain;
  for (unsigned char byte : platform::Utf8ToCp1252(text)) {
    if (byte == '\\') {
      plain += "\\\\";
    } else if ((byte >= 0x20 && byte < 0x7F) || byte == '\t') {
      plain += static_cast<char>(byte);
    } else {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      plain += escape;
    }
  }
  return plain;
}

void ApplyScenario(const Scenario& scenario, SubstituteClient& client) {
  client.script() = scenario.script;
  if (!scenario.script.menu_bar) client.menus().RemoveBar();
  if (scenario.signed_on) client.account().SignOn(scenario.welcome_caption);
  for (const RoomSetup& room : scenario.rooms) {
    const Hwnd window = client.OpenChatRoom(room.name, room.members);
    for (BrokenEntry kind : room.broken) client.rooms().AddBrokenEntry(window, kind);
  }
  for (const auto& [title, text] : scenario.messages)
    client.mail_reading().OpenMessage(title, text);
  for (const auto& [from, text] : scenario.ims) client.conversations().Receive(from, text);
  if (scenario.hang_after >= 0) client.HangAfter(scenario.hang_after);
  for (const auto& [start, length] : scenario.freezes) client.HangFor(start, length);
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
  Hwnd first_draft = 0;
  for (const Scenario::Draft& draft : scenario.drafts) {
    const Hwnd compose =
        client.mail_compose().OpenDraft(draft.forward, draft.to, draft.subject, draft.body);
    if (first_draft == 0) first_draft = compose;
    if (scenario.drafts_sent_after >= 0) {
      client.core().After(scenario.drafts_sent_after,
                          [&client, compose] { client.mail_compose().PressSend(compose); });
    }
  }
  if (scenario.draft_closing && first_draft != 0) client.mail_compose().UserCloses(first_draft);
  for (const std::string& name : scenario.open_profiles) {
    const auto found = scenario.script.profiles.find(name);
    client.profiles().Show(name, found == scenario.script.profiles.end() ? "" : found->second);
  }
  for (const auto& [to, text] : scenario.im_drafts) client.send_im_windows().OpenDraft(to, text);
  for (const std::string& text : scenario.notices) client.core().ShowMessageBox(text);
}

}  // namespace substitute
