// What the substitute program sets up and how it behaves, from its command
// line or a scenario file. Each option is "--name value" on the command
// line, or "name = value" on a line of the file ("#" starts a comment).
// Every option, with its value and a line on what it does, is a row of
// kOptions below: --help lists them from there, and a name not there is
// refused.
//
// In mail texts, \t stands for TAB, \0 for NUL, \xHH for the character
// U+00HH (\x23 for "#", which a scenario file takes for a comment) and a
// doubled backslash for one. A mail's first field is the client's own (its date).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "substitute/substitute_client.h"

namespace substitute {

struct OptionHelp {
  std::string_view usage;  // the name, then what its value is
  std::string_view about;
};

// clang-format off
inline constexpr OptionHelp kOptions[] = {
    {"screen-name NAME", "the signed-on user (default BrixUser)"},
    {"room NAME", "opens a chat room (repeatable; the last is in front)"},
    {"member NAME", "adds a member to the room opened last"},
    {"im-window-delay SECONDS", "how long the IM window takes to open"},
    {"im-send-delay SECONDS", "how long an IM takes to go out"},
    {"answer-delay SECONDS", "how long an availability answer takes"},
    {"answer-text-delay SECONDS", "answer box shown -> its text filled in"},
    {"answer-interim TEXT", "what the answer box shows until then (escapes as for profile)"},
    {"refuse NAME=TEXT", "IMs to NAME are refused with TEXT in the message box"},
    {"online NAME", "NAME is reported online"},
    {"ignore-im-links yes|no", "never open the IM window"},
    {"signed-on yes|no", "whether a user is signed on: the welcome window (yes)"},
    {"welcome-caption TEXT", "the welcome window's caption, exactly (a client that words it otherwise; default \"Welcome, NAME!\")"},
    {"broken-member KIND", "adds an entry to the last room's list that leads to no name: zero (item data 0), unreadable (memory that is not there), garbage (a name pointer to nowhere)"},
    {"member-leaves NAME", "NAME leaves as soon as the list hands out his entry"},
    {"roster-claims COUNT", "the member lists answer LB_GETCOUNT with COUNT, whatever they hold (past their real end they answer LB_ERR)"},
    {"room-enter-delay SECONDS", "how long a room link takes to open the room"},
    {"refuse-room NAME=TEXT", "the room link for NAME is refused with TEXT"},
    {"member-window-delay SECONDS", "how long a member's window takes to open"},
    {"checkbox-delay SECONDS", "how long a member window's checkbox takes to flip"},
    {"checkbox-starts STATE", "how the members' checkboxes start: ticked, clear or indeterminate (half-ticked)"},
    {"im-from NAME=TEXT", "an Instant Message from NAME arrives (repeatable)"},
    {"im-caption-lead TEXT", "what a conversation's caption has before \"Instant Message\""},
    {"conversation-buttons N", "buttons of a conversation window (the 9th sends)"},
    {"message TITLE=TEXT", "a received message is open, captioned TITLE"},
    {"hang-after SECONDS", "stop answering that long after starting, for good"},
    {"hang-for START=SECONDS", "stop answering START seconds after starting, for SECONDS, then answer again (repeatable)"},
    {"busy-on-line SECONDS=TEXT", "when a room receives a line containing TEXT, answer nothing for SECONDS while handling it, then go on (repeatable)"},
    {"menu-bar yes|no", "whether the frame has its menu bar"},
    {"profile NAME=TEXT", "NAME's member profile (\"\\n\", \"\\r\", \"\\t\", \"\\\\\" escapes)"},
    {"long-profile NAME=LENGTH", "a made-up profile of LENGTH characters for NAME"},
    {"profile-window-delay SECONDS", "popup pick -> \"Get a Member's Profile\""},
    {"profile-delay SECONDS", "go -> \"Member Profile\" or the no-profile box"},
    {"profile-request-at-first N", "builds \"Get a Member's Profile\" in two goes: its first N children (label, field, go, cancel) first"},
    {"profile-request-rest-delay SECONDS", "the rest of that window this much later"},
    {"profile-request-buttons-first yes|no", "go and cancel come before label and field"},
    {"preferences-delay SECONDS", "popup pick -> \"Preferences\""},
    {"mail-preferences-delay SECONDS", "mail button -> \"Mail Preferences\""},
    {"mail-preferences yes|no", "whether the mail button opens \"Mail Preferences\""},
    {"mail-checkboxes BITS", "the mail boxes' states when it opens, e.g. 1011111"},
    {"preferences-at-first N", "builds \"Preferences\" in two goes: its first N children (the labels General, Mail, Font, Marketing, then six buttons) first"},
    {"preferences-rest-delay SECONDS", "the rest of that window this much later"},
    {"preferences-labels-last yes|no", "its buttons come before its labels"},
    {"parental-controls yes|no", "whether the parental-controls link opens its window"},
    {"parental-dialog yes|no", "whether its first button opens the dialog"},
    {"parental-window-delay SECONDS", "link -> \"Parental Controls\""},
    {"parental-dialog-delay SECONDS", "first button -> the dialog"},
    {"parental-text-delay SECONDS", "dialog shown -> its text filled in"},
    {"parental-answer TEXT", "the dialog's text (escapes as for profile)"},
    {"parental-at-first N", "builds \"Parental Controls\" in two goes: its first N children (a label, then three buttons) first"},
    {"parental-rest-delay SECONDS", "the rest of that window this much later"},
    {"plain-mailbox yes|no", "opens the plain mailbox, even with no mail"},
    {"mail SENDER|SUBJECT", "a mail in the plain mailbox (it opens with it)"},
    {"mail-entry TEXT", "a plain-mailbox entry as the list holds it whole"},
    {"tabbed-mailbox yes|no", "opens the tabbed mailbox, even with no mail"},
    {"tab-mail PAGE:SENDER|SUBJECT", "a mail in the tabbed mailbox, on page 1-3"},
    {"tab-entry PAGE:TEXT", "a tabbed-mailbox entry on page 1-3, as the list holds it whole"},
    {"tab-pages N", "pages of the tabbed mailbox (1-3; default: the last one used)"},
    {"tab-shown N", "the page the tabbed mailbox shows (default 1)"},
    {"mail-open-delay SECONDS", "Enter on an entry -> its reading window"},
    {"compose-delay SECONDS", "toolbar press or Forward -> the compose window"},
    {"compose-buttons N", "buttons of a compose window (default 16)"},
    {"compose-buttons-at-first N", "builds a compose window in two goes: N buttons first"},
    {"compose-rest-delay SECONDS", "the rest of a compose window this much later"},
    {"mail-send-delay SECONDS", "a send press -> the mail goes (or the \"Error\" window)"},
    {"unreachable NAME", "mail to NAME is refused (as to \"*\", always)"},
    {"draft TO|SUBJECT|BODY", "the user is writing this mail in a \"Write Mail\" window"},
    {"forward-draft TO|SUBJECT|BODY", "the user is forwarding a message of this subject in a \"Write Mail\" window"},
    {"drafts-sent-after SECONDS", "the user presses send on each draft then"},
    {"draft-closing yes|no", "the user has closed the first draft: the client's question whether to keep it is up"},
    {"question-delay SECONDS", "close of an unsent mail -> that question"},
    {"user-closes-draft-too yes|no", "the first time another unsent mail is closed, the user closes their first draft in the same instant: their question comes just before the other's"},
    {"im-draft TO|TEXT", "the user is writing TEXT to TO in a \"Send Instant Message\" window of their own (repeatable)"},
    {"user-im-at-link TEXT", "the first time an IM link arrives, the user opens their own \"Send Instant Message\" window to the same name in that instant, holding TEXT (may be empty)"},
    {"user-im-sent-after SECONDS", "the user presses send on that window of theirs then"},
    {"notice TEXT", "a message box of the client is already up (an old notice; escapes as for profile; repeatable)"},
    {"open-profile NAME", "the user is reading NAME's \"Member Profile\" (its text from profile NAME=..., if any; repeatable)"},
    {"hang-at-entry N", "stop answering, for good, when a mail list is asked for the length of entry N (from 0), or a member list for its item data"},
    {"close-at-entry N", "the user closes the mailbox as its list tells the length of entry N, or the room as its member list hands out entry N's item data"},
    {"mail-claims COUNT", "the mail lists answer LB_GETCOUNT with COUNT, whatever they hold (past their real end they answer LB_ERR)"},
    {"user-deletes-at-entry N=M", "the first time a mail list is asked for the length of entry N, the user deletes its entry M first"},
    {"mail-arrives-at-entry N=MAIL", "the first time a mail list is asked for the length of entry N, this mail (SENDER|SUBJECT) arrives first"},
    {"switch-page-at-select N", "the first time a tabbed mailbox's list gets a selection, the user brings page N to the front"},
    {"keep-in-front CAPTION", "the user keeps the first window so captioned in front"},
    {"log PATH", "where to write what the client receives"},
    {"scenario PATH", "read more options from a file"},
};
// clang-format on

struct RoomSetup {
  std::string name;
  std::vector<std::string> members;
  std::vector<BrokenEntry> broken;  // after the members
};

// What the mailboxes hold when the client starts: whole entry texts.
struct MailSetup {
  bool plain_open = false;
  std::vector<std::string> plain;
  bool tabbed_open = false;
  int tab_pages = 0;  // 0: as many as the last page used (at least one)
  int tab_shown = 1;
  std::vector<std::string> tabs[3];
};

struct Scenario {
  std::string screen_name = "BrixUser";
  bool signed_on = true;
  std::optional<std::string> welcome_caption;
  std::vector<RoomSetup> rooms;
  std::vector<std::pair<std::string, std::string>> messages;  // title, text
  std::vector<std::pair<std::string, std::string>> ims;       // from, text
  ClientScript script;
  MailSetup mail;
  std::string log_path;
  double hang_after = -1;                          // seconds; -1: never
  std::vector<std::pair<double, double>> freezes;  // start, length: seconds
  struct Draft {
    bool forward = false;
    std::string to, subject, body;
  };
  std::vector<Draft> drafts;
  double drafts_sent_after = -1;  // seconds; -1: never
  bool draft_closing = false;     // the user has closed the first draft: its question is up
  std::vector<std::pair<std::string, std::string>> im_drafts;  // to, text
  std::vector<std::string> notices;                            // message boxes already up
  std::vector<std::string> open_profiles;                      // member profiles the user reads
};

// Reads options into `scenario`. Returns an empty string, or what was wrong;
// then `*bad_option`, when given, gets the name of the option at fault (""
// when the fault is no option's own). `read_file` reads a scenario file's
// text (false when it cannot).
std::string ParseArguments(const std::vector<std::string>& arguments, Scenario& scenario,
                           const std::function<bool(const std::string&, std::string&)>& read_file,
                           std::string* bad_option = nullptr);

// The option's row of kOptions; null for a name that is none.
const OptionHelp* FindOption(std::string_view name);

// One line of the received-log: kind, the client's clock in seconds,
// addressee or room, the Windows-1252 bytes in hex, and the text, separated
// by tabs (the text, last, may hold tabs of its own). Without its line end:
// the program ends each line with CR LF.
std::string FormatLogLine(const Received& received, const std::string& room_name);

// A text as the client's code page holds it, in plain ASCII: the log is
// read with `type` at the console's code page (437, 850...) and in Notepad
// at the ANSI one (1252...), which agree on nothing else. Printable ASCII
// and tabs stay as they are, a backslash is doubled, and every other byte
// is written \xHH (· is \xB7).
std::string PlainText(const std::string& text);

// Signs the user on and opens the scenario's windows in the client, front
// to back the other way round: welcome window, rooms, messages, IMs.
// Opens the scenario's rooms and mailboxes in the client.
void ApplyScenario(const Scenario& scenario, SubstituteClient& client);

}  // namespace substitute
