// What the substitute client received, and how it behaves: the two things a
// test or a scenario file deals with.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/types.h"

namespace substitute {

using platform::Hwnd;

// Something the client received, in the order it arrived.
struct Received {
  enum class Kind {
    kRoomLine,              // a line sent to a chat room
    kKeyword,               // what the keyword box held on Enter
    kInstantMessage,        // an IM sent from the "Send Instant Message" window
    kOnlineQuery,           // the availability button of that window
    kWindowOpened,          // a client window or message box the client opened
    kImReply,               // a reply sent from a conversation window
    kMemberWindow,          // a member's window opened from a room's member list
    kCheckbox,              // a press on a checkbox, handled (text: its state after)
    kMenuCommand,           // a command of the frame's menu bar (text: the entry, to: its menu)
    kPopupPick,             // an entry picked in a toolbar popup (text: the entry, to: the popup)
    kProfileRequest,        // the go button of "Get a Member's Profile" (to: the name asked for)
    kMailPreferencesSaved,  // "Mail Preferences" saved (text: each box, "1" set, "0" clear)
    kWindowClosed,   // a window of the menus', profiles', preferences' or parental controls' areas
                     // closed
    kMailOpened,     // a mailbox entry opened for reading (to: the mailbox, text: the entry)
    kMailDeleted,    // a mailbox entry deleted (to: the mailbox, text: the entry)
    kMailSent,       // a mail sent from "Write Mail" (to: recipients, text: subject TAB body)
    kMailForwarded,  // a mail sent from a forward window (as kMailSent)
    kMailRefused,    // a mail not sent for recipients it cannot reach (as kMailSent)
    kMailDiscarded,  // an unsent "Write Mail" closed with No (as kMailSent)
  };
  Kind kind;
  Hwnd window;       // the room, the keyword box or the client window
  std::string text;  // UTF-8, as the client understood it
  double time;       // platform clock when it arrived
  std::string to;    // the screen name it concerns (addressee, member), if any
};

// How the client behaves: how long it takes and what it refuses. Names are
// compared ignoring case, as the client does.
struct ClientScript {
  // ---- Send Instant Message window ----
  double im_window_delay = 0.2;    // keyword -> "Send Instant Message" window
  double im_send_delay = 0.1;      // send click -> window closes (or the refusal box)
  double answer_delay = 0.2;       // availability click -> answer box
  double answer_text_delay = 0.0;  // answer box shown -> its text filled in
  // What the answer box shows until its text is filled in (with
  // answer_text_delay above 0): a client that says "one moment" first.
  std::string answer_interim;
  int im_buttons = 10;  // buttons of the IM window (the 9th sends)
  // A client that builds its IM window in two goes: the window shows with
  // this many buttons first (-1: all at once), the rest follow after
  // im_rest_delay seconds.
  int im_buttons_at_first = -1;
  double im_rest_delay = 0.5;
  bool ignore_im_links = false;  // a client that never opens the IM window
  // The first time an IM link arrives, the user opens their own window to
  // the same name in that instant, holding this text (not set: never).
  std::optional<std::string> user_im_at_link;
  double user_im_sent_after = -1;  // the user presses send on that window then (-1: never)
  bool never_answer = false;       // a client that never answers a send or a query
  std::map<std::string, std::string> refusals;  // screen name -> the box's text
  std::set<std::string> online;                 // names reported online

  // ---- Rooms ----
  double room_enter_delay = 0.5;  // a room link -> the room opens (or the refusal box)
  std::map<std::string, std::string> room_refusals;  // room name -> the box's text
  // A member who leaves the room right after the list has handed out the
  // address of his record: the record is freed and the list shrinks while
  // another program is still reading it.
  std::string member_leaves;
  // A member list that answers LB_GETCOUNT with this whatever it holds
  // (-1: the entries it holds). Past its real end it answers LB_ERR.
  long long roster_claims = -1;

  // A client that is busy for a while as a room receives certain lines:
  // text -> seconds. It handles the line (the room shows it), then answers
  // nothing for that long, in the midst of handling the Enter that sent it.
  std::vector<std::pair<std::string, double>> busy_on_lines;

  // ---- Member windows ----
  double member_window_delay = 0.2;  // double-click on a member -> the member's window
  double checkbox_delay = 0.0;       // a press on its checkbox -> the box flips
  // BM_GETCHECK's answer for a box not pressed yet: 0 clear, 1 ticked, 2
  // indeterminate (half-ticked, as a box the client shows for a member it
  // ignores in some rooms only).
  int checkbox_starts = 0;

