// The window in which the client shows a mail being read: its caption is the
// subject, one rich-text box holds the mail, and its buttons answer it; the
// seventh forwards it.
#pragma once

#include <string>

#include "substitute/client_core.h"
#include "substitute/mail_compose.h"

namespace substitute {

class MailReading {
 public:
  MailReading(ClientCore& core, MailCompose& compose);

  // Opens the mail with this sender and subject in front.
  Hwnd Open(const std::string& sender, const std::string& subject);
  // Opens a received message in front: captioned `title`, showing `text`.
  Hwnd OpenMessage(const std::string& title, const std::string& text);

 private:
  Hwnd Build(const std::string& sender, const std::string& subject, const std::string& text);

  ClientCore& core_;
  MailCompose& compose_;
};

}  // namespace substitute
