// Chat rooms: the history and entry boxes, the member list, its buttons and
// label. The member list hands out no text to other programs, only each
// entry's item data: the address of the member's record in the client's own
// memory.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "substitute/client_core.h"

namespace substitute {

class Rooms {
 public:
  explicit Rooms(ClientCore& core);

  // Opens a chat room in front of the other client windows.
  Hwnd Open(std::string_view name, const std::vector<std::string>& members = {});

  // Lines a room received, in UTF-8 and as the Windows-1252 bytes the client
  // got. A room's lines outlive its window.
  std::vector<std::string> Transcript(Hwnd room) const;
  std::vector<std::string> TranscriptBytes(Hwnd room) const;

 private:
  struct MemberList {
    std::vector<std::uint32_t> records;  // item data, one per entry
  };

  void Say(Hwnd room, const std::string& line);
  LResult HandleList(Hwnd list, const Message& message);
  std::uint32_t StoreMemberRecord(const std::string& name);

  ClientCore& core_;
  std::map<Hwnd, std::vector<std::string>> lines_;  // by room
  std::map<Hwnd, MemberList> lists_;
};

}  // namespace substitute
