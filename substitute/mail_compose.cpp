#include "substitute/mail_compose.h"

#include <algorithm>
#include <vector>

#include "platform/codec.h"

namespace substitute {
namespace {

constexpr int kWriteMailButton = 2;  // of the toolbar
constexpr int kWriteSendButton = 14;
constexpr int kForwardSendButton = 12;
constexpr std::string_view kSendNow = "Send Now";
constexpr std::string_view kForwardPrefix = "Fwd: ";
constexpr std::string_view kNoRecipient = "You must enter at least one address to send mail to.";
constexpr std::string_view kQuestion =
    "You have not sent this mail. Do you want to keep working on it?";

std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  const auto last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

// "Zed, Quorv" as the names it holds; empty pieces are no names.
std::vector<std::string> SplitRecipients(const std::string& field) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= field.size()) {
    auto comma = field.find(',', start);
    if (comma == std::string::npos) comma = field.size();
    std::string name = Trim(std::string_view(field).substr(start, comma - start));
    if (!name.empty()) names.push_back(std::move(name));
    start = comma + 1;
  }
  return names;
}

}  // namespace

MailCompose::MailCompose(ClientCore& core, MailErrors& errors) : core_(core), errors_(errors) {
  core_.OnToolbarButton(kWriteMailButton, [this] {
    core_.After(core_.script().compose_delay, [this] { Open(Kind::kWrite, ""); });
  });
}

void MailCompose::Forward(const std::string& subject) {
  core_.After(core_.script().compose_delay, [this, subject] { Open(Kind::kForward, subject); });
}

Hwnd MailCompose::Open(Kind kind, const std::string& subject) {
  const ClientScript& script = core_.script();
  const int buttons = std::max(script.compose_buttons, 0);
  const int at_first = script.compose_buttons_at_first < 0
                           ? buttons
                           : std::min(script.compose_buttons_at_first, buttons);
  std::vector<std::string> first{std::string(kEditFieldClass), std::string(kEditFieldClass),
                                 std::string(kEditFieldClass), std::string(kRichTextClass),
                                 std::string(kComboClass),     std::string(kFontComboClass)};
  // A forward window is known by its label from the start.
  if (kind == Kind::kForward) first.emplace_back(kStaticClass);
  first.insert(first.end(), static_cast<std::size_t>(at_first), std::string(kIconClass));
  const std::vector<std::string> rest(static_cast<std::size_t>(buttons - at_first),
                                      std::string(kIconClass));

  const std::string caption =
      kind == Kind::kWrite ? std::string(kWriteMailCaption) : std::string(kForwardPrefix) + subject;
  const Hwnd compose = core_.OpenWindow(caption, first);
  windows_[compose] = {kind};
  core_.SetHandler(compose, [this](Hwnd window, const Message& message) {
    return HandleWindow(window, message);
  });
  if (kind == Kind::kForward) {
    core_.SetText(core_.Child(compose, kEditFieldClass, 3), std::string(kForwardPrefix) + subject);
    core_.SetText(core_.Child(compose, kStaticClass), kSendNow);
  }
  WireButtons(compose);
  const auto finish = [this, compose, rest, caption] {
    platform::Platform& os = core_.os();
    if (!os.IsWindow(compose)) return;
    core_.AddChildren(compose, rest);
    WireButtons(compose);
    core_.Record({Received::Kind::kWindowOpened, compose, caption, os.Now(), {}});
  };
  if (at_first == buttons) {
    finish();
  } else {
    core_.After(script.compose_rest_delay, finish);
  }
  return compose;
}

Hwnd MailCompose::OpenDraft(bool forward, const std::string& to, const std::string& subject,
                            const std::string& body) {
  const Hwnd compose = Open(forward ? Kind::kForward : Kind::kWrite, subject);
  if (first_draft_ == 0) first_draft_ = compose;
  core_.SetText(core_.Child(compose, kEditFieldClass, 1), to);
  if (!forward) core_.SetText(core_.Child(compose, kEditFieldClass, 3), subject);
  core_.SetText(core_.Child(compose, kRichTextClass), body);
  return compose;
}

void MailCompose::PressSend(Hwnd compose) { Send(compose); }

void MailCompose::WireButtons(Hwnd compose) {
  const auto found = windows_.find(compose);
  if (found == windows_.end()) return;
  const int send = found->second.kind == Kind::kWrite ? kWriteSendButton : kForwardSendButton;
  const Hwnd button = core_.Child(compose, kIconClass, send);
  if (button == 0) return;
  core_.SetText(button, "Send");  // for whoever watches the client
  core_.SetHandler(button, core_.ButtonHandler([this, compose] { Send(compose); }));
}

std::string MailCompose::Recipients(Hwnd compose) {
  return core_.TextOf(core_.Child(compose, kEditFieldClass, 1));
}

std::string MailCompose::Contents(Hwnd compose) {
  return core_.TextOf(core_.Child(compose, kEditFieldClass, 3)) + "\t" +
         core_.TextOf(core_.Child(compose, kRichTextClass));
}

void MailCompose::Send(Hwnd compose) {
  auto found = windows_.find(compose);
  if (found == windows_.end() || found->second.sending) return;
  found->second.sending = true;
  core_.After(core_.script().mail_send_delay, [this, compose] {
    auto it = windows_.find(compose);
    if (it == windows_.end()) return;  // closed meanwhile
    it->second.sending = false;
    platform::Platform& os = core_.os();
    const std::string to = Recipients(compose);
    const std::vector<std::string> names = SplitRecipients(to);
    if (names.empty()) {
      core_.ShowMessageBox(kNoRecipient);
      return;
    }
    const std::vector<std::string> refused = errors_.Refused(names);
    if (!refused.empty()) {
      core_.Record({Received::Kind::kMailRefused, compose, Contents(compose), os.Now(), to});
      errors_.Open(refused);
      return;  // the window stays, unsent
    }
    const bool forward = it->second.kind == Kind::kForward;
    core_.Record({forward ? Received::Kind::kMailForwarded : Received::Kind::kMailSent, compose,
                  Contents(compose), os.Now(), to});
    core_.Close(compose);
  });
}

LResult MailCompose::HandleWindow(Hwnd compose, const Message& message) {
  if (message.id == platform::kWmDestroy) {
    windows_.erase(compose);
    if (compose == first_draft_) first_draft_ = 0;
    return 0;
  }
  auto found = windows_.find(compose);
  if (message.id == platform::kWmClose && found != windows_.end() &&
      found->second.kind == Kind::kWrite) {
    if (core_.script().user_closes_draft_too && first_draft_ != 0 && first_draft_ != compose) {
      core_.script().user_closes_draft_too = false;
      AskBeforeClosing(first_draft_);
    }
    AskBeforeClosing(compose);
    return 0;
  }
  return core_.os().DefWindowProc(compose, message);
}

// One question at a time: a second close while it is up changes nothing.
void MailCompose::AskBeforeClosing(Hwnd compose) {
  Window& window = windows_.at(compose);
  if (window.asking) return;
  window.asking = true;
  core_.After(core_.script().question_delay, [this, compose] {
    if (windows_.find(compose) == windows_.end()) return;
    core_.os().ShowQuestionBox(
        core_.frame(), kQuestion, kMessageBoxCaption, [this, compose](bool yes) {
          auto it = windows_.find(compose);
          if (it == windows_.end()) return;
          it->second.asking = false;
          if (yes) return;  // the user goes on writing
          core_.Record({Received::Kind::kMailDiscarded, compose, Contents(compose),
                        core_.os().Now(), Recipients(compose)});
          core_.Close(compose);
        });
  });
}

}  // namespace substitute
