// The driving core's routines: the chat room, chat lines, keywords and
// Instant Messages.
#include "aol/core/chat_send.h"
#include "aol/core/find_chat_room.h"
#include "aol/core/instant_message.h"
#include "aol/core/keyword.h"
#include "cli/routine.h"

namespace cli {

namespace {

using aol::WaitLimits;

// The waits every Instant Message to the client makes.
std::vector<Wait> ImWaits() {
  return {{"the Send Instant Message window, with its text box and nine buttons",
           &WaitLimits::window_appears},
          {"the window to close or the client's message box to refuse the message",
           &WaitLimits::client_answers}};
}

}  // namespace

std::vector<Routine> CoreRoutines() {
  const Param screen_name{"screenName", Kind::kString, "a member's screen name"};
  const Param room{"room", Kind::kString, "the room's name, as in the chat room list"};
  const std::string_view im_no_client =
      "Types nothing: with no toolbar there is no keyword box, and no window is waited for.";
  return {
      Define("FindChatRoom", {}, aol::FindChatRoom,
             {Area::kChat,
              "the open chat room's window",
              "Looks through the client's windows, front to back, for the first one built as a "
              "chat room (a text view, a member list, a button and a label) and gives its handle, "
              "0 when no room is open.",
              {},
              "Gives 0."}),
      Define("ChatSend", {{"text", Kind::kString, "the line to type"}}, aol::ChatSend,
             {Area::kChat,
              "types a line into the chat room and sends it",
              "Puts the text into the open chat room's entry box and presses Enter there, as the "
              "user would. The client sends what its entry box takes; nothing is read back.",
              {},
              "Does nothing."}),
      Define("Keyword", {{"target", Kind::kString, "a keyword or an aol:// link"}}, aol::Keyword,
             {Area::kMenus,
              "goes to a keyword or link through the toolbar's keyword box",
              "Types the target into the keyword box of the client's toolbar, then a space and "
              "Enter. The client opens the place in its own time; nothing waits for it.",
              {},
              "Does nothing."}),
      Define("EnterRoom2", {room}, aol::EnterRoom2,
             {Area::kChat,
              "asks the client to enter a chat room (link family 2)",
              "Goes to the link \"aol://2719:2-2-\" followed by the room's name, through the "
              "keyword box. Use WaitForChatRoom to wait until the room has opened.",
              {},
              "Does nothing."}),
      Define("EnterRoom21", {room}, aol::EnterRoom21,
             {Area::kChat,
              "asks the client to enter a chat room (link family 21)",
              "Goes to the link \"aol://2719:21-2-\" followed by the room's name, through the "
              "keyword box.",
              {},
              "Does nothing."}),
      Define("EnterRoom61", {room}, aol::EnterRoom61,
             {Area::kChat,
              "asks the client to enter a chat room (link family 61)",
              "Goes to the link \"aol://2719:61-2-\" followed by the room's name, through the "
              "keyword box.",
              {},
              "Does nothing."}),
      Define("InstantMessage", {screen_name, {"message", Kind::kString, "the text to send"}},
             aol::InstantMessage,
             {Area::kIm, "sends an Instant Message",
              "Opens the client's Send Instant Message window for the screen name, types the "
              "message and presses send. When the client refuses with its message box, the box "
              "is dismissed and the window closed. Only the window its own link opened, addressed "
              "to the screen name, and a box that came after its send are touched: the user's own "
              "Instant Message windows and boxes stay as they are.",
              ImWaits(), im_no_client}),
      Define("CheckOnline", {screen_name}, aol::CheckOnline,
             {Area::kIm,
              "whether a member is online and takes Instant Messages",
              "Opens a Send Instant Message window for the screen name, presses its availability "
              "button and reads the client's answer: true when it says the member is online and "
              "able to receive. The answer box and the window are closed; false when no answer "
              "comes in time. A box that was up before the question is no answer and stays up.",
              {{"the Send Instant Message window, with ten buttons", &WaitLimits::window_appears},
               {"the client's answer box", &WaitLimits::client_answers},
               {"the answer's text to be filled in", &WaitLimits::client_answers}},
              "Gives false at once."}),
      Define("TurnImsOn", {}, aol::TurnImsOn,
             {Area::kIm, "lets Instant Messages reach the user again",
              "Sends an Instant Message to the reserved name \"$IM_ON\", which the client takes as "
              "a command.",
              ImWaits(), im_no_client}),
      Define(
          "TurnImsOff", {}, aol::TurnImsOff,
          {Area::kIm, "stops Instant Messages reaching the user",
           "Sends an Instant Message to the reserved name \"$IM_OFF\".", ImWaits(), im_no_client}),
      Define("TurnImsOnFor", {screen_name}, aol::TurnImsOnFor,
             {Area::kIm, "lets one member's Instant Messages through again",
              "Sends an Instant Message to \"$IM_ON, \" followed by the screen name.", ImWaits(),
              im_no_client}),
      Define("TurnImsOffFor", {screen_name}, aol::TurnImsOffFor,
             {Area::kIm, "blocks one member's Instant Messages",
              "Sends an Instant Message to \"$IM_OFF, \" followed by the screen name.", ImWaits(),
              im_no_client}),
  };
}

}  // namespace cli
