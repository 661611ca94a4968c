// Instant Message conversations: a window per other party, captioned
// ">Instant Message From: Zed", with the conversation so far, an entry box
// and buttons; the ninth sends what the entry box holds.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "substitute/client_core.h"

namespace substitute {

class ImConversations {
 public:
  explicit ImConversations(ClientCore& core);

  // A message from `from` arrives: his conversation window comes to the
  // front (opened when there is none) and shows it.
  Hwnd Receive(const std::string& from, const std::string& text);
  // Replies that went out: (to, text), in order.
  std::vector<std::pair<std::string, std::string>> Replies() const;
  // The conversation text of a window, as its history box holds it.
  std::string History(Hwnd window);

 private:
  Hwnd Open(const std::string& with);
  void AddLine(Hwnd window, const std::string& sender, const std::string& text);
  void SendReply(Hwnd window);

  ClientCore& core_;
  std::map<Hwnd, std::string> open_;  // window -> the other party
};

}  // namespace substitute
