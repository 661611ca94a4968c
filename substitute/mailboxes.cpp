#include "substitute/mailboxes.h"

#include <algorithm>

#include "platform/codec.h"

namespace substitute {
namespace {

constexpr int kPlainButtons = 5;
constexpr int kPlainDelete = 4;
constexpr std::string_view kPlainNames[kPlainButtons] = {"Read", "Status", "Keep As New", "Delete",
                                                         "Help"};
constexpr int kTabbedButtons = 8;
constexpr int kTabbedDelete = 7;
constexpr std::string_view kTabbedNames[kTabbedButtons] = {
    "Read", "Write", "Reply", "Forward", "Status", "Keep As New", "Delete", "Help"};
constexpr std::string_view kPageNames[] = {"New Mail", "Old Mail", "Sent Mail"};
constexpr std::size_t kMostPages = 3;
// Entries shown on screen for whoever watches; the list answers for all.
constexpr std::size_t kShownEntries = 40;
constexpr std::size_t kShownWidth = 120;  // characters of each

// The client's own reading of an entry: the sender between the first two
// TABs, the subject after the second.
void SplitEntry(const std::string& entry, std::string& sender, std::string& subject) {
  const auto first = entry.find('\t');
  const auto second = first == std::string::npos ? first : entry.find('\t', first + 1);
  if (second == std::string::npos) {
    sender.clear();
    subject = entry;
    return;
  }
  sender = entry.substr(first + 1, second - first - 1);
  subject = entry.substr(second + 1);
}

// Characters the client counts in an entry: one per UTF-16 unit, as many as
// the code page's bytes it hands out.
LResult Length(const std::string& entry) {
  return static_cast<LResult>(platform::Utf8ToUtf16(entry).size());
}

}  // namespace

Mailboxes::Mailboxes(ClientCore& core, MailReading& reading) : core_(core), reading_(reading) {}

Hwnd Mailboxes::MakeList(Hwnd parent, platform::Rect at, std::string mailbox,
                         std::vector<std::string> entries) {
  const Hwnd list = core_.Create(kTreeClass, "", parent, at,
                                 [this](Hwnd w, const Message& m) { return HandleList(w, m); });
  lists_[list] = {std::move(mailbox), std::move(entries), -1};
  ShowEntries(list);
  return list;
}

Hwnd Mailboxes::OpenPlain(std::vector<std::string> entries) {
  const Hwnd mailbox = core_.OpenWindow(
      kPlainMailboxCaption, std::vector<std::string>(kPlainButtons, std::string(kIconClass)));
  plain_list_ = MakeList(mailbox, {4, 32, 496, 300}, "plain", std::move(entries));
  const Hwnd list = plain_list_;
  for (int n = 1; n <= kPlainButtons; ++n)
    core_.SetText(core_.Child(mailbox, kIconClass, n), kPlainNames[n - 1]);
  core_.SetHandler(core_.Child(mailbox, kIconClass, 1),
                   core_.ButtonHandler([this, list] { OpenSelected(list); }));
  core_.SetHandler(core_.Child(mailbox, kIconClass, kPlainDelete),
                   core_.ButtonHandler([this, list] { DeleteSelected(list); }));
  return mailbox;
}

Hwnd Mailboxes::OpenTabbed(std::vector<std::vector<std::string>> pages, int shown) {
  platform::Platform& os = core_.os();
  if (pages.size() > kMostPages) pages.resize(kMostPages);
  const Hwnd mailbox =
      core_.OpenWindow(core_.screen_name() + "'s Online Mailbox",
                       std::vector<std::string>(kTabbedButtons, std::string(kIconClass)));
  const Hwnd tabs = core_.Create(kTabControlClass, "", mailbox, {4, 32, 496, 310});
  tab_lists_.clear();
  tab_pages_.clear();
  shown_page_ = std::clamp(shown, 1, std::max<int>(static_cast<int>(pages.size()), 1));
  for (std::size_t k = 0; k < pages.size(); ++k) {
    const Hwnd page = core_.Create(kTabPageClass, kPageNames[k], tabs, {0, 20, 492, 278});
    tab_pages_.push_back(page);
    tab_lists_.push_back(
        MakeList(page, {0, 0, 492, 258}, "tab" + std::to_string(k + 1), std::move(pages[k])));
    if (static_cast<int>(k) + 1 != shown_page_) os.ShowWindow(page, platform::kSwHide);
  }
  for (int n = 1; n <= kTabbedButtons; ++n)
    core_.SetText(core_.Child(mailbox, kIconClass, n), kTabbedNames[n - 1]);
  const auto shown_list = [this]() -> Hwnd {
    const auto at = static_cast<std::size_t>(shown_page_ - 1);
    return at < tab_lists_.size() ? tab_lists_[at] : 0;
  };
  core_.SetHandler(core_.Child(mailbox, kIconClass, 1),
                   core_.ButtonHandler([this, shown_list] { OpenSelected(shown_list()); }));
  core_.SetHandler(core_.Child(mailbox, kIconClass, kTabbedDelete),
                   core_.ButtonHandler([this, shown_list] { DeleteSelected(shown_list()); }));
  return mailbox;
}

LResult Mailboxes::HandleList(Hwnd list, const Message& message) {
  if (message.id == platform::kWmDestroy) {
    lists_.erase(list);
    if (list == plain_list_) plain_list_ = 0;
    std::replace(tab_lists_.begin(), tab_lists_.end(), list, Hwnd{0});
    return 0;
  }
  auto found = lists_.find(list);
  if (found == lists_.end()) return core_.os().DefWindowProc(list, message);
  List& l = found->second;
  const auto index = static_cast<std::int64_t>(message.w);
  if (message.id == platform::kLbGetTextLen) UserActsAt(list, index);
  const bool valid = index >= 0 && index < static_cast<std::int64_t>(l.entries.size());
  switch (message.id) {
    case platform::kLbGetCount:
      // A list that claims more (or fewer) entries than it holds, if so set.
      if (core_.script().mail_claims >= 0) return static_cast<LResult>(core_.script().mail_claims);
      return static_cast<LResult>(l.entries.size());
    case platform::kLbGetTextLen: {
      if (index == core_.script().hang_at_entry) core_.StopAnswering();
      const LResult length = valid ? Length(l.entries[index]) : platform::kLbErr;
      // The user closes the mailbox as the list answers: the reader's next
      // message, the entry's text, finds the list gone.
      if (index == core_.script().close_at_entry) CloseMailbox(list);
      return length;
    }
    case platform::kLbGetText:
      if (!valid) return platform::kLbErr;
      if (message.reply != nullptr) *message.reply = l.entries[index];
      return Length(l.entries[index]);
    case platform::kLbSetCurSel: {
      // As a list box: -1 clears the selection, an index past the end
      // leaves it alone; both answer LB_ERR.
      if (!valid) {
        if (index == -1) l.selection = -1;
        return platform::kLbErr;
      }
      l.selection = static_cast<int>(index);
      const int page = core_.script().switch_page_at_select;
      if (page >= 1 && IsTabList(list)) {
        // The user clicks another tab right after the selection, once.
        core_.script().switch_page_at_select = -1;
        ShowPage(page);
      }
      return l.selection;
    }
    case platform::kLbGetCurSel:
      return l.selection;
    case platform::kWmKeyDown:
      if (message.w == platform::kVkReturn) OpenSelected(list);
      return 0;
    case platform::kWmGetDlgCode:
      // The list takes every key, Enter included; a dialog manager in front
      // of it (our own host's, on Windows) would otherwise keep Enter.
      return platform::kDlgcWantAllKeys;
    default:
      return core_.os().DefWindowProc(list, message);
  }
}

bool Mailboxes::IsTabList(Hwnd list) const {
  return std::find(tab_lists_.begin(), tab_lists_.end(), list) != tab_lists_.end();
}

void Mailboxes::ShowPage(int page) {
  const auto at = static_cast<std::size_t>(page - 1);
  if (page < 1 || at >= tab_pages_.size()) return;
  for (std::size_t k = 0; k < tab_pages_.size(); ++k) {
    core_.os().ShowWindow(tab_pages_[k], k == at ? platform::kSwShow : platform::kSwHide);
  }
  shown_page_ = page;
}

// What the user (or the mail service) does while a program reads the list,
// each once, before the list answers for entry `index`.
void Mailboxes::UserActsAt(Hwnd list, std::int64_t index) {
  ClientScript& script = core_.script();
  if (index == script.user_deletes_at && script.user_deletes >= 0) {
    List& l = lists_[list];
    const auto gone = static_cast<std::size_t>(script.user_deletes);
    script.user_deletes_at = -1;
    if (gone < l.entries.size()) {
      l.entries.erase(l.entries.begin() + static_cast<std::ptrdiff_t>(gone));
      if (l.selection >= static_cast<int>(l.entries.size())) l.selection = -1;
      ShowEntries(list);
    }
  }
  if (index == script.mail_arrives_at && !script.mail_arrives.empty()) {
    script.mail_arrives_at = -1;
    Arrive(script.mail_arrives);
  }
}

// The user closes the mailbox window (the client window the list is in).
void Mailboxes::CloseMailbox(Hwnd list) {
  platform::Platform& os = core_.os();
  Hwnd window = list;
  while (window != 0 && os.GetParent(window) != core_.mdi()) window = os.GetParent(window);
  if (window != 0) core_.Close(window);
}

void Mailboxes::OpenSelected(Hwnd list) {
  auto found = lists_.find(list);
  if (found == lists_.end() || found->second.selection < 0) return;
  const std::string entry =
      found->second.entries[static_cast<std::size_t>(found->second.selection)];
  core_.Record({Received::Kind::kMailOpened, list, entry, core_.os().Now(), found->second.mailbox});
  core_.After(core_.script().mail_open_delay, [this, entry] {
    std::string sender;
    std::string subject;
    SplitEntry(entry, sender, subject);
    reading_.Open(sender, subject);
  });
}

void Mailboxes::DeleteSelected(Hwnd list) {
  auto found = lists_.find(list);
  if (found == lists_.end() || found->second.selection < 0) return;
  List& l = found->second;
  const auto at = static_cast<std::size_t>(l.selection);
  const std::string entry = l.entries[at];
  l.entries.erase(l.entries.begin() + static_cast<std::ptrdiff_t>(at));
  l.selection = -1;  // as a list box whose selected entry went
  core_.Record({Received::Kind::kMailDeleted, list, entry, core_.os().Now(), l.mailbox});
  ShowEntries(list);
}

void Mailboxes::Arrive(const std::string& entry) {
  for (const Hwnd list : {plain_list_, tab_lists_.empty() ? Hwnd{0} : tab_lists_[0]}) {
    auto found = lists_.find(list);
    if (found == lists_.end()) continue;
    List& l = found->second;
    l.entries.insert(l.entries.begin(), entry);
    if (l.selection >= 0) ++l.selection;  // the selected mail stays selected
    ShowEntries(list);
  }
}

void Mailboxes::ShowEntries(Hwnd list) {
  auto found = lists_.find(list);
  if (found == lists_.end()) return;
  const std::vector<std::string>& entries = found->second.entries;
  std::string shown;
  for (std::size_t k = 0; k < entries.size() && k < kShownEntries; ++k) {
    const std::u32string characters = platform::Utf8ToCodePoints(entries[k]);
    shown +=
        platform::CodePointsToUtf8(std::u32string_view(characters).substr(0, kShownWidth)) + "\r\n";
  }
  core_.SetText(list, shown);
}

std::vector<std::string> Mailboxes::EntriesOf(Hwnd list) const {
  auto found = lists_.find(list);
  return found == lists_.end() ? std::vector<std::string>{} : found->second.entries;
}

std::vector<std::string> Mailboxes::PlainEntries() const { return EntriesOf(plain_list_); }

std::vector<std::string> Mailboxes::TabEntries(int page) const {
  const auto at = static_cast<std::size_t>(page - 1);
  return page >= 1 && at < tab_lists_.size() ? EntriesOf(tab_lists_[at])
                                             : std::vector<std::string>{};
}

}  // namespace substitute
