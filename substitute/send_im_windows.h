// The client's "Send Instant Message" window: opened by an "aol://9293:"
// link, it sends with its ninth button, asks whether the addressee is
// online with its tenth, and refuses with the client's message box.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "substitute/client_core.h"

namespace substitute {

inline constexpr std::string_view kImCaption = "Send Instant Message";

class SendImWindows {
 public:
  explicit SendImWindows(ClientCore& core);

  // Instant Messages that went out: (to, message), in order.
  std::vector<std::pair<std::string, std::string>> Sent() const;
  // The open "Send Instant Message" windows, front to back.
  std::vector<Hwnd> Windows() const;
  // A message the user is writing, open now: a window addressed to `to`
  // holding `text`.
  Hwnd OpenDraft(const std::string& to, const std::string& text);

 private:
  Hwnd Open(const std::string& to);
  void WireButtons(Hwnd im);
  void Send(Hwnd im);
  void AnswerOnlineQuery(Hwnd im);
  std::string Addressee(Hwnd im);
  bool Refused(const std::string& to, std::string* text) const;

  ClientCore& core_;
};

}  // namespace substitute
