#include "aol/toolkit/mail_lists.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "aol/core/client_classes.h"
#include "aol/core/client_lock.h"
#include "aol/core/wait_limits.h"
#include "aol/core/window_path.h"
#include "aol/toolkit/mailbox_paths.h"
#include "desktop/window_utils.h"
#include "platform/list_fill.h"
#include "platform/platform.h"
#include "text/string_primitives.h"

namespace aol::toolkit {
namespace {

using mail::MailList;
using platform::Hwnd;

// One form of the mailbox: which walk reaches its list, and which of the
// mailbox window's buttons deletes the selected entry.
struct Form {
  bool tabbed;
  int page;           // tab page, for the tabbed form
  int delete_button;  // position among the mailbox window's "_AOL_Icon"
};

constexpr Form kPlain{false, 1, 4};
constexpr Form kTab1{true, 1, 7};
constexpr Form kTab2{true, 2, 7};
constexpr Form kTab3{true, 3, 7};

std::optional<MailList> Walk(const Form& form) {
  if (form.tabbed) return mail::TabbedMailbox(form.page);
  return mail::PlainMailbox();
}

// A button chain that ran past the last button would start over at the
// first and press the wrong one: a mailbox with fewer buttons has none to press.
Hwnd DeleteButton(const Form& form, const MailList& at) {
  return NthChildNoWrap(at.mailbox, kIconClass, form.delete_button);
}

bool Outside(int index, int count) { return index > count - 1 || index < 0; }

void Select(Hwnd list, int index) {
  platform::Current().SendMessage(list, platform::kLbSetCurSel,
                                  static_cast<platform::WParam>(index), 0);
}

void OpenIn(const Form& form, int index) {
  const ClientTurn turn(Limits().window_appears);
  if (!turn.held()) return;
  const platform::UnansweredScope call;
  const auto at = Walk(form);
  if (!at) return;
  if (Outside(index, mail::CountEntries(at->list))) return;
  platform::Platform& os = platform::Current();
  Select(at->list, index);
  // Posted: the client opens the mail in its own time.
  os.PostMessage(at->list, platform::kWmKeyDown, platform::kVkReturn, 0);
  os.PostMessage(at->list, platform::kWmKeyUp, platform::kVkReturn, 0);
}

void ListIn(const Form& form, Hwnd list_box) {
  const platform::UnansweredScope call;
  const auto at = Walk(form);
  if (!at) return;
  if (!form.tabbed && at->mailbox == 0) return;
  const int count = mail::CountEntries(at->list);
  if (form.tabbed && count == 0) return;
  platform::Platform& os = platform::Current();
  platform::ListFill fill(list_box, platform::kLbAddString);
  for (int i = 0; i < count; ++i) {
    os.Yield();
    // The count is the client's word: the listing ends at the first entry
    // the list cannot give (past its real end, its window gone, a client
    // that stopped answering). What was listed stays; nothing is added for
    // the entry it did not give.
    const std::optional<std::string> text = mail::EntryText(at->list, i);
    if (!text) return;
    const mail::MailEntry entry = mail::SplitMailEntry(*text);
    fill.Add(std::to_string(i + 1) + ")   " + entry.subject);
  }
}

// The readers the weeders use, one walk and one read each time, as
// GetMailSender and its kind make them.
mail::EntryRead ReadIn(const Form& form, int index) {
  const auto at = Walk(form);
  if (!at) return {};
  return mail::ReadEntry(at->list, index);
}

std::string SenderOf(const mail::EntryRead& read) {
  return read.text ? mail::SplitMailEntry(*read.text).sender : "";
}
std::string SubjectOf(const mail::EntryRead& read) {
  return read.text ? mail::SplitMailEntry(*read.text).subject : "";
}

// The tabbed mailbox's delete button deletes the selection of the page
// showing, whichever that is. A page-1 routine presses it only while page 1
// is the one showing, rather than bring page 1 to the front: the page the
// user looks at is the user's, and the client's tab control is not ours to
// switch. Asked right before each selection and each press; with another
// page showing nothing is deleted and a weeder stops.
bool PageShowing(const MailList& at) {
  return at.page == 0 || platform::Current().IsWindowVisible(at.page);
}

// Select, let the client settle, press delete, let it settle. False when
// nothing was pressed: page 1 was not showing.
bool DeleteSelected(const MailList& at, int index, Hwnd button) {
  platform::Platform& os = platform::Current();
  if (!PageShowing(at)) return false;
  Select(at.list, index);
  os.Yield();
  if (!PageShowing(at)) return false;
  desktop::ClickWin(button);
  os.Yield();
  return true;
}

// A press of the delete button must take the entry away: the list shrinks,
// or (when mail arrived meanwhile) another entry stands in its place. One
// that does neither (no such button, a client that ignores it) would keep a
// weeder at the same index for ever, pressing again and again: the weeder
// then stops. `after` is a read of the same index as `before`, after the press.
bool Removed(const mail::EntryRead& before, const mail::EntryRead& after) {
  return after.count < before.count || after.text != before.text;
}

bool SameEntry(const mail::MailEntry& a, const mail::MailEntry& b) {
  return a.sender == b.sender && a.subject == b.subject;
}

// The duplicate weeder's picture of the list: each entry read from the
// client once, and kept in step with the weeder's own deletions. Comparing
// every pair by asking the client afresh each time costs tens of thousands
// of messages for a mailbox of a few hundred; the picture costs one read an
// entry, and nothing is deleted without asking the client afresh.
//
// A fresh read that disagrees with it means mail came or went meanwhile.
// The weeder's indexes then no longer say which entry is which (the entry
// being compared may have moved down into the places it compares with, and
// would be taken for its own copy), so the weeding ends there.
class Snapshot {
 public:
  // Room is made only for entries actually read: the count is the client's
  // word, and a list that claims billions of entries must not cost memory
  // for each of them before the first is looked at.
  Snapshot(const Form& form, int count) : form_(form), size_(std::max(count, 0)) {}

