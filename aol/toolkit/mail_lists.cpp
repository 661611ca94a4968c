#include "aol/toolkit/mail_lists.h"

#include <optional>
#include <string>

#include "aol/core/client_classes.h"
#include "aol/core/window_path.h"
#include "aol/toolkit/mailbox_paths.h"
#include "desktop/window_utils.h"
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
  platform::Current().SendMessage(list, platform::kLbSetCurSel, static_cast<platform::WParam>(index),
                                  0);
}

void OpenIn(const Form& form, int index) {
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
  const auto at = Walk(form);
  if (!at) return;
  if (!form.tabbed && at->mailbox == 0) return;
  const int count = mail::CountEntries(at->list);
  if (form.tabbed && count == 0) return;
  platform::Platform& os = platform::Current();
  for (int i = 0; i < count; ++i) {
    os.Yield();
    const mail::MailEntry entry = mail::SplitMailEntry(mail::EntryText(at->list, i));
    os.SendMessageText(list_box, platform::kLbAddString, 0,
                       std::to_string(i + 1) + ")   " + entry.subject);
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

// Select, let the client settle, press delete, let it settle.
void DeleteSelected(Hwnd list, int index, Hwnd button) {
  platform::Platform& os = platform::Current();
  Select(list, index);
  os.Yield();
  desktop::ClickWin(button);
  os.Yield();
}

// A press of the delete button must shrink the list. One that does not (no
// such button, a client that ignores it) would keep a weeder at the same
// index for ever, pressing again and again: the weeder then stops. Every
// read takes the count anyway, so this costs no message.
class DeletionWatch {
 public:
  void Pressed(int count_before) { count_before_ = count_before; }
  // False when the last press left the list as long as it was.
  bool Removed(const mail::EntryRead& read) {
    if (count_before_ < 0) return true;
    const bool shrank = read.count < count_before_;
    count_before_ = kNone;
    return shrank;
  }

 private:
  static constexpr int kNone = -1;
  int count_before_ = kNone;  // the count when the last press was made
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

void DeleteDuplicates(const Weeding& w, Hwnd progress_window, bool show_progress) {
  platform::Platform& os = platform::Current();
  std::string saved;
  if (w.caption_saved_first) saved = desktop::GetCaption(progress_window);
  const auto at = Walk(w.form);
  if (!at) return;
  const int count = mail::CountEntries(at->list);
  if (count < w.fewest) return;
  const Hwnd button = DeleteButton(w.form, *at);
  if (!w.caption_saved_first) saved = desktop::GetCaption(progress_window);

  DeletionWatch watch;
  const auto finish = [&] { desktop::SetText(progress_window, saved); };
  for (int i = 0; i <= count - 2; ++i) {
    os.Yield();
    const mail::EntryRead read_sender = ReadIn(w.form, i);
    if (!watch.Removed(read_sender)) return finish();
    const std::string sender_i = SenderOf(read_sender);
    const std::string subject_i = SubjectOf(ReadIn(w.form, i));
    if (sender_i.empty()) return finish();
    for (int j = i + 1; j <= count - 1; ++j) {
      if (show_progress) {
        desktop::SetText(progress_window, std::string(w.checking) + std::to_string(i) +
                                              std::string(w.with) + std::to_string(j));
      }
      const mail::EntryRead sender_j = ReadIn(w.form, j);
      if (!watch.Removed(sender_j)) return finish();
      // The subject is read only when the senders agree.
      if (SenderOf(sender_j) != sender_i) continue;
      const mail::EntryRead subject_j = ReadIn(w.form, j);
      if (SubjectOf(subject_j) != subject_i) continue;
      watch.Pressed(subject_j.count);
      DeleteSelected(at->list, j, button);
      --j;  // the entry that moved up into place j is compared next
    }
  }
  finish();
}

enum class Sender { kDelete, kKeep };

void WeedBySender(Sender which, std::string_view name) {
  const auto at = Walk(kTab1);
  if (!at) return;
  const Hwnd button = DeleteButton(kTab1, *at);
  const int count = mail::CountEntries(at->list);
  if (count == 0) return;
  const std::string wanted = text::LowerCase(name);
  DeletionWatch watch;
  for (int i = 0; i <= count - 1; ++i) {
    const mail::EntryRead read = ReadIn(kTab1, i);
    if (!watch.Removed(read)) return;
    // Past the end of the shrunken list there is nothing left to weed (an
    // empty name would otherwise "match" every index past it).
    if (!read.text) return;
    const std::string sender = SenderOf(read);
    if (which == Sender::kKeep && sender.empty()) return;
    const bool same = text::LowerCase(sender) == wanted;
    if (same != (which == Sender::kDelete)) continue;
    watch.Pressed(read.count);
    DeleteSelected(at->list, i, button);
    --i;
  }
}

}  // namespace

void OpenMail(int index) { OpenIn(kPlain, index); }
void OpenMailTab1(int index) { OpenIn(kTab1, index); }
void OpenMailTab2(int index) { OpenIn(kTab2, index); }
void OpenMailTab3(int index) { OpenIn(kTab3, index); }

void DeleteMail(int index) {
  const MailList at = mail::PlainMailbox();
  if (Outside(index, mail::CountEntries(at.list))) return;
  const Hwnd button = DeleteButton(kPlain, at);
  Select(at.list, index);
  desktop::ClickWin(button);
}

void DeleteMailTab1(int index) {
  const auto at = Walk(kTab1);
  if (!at) return;
  if (Outside(index, mail::CountEntries(at->list))) return;
  Select(at->list, index);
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
