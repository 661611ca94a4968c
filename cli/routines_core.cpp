// The driving core's routines: the chat room, chat lines, keywords and
// Instant Messages.
#include "aol/core/chat_send.h"
#include "aol/core/find_chat_room.h"
#include "aol/core/instant_message.h"
#include "aol/core/keyword.h"
#include "cli/routine.h"

namespace cli {

std::vector<Routine> CoreRoutines() {
  return {
      Define("FindChatRoom", {}, aol::FindChatRoom),
      Define("ChatSend", {{"text", Kind::kString}}, aol::ChatSend),
      Define("Keyword", {{"target", Kind::kString}}, aol::Keyword),
      Define("EnterRoom2", {{"room", Kind::kString}}, aol::EnterRoom2),
      Define("EnterRoom21", {{"room", Kind::kString}}, aol::EnterRoom21),
      Define("EnterRoom61", {{"room", Kind::kString}}, aol::EnterRoom61),
      Define("InstantMessage", {{"screenName", Kind::kString}, {"message", Kind::kString}},
             aol::InstantMessage),
      Define("CheckOnline", {{"screenName", Kind::kString}}, aol::CheckOnline),
      Define("TurnImsOn", {}, aol::TurnImsOn),
      Define("TurnImsOff", {}, aol::TurnImsOff),
      Define("TurnImsOnFor", {{"screenName", Kind::kString}}, aol::TurnImsOnFor),
      Define("TurnImsOffFor", {{"screenName", Kind::kString}}, aol::TurnImsOffFor),
  };
}

}  // namespace cli