  // What a read of entry `index` straight from the client showed.
  void Saw(int index, const mail::EntryRead& read) {
    std::optional<mail::MailEntry> entry;
    if (read.text) entry = mail::SplitMailEntry(*read.text);
    const bool differs = entry && Known(index) && !SameEntry(*Slot(index), *entry);
    if (read.count != Size() || differs) {
      changed_ = true;
      Forget(read.count);
    }
    if (entry && index < Size()) Slot(index) = std::move(entry);
  }
  // Whether the list changed other than by the weeder's own deletions.
  bool Changed() const { return changed_; }
  // Whether a read shows the list at the length the picture holds: a
  // deletion by index is sound only then (mail that came in meanwhile moves
  // every entry down, and index j may then hold the entry compared with).
  bool Holds(const mail::EntryRead& read) const { return read.text && read.count == Size(); }

  // Entry `index`, read from the client the first time it is wanted;
  // nothing past the end.
  std::optional<mail::MailEntry> At(int index) {
    if (index < 0 || index >= Size()) return std::nullopt;
    if (!Known(index)) Saw(index, ReadIn(form_, index));
    return Known(index) ? Slot(index) : std::nullopt;
  }

  void Deleted(int index) {
    if (index < 0 || index >= Size()) return;
    --size_;
    if (static_cast<std::size_t>(index) < entries_.size()) {
      entries_.erase(entries_.begin() + index);
    }
  }

 private:
  int Size() const { return size_; }
  // Entries past those read so far have no room yet; it is made on the first write.
  std::optional<mail::MailEntry>& Slot(int index) {
    const auto at = static_cast<std::size_t>(index);
    if (at >= entries_.size()) entries_.resize(at + 1);
    return entries_[at];
  }
  bool Known(int index) const {
    const auto at = static_cast<std::size_t>(index);
    return index >= 0 && index < Size() && at < entries_.size() && entries_[at].has_value();
  }
  void Forget(int count) {
    size_ = std::max(count, 0);
    entries_.clear();
  }

