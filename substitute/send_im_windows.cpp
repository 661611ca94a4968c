#include "substitute/send_im_windows.h"

#include <algorithm>

#include "platform/codec.h"

namespace substitute {
namespace {

constexpr std::string_view kImLink = "aol://9293:";
constexpr int kSendButton = 9;
constexpr int kAvailableButton = 10;

bool SameName(std::string_view a, std::string_view b) { return platform::EqualsIgnoreCase(a, b); }

}  // namespace

SendImWindows::SendImWindows(ClientCore& core) : core_(core) {
  core_.OnLink(std::string(kImLink), [this](const std::string& to) {
    if (core_.script().ignore_im_links) return;
    if (auto& user = core_.script().user_im_at_link) {
      const Hwnd own = OpenDraft(to, *user);
      user.reset();
      if (core_.script().user_im_sent_after >= 0) {
        core_.After(core_.script().user_im_sent_after, [this, own] {
          if (core_.os().IsWindow(own)) Send(own);
        });
      }
    }
    core_.After(core_.script().im_window_delay, [this, to] { Open(to); });
  });
}

Hwnd SendImWindows::OpenDraft(const std::string& to, const std::string& text) {
  const Hwnd im = Open(to);
  core_.SetText(core_.Child(im, kRichTextClass), text);
  return im;
}

Hwnd SendImWindows::Open(const std::string& to) {
  const ClientScript& script = core_.script();
  const int buttons = script.im_buttons;
  const int at_first =
      script.im_buttons_at_first < 0 ? buttons : std::min(script.im_buttons_at_first, buttons);
  std::vector<std::string> first{std::string(kEditFieldClass), std::string(kRichTextClass)};
  first.insert(first.end(), static_cast<std::size_t>(at_first), std::string(kIconClass));
  std::vector<std::string> rest(static_cast<std::size_t>(buttons - at_first),
                                std::string(kIconClass));
  rest.emplace_back(kStaticClass);
  const Hwnd im = core_.OpenWindow(kImCaption, first);
  core_.SetText(core_.Child(im, kEditFieldClass), to);
  WireButtons(im);
  const auto finish = [this, im, to, rest] {
    platform::Platform& os = core_.os();
    if (!os.IsWindow(im)) return;
    core_.AddChildren(im, rest);
    WireButtons(im);
    core_.Record({Received::Kind::kWindowOpened, im, std::string(kImCaption), os.Now(), to});
  };
  if (at_first == buttons) {
    finish();
  } else {
    core_.After(script.im_rest_delay, finish);
  }
  return im;
}

// The ninth button sends, the tenth asks; the others do nothing here.
void SendImWindows::WireButtons(Hwnd im) {
  Hwnd icon = 0;
  for (int k = 1; (icon = core_.os().FindWindowEx(im, icon, kIconClass)) != 0; ++k) {
    if (k == kSendButton) {
      core_.SetText(icon, "Send");  // for whoever watches the client
      core_.SetHandler(icon, core_.ButtonHandler([this, im] { Send(im); }));
    }
    if (k == kAvailableButton) {
      core_.SetText(icon, "Available?");
      core_.SetHandler(icon, core_.ButtonHandler([this, im] { AnswerOnlineQuery(im); }));
    }
  }
}

std::string SendImWindows::Addressee(Hwnd im) {
  return core_.TextOf(core_.Child(im, kEditFieldClass));
}

bool SendImWindows::Refused(const std::string& to, std::string* text) const {
  for (const auto& [name, reason] : core_.script().refusals) {
    if (SameName(name, to)) {
      *text = reason;
      return true;
    }
  }
  return false;
}

void SendImWindows::Send(Hwnd im) {
  const std::string to = Addressee(im);
  const std::string text = core_.TextOf(core_.Child(im, kRichTextClass));
  if (core_.script().never_answer) return;
  core_.After(core_.script().im_send_delay, [this, im, to, text] {
    if (!core_.os().IsWindow(im)) return;
    std::string refusal;
    if (Refused(to, &refusal)) {
      // Logged as shown: whoever dismisses the box may do so within
      // milliseconds, before a watcher of the screen could see it.
      const Hwnd box = core_.ShowMessageBox(refusal);
      core_.Record({Received::Kind::kWindowOpened, box, refusal, core_.os().Now(),
                    std::string(kMessageBoxCaption)});
      return;  // the window stays open, unsent
    }
    core_.Record({Received::Kind::kInstantMessage, im, text, core_.os().Now(), to});
    core_.Close(im);
  });
}

void SendImWindows::AnswerOnlineQuery(Hwnd im) {
  const std::string to = Addressee(im);
  core_.Record({Received::Kind::kOnlineQuery, im, "", core_.os().Now(), to});
  const ClientScript& script = core_.script();
  if (script.never_answer) return;
  const bool online = std::any_of(script.online.begin(), script.online.end(),
                                  [&](const std::string& n) { return SameName(n, to); });
  const std::string answer = online ? to + " is online and able to receive Instant Messages."
                                    : to + " is not currently signed on.";
  core_.After(script.answer_delay, [this, answer] {
    const bool late_text = core_.script().answer_text_delay > 0;
    const Hwnd box = core_.ShowMessageBox(late_text ? core_.script().answer_interim : answer);
    if (!late_text) return;
    core_.After(core_.script().answer_text_delay, [this, box, answer] {
      Hwnd label = 0;
      for (int k = 0; k < 2; ++k) label = core_.os().FindWindowEx(box, label, "Static");
      core_.SetText(label, answer);
    });
  });
}

std::vector<std::pair<std::string, std::string>> SendImWindows::Sent() const {
  std::vector<std::pair<std::string, std::string>> out;
  for (const Received& r : core_.Log()) {
    if (r.kind == Received::Kind::kInstantMessage) out.emplace_back(r.to, r.text);
  }
  return out;
}

std::vector<Hwnd> SendImWindows::Windows() const {
  std::vector<Hwnd> out;
  platform::Platform& os = const_cast<ClientCore&>(core_).os();
  for (Hwnd w = 0; (w = os.FindWindowEx(core_.mdi(), w, kChildClass, kImCaption)) != 0;) {
    out.push_back(w);
  }
  return out;
}

}  // namespace substitute
