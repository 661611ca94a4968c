#include "substitute/mail_reading.h"

#include <vector>

namespace substitute {
namespace {

constexpr int kReadingButtons = 8;
constexpr int kForwardButton = 7;
constexpr std::string_view kButtonNames[kReadingButtons] = {
    "Reply", "Reply All", "Print", "Save", "Keep As New", "Delete", "Forward", "Help"};

}  // namespace

MailReading::MailReading(ClientCore& core, MailCompose& compose) : core_(core), compose_(compose) {}

Hwnd MailReading::Open(const std::string& sender, const std::string& subject) {
  return Build(
      sender, subject,
      "From: " + sender + "\r\nSubject: " + subject + "\r\n\r\nHello from " + sender + ".");
}

Hwnd MailReading::OpenMessage(const std::string& title, const std::string& text) {
  return Build("", title, text);
}

Hwnd MailReading::Build(const std::string& sender, const std::string& subject,
                        const std::string& text) {
  std::vector<std::string> classes{std::string(kRichTextClass)};
  classes.insert(classes.end(), kReadingButtons, std::string(kIconClass));
  classes.emplace_back(kStaticClass);
  const Hwnd reader = core_.OpenWindow(subject, classes);
  core_.SetText(core_.Child(reader, kRichTextClass), text);
  core_.SetText(core_.Child(reader, kStaticClass), "From: " + sender);
  for (int n = 1; n <= kReadingButtons; ++n) {
    core_.SetText(core_.Child(reader, kIconClass, n), kButtonNames[n - 1]);
  }
  core_.SetHandler(core_.Child(reader, kIconClass, kForwardButton),
                   core_.ButtonHandler([this, subject] { compose_.Forward(subject); }));
  core_.Record({Received::Kind::kWindowOpened, reader, subject, core_.os().Now(), sender});
  return reader;
}

}  // namespace substitute
