#include "away_notice.h"

#include <string>

#include <brix/brix.h>

bool AnnounceAway(std::string_view reason) {
  if (aol::FindChatRoom() == 0) return false;
  aol::ChatSend("Away: " + std::string(reason));
  return true;
}
