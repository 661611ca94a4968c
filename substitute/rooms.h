// Chat rooms: the history and entry boxes, the member list, its buttons and
// label, and the room links that open a room by name. The member list hands
// out no text to other programs, only each entry's item data: the address
// of the member's record in the client's own memory.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "substitute/client_core.h"

namespace substitute {

// A member-list entry that does not lead to a name.
enum class BrokenEntry {
  kZero,         // item data 0
  kUnreadable,   // item data pointing at memory that is not there
  kGarbageName,  // a readable record whose name pointer leads nowhere
};

class Rooms {
 public:
  explicit Rooms(ClientCore& core);

  // Opens a chat room in front of the other client windows.
  Hwnd Open(std::string_view name, const std::vector<std::string>& members = {});
  // Adds an entry to the room's member list that leads to no name.
  void AddBrokenEntry(Hwnd room, BrokenEntry kind);
  // The names in a room's member list, in order ("" for a broken entry).
  std::vector<std::string> Members(Hwnd room) const;
  // Called with a member's name when his entry is double-clicked.
  void OnMemberDoubleClick(std::function<void(const std::string&)> open) {
    open_member_ = std::move(open);
  }

  // Lines a room received, in UTF-8 and as the Windows-1252 bytes the client
  // got. A room's lines outlive its window.
  std::vector<std::string> Transcript(Hwnd room) const;
  std::vector<std::string> TranscriptBytes(Hwnd room) const;

 private:
  struct Entry {
    std::string name;
    std::uint32_t record = 0;     // the item data
    std::uint32_t own_block = 0;  // a block of its own, freed when the member leaves
  };
  struct MemberList {
    std::vector<Entry> entries;
    int selection = -1;
  };

  void Say(Hwnd room, const std::string& line);
  void Enter(const std::string& name);
  LResult HandleList(Hwnd list, const Message& message);
  void Show(Hwnd list);
  void Leave(Hwnd list, std::size_t index);
  Entry StoreMembers(const std::string& name, bool own_block, std::uint32_t slot);

  ClientCore& core_;
  std::map<Hwnd, std::vector<std::string>> lines_;  // by room
  std::map<Hwnd, MemberList> lists_;
  std::function<void(const std::string&)> open_member_;
};

}  // namespace substitute
