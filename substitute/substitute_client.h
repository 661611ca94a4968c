// The substitute client: a stand-in for the chat client that the program
// drives. It creates windows with the client's classes and captions, in the
// client's order, and answers the messages the program sends the way the
// client does. It is written only against platform/, so the same code runs in
// the simulated desktop (tests) and as a real Windows program.
//
// It is made of a small core (client_core.h) and one part per client area;
// this class puts them together and gives a test or a scenario one handle on
// all of them: what is open, who is in a room, and what the client received.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "substitute/account.h"
#include "substitute/client_core.h"
#include "substitute/im_conversations.h"
#include "substitute/mail_compose.h"
#include "substitute/mail_errors.h"
#include "substitute/mail_reading.h"
#include "substitute/mailboxes.h"
#include "substitute/member_windows.h"
#include "substitute/menus.h"
#include "substitute/parental_controls.h"
#include "substitute/preferences.h"
#include "substitute/profiles.h"
#include "substitute/rooms.h"
#include "substitute/send_im_windows.h"

namespace substitute {

class SubstituteClient {
 public:
  // Builds the frame, its MDI area and the toolbar with the keyword box.
  // The caller makes the platform calls run as the client's process.
  explicit SubstituteClient(platform::Platform& os, std::string screen_name = "BrixUser");
  // Closes the client's windows while every area can still hear of it.
  ~SubstituteClient();
  SubstituteClient(const SubstituteClient&) = delete;
  SubstituteClient& operator=(const SubstituteClient&) = delete;

  ClientCore& core() { return core_; }
  Rooms& rooms() { return rooms_; }
  SendImWindows& send_im_windows() { return send_im_windows_; }
  ImConversations& conversations() { return conversations_; }
  MemberWindows& member_windows() { return member_windows_; }
  Account& account() { return account_; }
  MailReading& mail_reading() { return mail_reading_; }
  MailCompose& mail_compose() { return mail_compose_; }
  Menus& menus() { return menus_; }
  Preferences& preferences() { return preferences_; }
  Mailboxes& mailboxes() { return mailboxes_; }
  Profiles& profiles() { return profiles_; }

  Hwnd frame() const { return core_.frame(); }
  Hwnd mdi() const { return core_.mdi(); }
  Hwnd keyword_box() const { return core_.keyword_box(); }
  const std::string& screen_name() const { return core_.screen_name(); }
  ClientScript& script() { return core_.script(); }

  // ---- Scenario ----
  Hwnd OpenChatRoom(std::string_view name, const std::vector<std::string>& members = {}) {
    return rooms_.Open(name, members);
  }
  // Any client window ("AOL Child") in front, with children of the given
  // classes in that order: windows that look almost like another, and the
  // client's other windows.
  Hwnd OpenWindow(std::string_view caption, const std::vector<std::string>& child_classes) {
    return core_.OpenWindow(caption, child_classes);
  }
  void BringToFront(Hwnd window) { core_.BringToFront(window); }
  void Close(Hwnd window) { core_.Close(window); }

  // ---- What the client received ----
  const std::vector<Received>& Log() const { return core_.Log(); }
  std::vector<std::string> Transcript(Hwnd room) const { return rooms_.Transcript(room); }
  std::vector<std::string> TranscriptBytes(Hwnd room) const { return rooms_.TranscriptBytes(room); }
  // Every line any room received, in order, as Windows-1252 bytes.
  std::vector<std::string> AllRoomLineBytes() const;
  std::vector<std::string> Keywords() const;  // what was entered in the keyword box
  std::vector<std::pair<std::string, std::string>> InstantMessages() const {
    return send_im_windows_.Sent();
  }
  std::vector<Hwnd> ImWindows() const { return send_im_windows_.Windows(); }

  void QuitWhenClosed() { core_.QuitWhenClosed(); }
  void OnReceive(std::function<void(const Received&)> listener) {
    core_.OnReceive(std::move(listener));
  }
  // Stops answering `seconds` from now, for good (substitute/hang.cpp).
  void HangAfter(double seconds);
  // Stops answering `start` seconds from now for `seconds`, then answers
  // again (substitute/hang.cpp).
  void HangFor(double start, double seconds);

 private:
  ClientCore core_;
  Rooms rooms_;
  SendImWindows send_im_windows_;
  ImConversations conversations_;
  MemberWindows member_windows_;
  Account account_;
  Menus menus_;
  Profiles profiles_;
  Preferences preferences_;
  ParentalControls parental_controls_;
  // Mail: the "Error" window, compose windows, reading, the mailboxes.
  MailErrors mail_errors_;
  MailCompose mail_compose_;
  MailReading mail_reading_;
  Mailboxes mailboxes_;
};

}  // namespace substitute