  // ---- Conversation IM windows ----
  std::string im_caption_lead = ">";  // what the caption has before "Instant Message"
  int conversation_buttons = 10;      // the 9th sends the entry box's text

  // ---- Menu bar and toolbar popups ----
  bool menu_bar = true;  // a frame without a menu bar when false (set before the client starts)

  // ---- Member profiles ----
  double profile_window_delay = 0.2;  // popup pick -> "Get a Member's Profile"
  double profile_delay = 0.2;         // go -> "Member Profile" (or the client's message box)
  std::map<std::string, std::string> profiles;  // screen name -> profile text
  // A client that builds "Get a Member's Profile" in two goes: the window
  // shows with this many of its children first (label, field, go, cancel;
  // -1: all at once), the rest follow after profile_request_rest_delay.
  int profile_request_at_first = -1;
  double profile_request_rest_delay = 0.5;
  bool profile_request_buttons_first = false;  // go and cancel before label and field

  // ---- Preferences ----
  double preferences_delay = 0.2;           // popup pick -> "Preferences"
  double mail_preferences_delay = 0.2;      // mail button -> "Mail Preferences"
  std::string mail_checkboxes = "1011111";  // the boxes' states when the dialog opens
  bool open_mail_preferences = true;        // false: the mail button does nothing
  // "Preferences" built in two goes: this many of its children first (the
  // four labels, then the six buttons; -1: all at once), the rest after
  // preferences_rest_delay.
  int preferences_at_first = -1;
  double preferences_rest_delay = 0.5;
  bool preferences_labels_last = false;  // the buttons come before the labels

  // ---- Parental controls ----
  bool parental_controls = true;                          // false: the link opens nothing
  double parental_window_delay = 0.2;                     // link -> "Parental Controls"
  double parental_dialog_delay = 0.2;                     // first button -> its dialog
  double parental_text_delay = 0.0;                       // dialog shown -> its text filled in
  bool parental_dialog = true;                            // false: the first button does nothing
  std::string parental_answer = "Set Parental Controls";  // the dialog's text
  // "Parental Controls" built in two goes: this many of its children first
  // (a label, then three buttons; -1: all at once), the rest after
  // parental_rest_delay.
  int parental_at_first = -1;
  double parental_rest_delay = 0.5;

  // ---- Mail ----
  double mail_open_delay = 0.2;  // Enter on a mailbox entry -> its reading window
  double compose_delay = 0.3;    // toolbar press or Forward -> the compose window
  // Buttons of a compose window: "Write Mail" sends with the 14th, a forward
  // window with the 12th. A client that builds it in two goes shows this many
  // first (-1: all at once) and the rest after compose_rest_delay seconds.
  int compose_buttons = 16;
  int compose_buttons_at_first = -1;
  double compose_rest_delay = 0.5;
  double mail_send_delay = 0.2;  // send press -> the mail goes (or the "Error" window)
  // A mail list asked for the length of this entry (from 0), or a member
  // list for its item data, stops answering then and there, for good (-1:
  // never): a client that hangs midway through a long list.
  int hang_at_entry = -1;
  // A mail list that answers LB_GETCOUNT with this whatever it holds (-1:
  // the entries it holds). Past its real end it answers LB_ERR.
  long long mail_claims = -1;
  // The user closes the window of a mail list as soon as the list has told
  // the length of this entry (from 0), or of a member list as soon as it has
  // handed out this entry's item data (-1: never): a list window that goes
  // while another program is still reading it.
  int close_at_entry = -1;
  // The first time a mail list is asked for the length of entry
  // `user_deletes_at` (from 0), the user deletes its entry `user_deletes`
  // (-1: never), before the list answers.
  int user_deletes_at = -1;
  int user_deletes = -1;
  // The first time a mail list is asked for the length of entry
  // `mail_arrives_at`, this mail arrives ("": none), at the top of the plain
  // mailbox and of page 1 of the tabbed one.
  int mail_arrives_at = -1;
  std::string mail_arrives;
  // The first time a tabbed mailbox's list gets a selection, the user brings
  // page `switch_page_at_select` (1-3) to the front (-1: never), as between
  // a routine's selection and its press of Delete.
  int switch_page_at_select = -1;
  // The user keeps the first client window opened with this caption in
  // front: whenever another opens, that one is brought back ("": no one).
  std::string keep_in_front;
  std::set<std::string> unreachable;  // recipients it cannot reach, beside "*"
  double question_delay = 0.0;        // close of an unsent mail -> the question whether to keep it
  // The first time an unsent mail of someone else's is closed, the user
  // closes their own first draft in the same instant: its question comes
  // just before the other's.
  bool user_closes_draft_too = false;
};

}  // namespace substitute