  Form form_;
  int size_;  // entries the list holds, as far as the weeder knows
  std::vector<std::optional<mail::MailEntry>> entries_;
  bool changed_ = false;
};

struct Weeding {
  Form form;
  bool caption_saved_first;  // before the walk (and even when there is no mailbox)
  int fewest;                // fewer entries than this: nothing to do
  std::string_view checking;
  std::string_view with;
};

constexpr Weeding kPlainWeeding{kPlain, false, 2, "Checking #", " with #"};
constexpr Weeding kTab1Weeding{kTab1, true, 1, "Now checking #", " for match with #"};

// How one pass over the list ended.
enum class Pass {
  kDone,     // every pair compared, or the weeding must end here
  kChanged,  // the list changed under the weeder: its indexes say nothing now
};

// A weeder that finds the list changed starts over, this many times at
// most: a list that never holds still (mail pouring in) must not keep it
// going for ever.
constexpr int kMostStarts = 8;

// One pass over every pair, as the list stands at its start (`count` entries).
Pass WeedPass(const Weeding& w, const MailList& at, Hwnd button, int count, Hwnd progress_window,
              bool show_progress) {
  platform::Platform& os = platform::Current();
  Snapshot list(w.form, count);
  for (int i = 0; i <= count - 2; ++i) {
    os.Yield();
    // The entry compared with the later ones is read afresh, sender then subject.
    const mail::EntryRead read_sender = ReadIn(w.form, i);
    const std::string sender_i = SenderOf(read_sender);
    const mail::EntryRead read_subject = ReadIn(w.form, i);
    const std::string subject_i = SubjectOf(read_subject);
    // A client that stopped answering is asked nothing more.
    if (platform::GaveUpOnAny()) return Pass::kDone;
    if (sender_i.empty()) return Pass::kDone;
    list.Saw(i, read_sender);
    list.Saw(i, read_subject);
    if (list.Changed()) return Pass::kChanged;
    for (int j = i + 1; j <= count - 1; ++j) {
      if (show_progress) {
        desktop::SetText(progress_window, std::string(w.checking) + std::to_string(i) +
                                              std::string(w.with) + std::to_string(j));
      }
      const std::optional<mail::MailEntry> entry = list.At(j);
      if (platform::GaveUpOnAny()) return Pass::kDone;
      if (list.Changed()) return Pass::kChanged;
      if (!entry || entry->sender != sender_i || entry->subject != subject_i) continue;
      // A copy by the picture: the client is asked afresh before anything
      // goes, sender then subject (the subject only when the senders agree).
      const mail::EntryRead sender_j = ReadIn(w.form, j);
      if (SenderOf(sender_j) != sender_i) {
        list.Saw(j, sender_j);
        if (list.Changed()) return Pass::kChanged;
        continue;
      }
      const mail::EntryRead subject_j = ReadIn(w.form, j);
      if (SubjectOf(subject_j) != subject_i) {
        list.Saw(j, subject_j);
        if (list.Changed()) return Pass::kChanged;
        continue;
      }
      // And the entry it is a copy of, right before the press: the user may
      // have deleted mail while new mail came in, the length staying the
      // same and entry i no longer the one compared. Pressing then could
      // delete the last copy there is.
      const mail::EntryRead again_i = ReadIn(w.form, i);
      if (platform::GaveUpOnAny()) return Pass::kDone;
      // What the press deletes depends on both entries and on the list's
      // length: any of them changed since the picture, and it starts over.
      if (!list.Holds(sender_j) || !list.Holds(subject_j) || !list.Holds(again_i) ||
          SenderOf(again_i) != sender_i || SubjectOf(again_i) != subject_i) {
        return Pass::kChanged;
      }
      if (!DeleteSelected(at, j, button)) return Pass::kDone;
      const mail::EntryRead after = ReadIn(w.form, j);
      if (!Removed(subject_j, after)) return Pass::kDone;
      list.Deleted(j);
      list.Saw(j, after);
      if (list.Changed()) return Pass::kChanged;
      --j;  // the entry that moved up into place j is compared next
    }
  }
  return Pass::kDone;
}

void DeleteDuplicates(const Weeding& w, Hwnd progress_window, bool show_progress) {
  const ClientTurn turn(Limits().window_appears);
  if (!turn.held()) return;
  const platform::UnansweredScope call;
  std::string saved;
  if (w.caption_saved_first) saved = desktop::GetCaption(progress_window);
  const auto at = Walk(w.form);
  if (!at) return;
  int count = mail::CountEntries(at->list);
  if (count < w.fewest) return;
  const Hwnd button = DeleteButton(w.form, *at);
  if (!w.caption_saved_first) saved = desktop::GetCaption(progress_window);

  for (int start = 0; start < kMostStarts; ++start) {
    if (start > 0) count = mail::CountEntries(at->list);
    if (platform::GaveUpOnAny() || count < w.fewest) break;
    if (WeedPass(w, *at, button, count, progress_window, show_progress) == Pass::kDone) break;
  }
  desktop::SetText(progress_window, saved);
}

enum class Sender { kDelete, kKeep };

void WeedBySender(Sender which, std::string_view name) {
  const ClientTurn turn(Limits().window_appears);
  if (!turn.held()) return;
  const platform::UnansweredScope call;
  const auto at = Walk(kTab1);
  if (!at) return;
  const Hwnd button = DeleteButton(kTab1, *at);
  const int count = mail::CountEntries(at->list);
  if (count == 0) return;
  const std::string wanted = text::LowerCase(name);
  std::optional<mail::EntryRead> pressed;  // the read of the entry last deleted
  for (int i = 0; i <= count - 1; ++i) {
    const mail::EntryRead read = ReadIn(kTab1, i);
    // A client that stopped answering is asked nothing more.
    if (platform::GaveUpOnAny()) return;
    // After a press the same index is read again: the entry must have gone.
    if (pressed && !Removed(*pressed, read)) return;
    pressed.reset();
    // Past the end of the shrunken list there is nothing left to weed (an
    // empty name would otherwise "match" every index past it).
    if (!read.text) return;
    const std::string sender = SenderOf(read);
    if (which == Sender::kKeep && sender.empty()) return;
    const bool same = text::LowerCase(sender) == wanted;
    if (same != (which == Sender::kDelete)) continue;
    pressed = read;
    if (!DeleteSelected(*at, i, button)) return;
    --i;
  }
}

}  // namespace

void OpenMail(int index) { OpenIn(kPlain, index); }
void OpenMailTab1(int index) { OpenIn(kTab1, index); }
void OpenMailTab2(int index) { OpenIn(kTab2, index); }
void OpenMailTab3(int index) { OpenIn(kTab3, index); }

void DeleteMail(int index) {
  const ClientTurn turn(Limits().window_appears);
  if (!turn.held()) return;
  const platform::UnansweredScope call;
  const MailList at = mail::PlainMailbox();
  if (Outside(index, mail::CountEntries(at.list))) return;
  const Hwnd button = DeleteButton(kPlain, at);
  Select(at.list, index);
  desktop::ClickWin(button);
}

void DeleteMailTab1(int index) {
  const ClientTurn turn(Limits().window_appears);
  if (!turn.held()) return;
  const platform::UnansweredScope call;
  const auto at = Walk(kTab1);
  if (!at) return;
  if (Outside(index, mail::CountEntries(at->list))) return;
  if (!PageShowing(*at)) return;
  Select(at->list, index);
  if (!PageShowing(*at)) return;
  desktop::ClickWin(DeleteButton(kTab1, *at));
}

void ListMailSubjects(Hwnd list_box) { ListIn(kPlain, list_box); }
void ListMailSubjectsTab1(Hwnd list_box) { ListIn(kTab1, list_box); }
void ListMailSubjectsTab2(Hwnd list_box) { ListIn(kTab2, list_box); }
void ListMailSubjectsTab3(Hwnd list_box) { ListIn(kTab3, list_box); }

void DeleteDuplicateMail(Hwnd progress_window, bool show_progress) {
  DeleteDuplicates(kPlainWeeding, progress_window, show_progress);
}

void DeleteDuplicateMailTab1(Hwnd progress_window, bool show_progress) {
  DeleteDuplicates(kTab1Weeding, progress_window, show_progress);
}

void DeleteMailFromSender(std::string_view name) { WeedBySender(Sender::kDelete, name); }

void KeepMailFromSender(std::string_view name) { WeedBySender(Sender::kKeep, name); }

}  // namespace aol::toolkit
