// The client's compose windows. "Write Mail" opens from the toolbar's
// second button: three "_AOL_Edit" (to, copy to, subject), the body
// ("RICHCNTL"), an "_AOL_Combobox" and an "_AOL_Fontcombo", and its buttons;
// the fourteenth sends. A forward window opens from a message being read: the
// same fields (the subject filled in as "Fwd: " and the message's subject),
// a "Send Now" label, and it sends with its twelfth button.
//
// A mail to a recipient the client cannot reach is not sent: the "Error"
// window lists them and the compose window stays. Closing an unsent "Write
// Mail" window asks first ("&No" throws the mail away); a forward window
// closes without asking.
#pragma once

#include <map>
#include <string>

#include "substitute/client_core.h"
#include "substitute/mail_errors.h"

namespace substitute {

inline constexpr std::string_view kWriteMailCaption = "Write Mail";

class MailCompose {
 public:
  MailCompose(ClientCore& core, MailErrors& errors);

  // Opens a forward window for a message with this subject, in its own time.
  void Forward(const std::string& subject);
  // A mail the user is writing, open now: a "Write Mail" window, or a
  // forward window (`forward`) of a message with this subject.
  Hwnd OpenDraft(bool forward, const std::string& to, const std::string& subject,
                 const std::string& body);
  // The user presses a compose window's send button.
  void PressSend(Hwnd compose);
  // The user closes a "Write Mail" window: the client asks whether to keep it.
  void UserCloses(Hwnd compose) { AskBeforeClosing(compose); }

 private:
  enum class Kind { kWrite, kForward };
  struct Window {
    Kind kind;
    bool sending = false;  // a press is being dealt with: further ones do nothing
    bool asking = false;   // the question on closing is up
  };

  Hwnd Open(Kind kind, const std::string& subject);
  void WireButtons(Hwnd compose);
  void Send(Hwnd compose);
  LResult HandleWindow(Hwnd compose, const Message& message);
  void AskBeforeClosing(Hwnd compose);
  std::string Recipients(Hwnd compose);
  std::string Contents(Hwnd compose);  // subject TAB body

  ClientCore& core_;
  MailErrors& errors_;
  std::map<Hwnd, Window> windows_;
  Hwnd first_draft_ = 0;  // the user's first draft, while it is open
};

}  // namespace substitute
