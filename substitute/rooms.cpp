#include "substitute/rooms.h"

#include <algorithm>
#include <cstring>

#include "platform/codec.h"

namespace substitute {
namespace {

// Buttons of a chat room (send, and the room's tools).
constexpr int kRoomButtons = 6;
// The links that open a chat room by name, one per kind of room.
constexpr std::string_view kRoomLinks[] = {"aol://2719:2-2-", "aol://2719:21-2-",
                                           "aol://2719:61-2-"};

// A member's slot in the client's memory: his record at A, whose bytes at
// A + 24 hold B = A + 32, and the name at B + 6 with room for 25 bytes.
// Other fields of the client's follow a 16-character name directly, so no
// zero byte ends such a name.
constexpr std::uint32_t kSlotBytes = 64;
constexpr std::uint32_t kNamePointerAt = 24;
constexpr std::uint32_t kNameBlockAt = 32;
constexpr std::uint32_t kNameAt = kNameBlockAt + 6;
constexpr std::size_t kNameRoom = kSlotBytes - kNameAt - 1;
constexpr std::size_t kScreenNameLength = 16;
constexpr std::uint8_t kOtherField = 0xCC;
// Where a garbage name pointer leads: nothing lives up there.
constexpr std::uint32_t kNowhere = 0xFFFFFF00u;

void PutAddress(std::uint8_t* at, std::uint32_t address) {
  for (int k = 0; k < 4; ++k) at[k] = static_cast<std::uint8_t>(address >> (8 * k));
}

// `ansi_name` is the name as the client's code page holds it: the bytes its
// windows show for the same name, look-alikes and all.
std::vector<std::uint8_t> SlotBytes(std::uint32_t slot, const std::string& ansi_name) {
  std::vector<std::uint8_t> bytes(kSlotBytes, 0);
  PutAddress(&bytes[kNamePointerAt], slot + kNameBlockAt);
  std::string ansi = ansi_name.substr(0, kNameRoom);
  std::memcpy(&bytes[kNameAt], ansi.data(), ansi.size());
  std::size_t after = kNameAt + ansi.size();
  if (ansi.size() < kScreenNameLength) ++after;  // the zero that ends a short name
  std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(after), bytes.end(), kOtherField);
  return bytes;
}

}  // namespace

Rooms::Rooms(ClientCore& core) : core_(core) {
  for (std::string_view link : kRoomLinks) {
    core_.OnLink(std::string(link), [this](const std::string& name) {
      core_.After(core_.script().room_enter_delay, [this, name] { Enter(name); });
    });
  }
}

Hwnd Rooms::Open(std::string_view name, const std::vector<std::string>& members) {
  std::vector<std::string> classes{std::string(kRichTextClass), std::string(kRichTextClass),
                                   std::string(kListClass)};
  for (int k = 0; k < kRoomButtons; ++k) classes.emplace_back(kIconClass);
  classes.emplace_back(kStaticClass);
  const Hwnd room = core_.OpenWindow(name, classes);
  lines_[room];
  const Hwnd entry = core_.Child(room, kRichTextClass, 2);
  core_.SetHandler(
      entry, core_.TypingBoxHandler([this, room](const std::string& line) { Say(room, line); }));
  core_.SetText(core_.Child(room, kStaticClass), name);

  const Hwnd list = core_.Child(room, kListClass);
  core_.SetHandler(
      list, [this](Hwnd window, const Message& message) { return HandleList(window, message); });
  // One block holds the room's members, as a client's list would; one who
  // is to leave has a block of his own, so that it can go with him.
  MemberList& roster = lists_[list];
  const std::uint32_t shared =
      members.empty() ? 0 : core_.os().AllocateSharedMemory(kSlotBytes * members.size());
  for (std::size_t k = 0; k < members.size(); ++k) {
    const bool leaves = platform::EqualsIgnoreCase(members[k], core_.script().member_leaves);
    roster.entries.push_back(
        StoreMembers(members[k], leaves, shared + static_cast<std::uint32_t>(k) * kSlotBytes));
  }
  Show(list);
  return room;
}

Rooms::Entry Rooms::StoreMembers(const std::string& name, bool own_block, std::uint32_t slot) {
  platform::Platform& os = core_.os();
  Entry entry{name, slot, 0};
  if (own_block) {
    entry.own_block = os.AllocateSharedMemory(kSlotBytes);
    entry.record = entry.own_block;
  }
  const std::vector<std::uint8_t> bytes = SlotBytes(entry.record, os.AnsiText(name));
  os.WriteOwnMemory(entry.record, bytes.data(), bytes.size());
  return entry;
}

void Rooms::AddBrokenEntry(Hwnd room, BrokenEntry kind) {
  platform::Platform& os = core_.os();
  const Hwnd list = core_.Child(room, kListClass);
  Entry entry;
  if (kind == BrokenEntry::kUnreadable) {
    // Memory that was there once and is given back: reading it fails.
    entry.record = os.AllocateSharedMemory(kSlotBytes);
    os.FreeSharedMemory(entry.record);
  } else if (kind == BrokenEntry::kGarbageName) {
    entry.own_block = entry.record = os.AllocateSharedMemory(kSlotBytes);
    std::vector<std::uint8_t> bytes = SlotBytes(entry.record, "");
    PutAddress(&bytes[kNamePointerAt], kNowhere);
    os.WriteOwnMemory(entry.record, bytes.data(), bytes.size());
  }
  lists_[list].entries.push_back(entry);
  Show(list);
}

std::vector<std::string> Rooms::Members(Hwnd room) const {
  std::vector<std::string> out;
  auto it = lists_.find(const_cast<ClientCore&>(core_).Child(room, kListClass));
  if (it == lists_.end()) return out;
  for (const Entry& entry : it->second.entries) out.push_back(entry.name);
  return out;
}

// The list shows its names, for whoever watches the client.
void Rooms::Show(Hwnd list) {
  std::string shown;
  for (const Entry& entry : lists_[list].entries) shown += entry.name + "\r\n";
  core_.SetText(list, shown);
}

void Rooms::Leave(Hwnd list, std::size_t index) {
  MemberList& roster = lists_[list];
  if (index >= roster.entries.size()) return;
  if (roster.entries[index].own_block != 0) {
    core_.os().FreeSharedMemory(roster.entries[index].own_block);
  }
  roster.entries.erase(roster.entries.begin() + static_cast<std::ptrdiff_t>(index));
  if (roster.selection >= static_cast<int>(roster.entries.size())) roster.selection = -1;
  Show(list);
}

// A room link: the client opens the room, or refuses with its message box.
void Rooms::Enter(const std::string& name) {
  for (const auto& [room, reason] : core_.script().room_refusals) {
    if (platform::EqualsIgnoreCase(room, name)) {
      core_.ShowMessageBox(reason);
      core_.Record({Received::Kind::kWindowOpened, 0, std::string(kMessageBoxCaption),
                    core_.os().Now(), name});
      return;
    }
  }
  const Hwnd room = Open(name, {core_.screen_name()});
  core_.Record({Received::Kind::kWindowOpened, room, name, core_.os().Now(), name});
}

// The entry box's Enter sends the line to the room; the history shows it
// after the sender's name.
void Rooms::Say(Hwnd room, const std::string& line) {
  lines_[room].push_back(line);
  core_.Record({Received::Kind::kRoomLine, room, line, core_.os().Now(), {}});
  const Hwnd history = core_.Child(room, kRichTextClass);
  std::string shown = core_.TextOf(history) + core_.screen_name() + ":\t" + line + "\r\n";
  // The room's window keeps only the latest talk: older lines scroll away.
  constexpr std::size_t kShownLines = 50;
  if (static_cast<std::size_t>(std::count(shown.begin(), shown.end(), '\n')) > kShownLines) {
    shown.erase(0, shown.find('\n') + 1);
  }
  core_.SetText(history, shown);
  for (const auto& [text, seconds] : core_.script().busy_on_lines) {
    if (line.find(text) != std::string::npos) core_.StopAnsweringFor(seconds);
  }
}

std::vector<std::string> Rooms::Transcript(Hwnd room) const {
  auto it = lines_.find(room);
  return it == lines_.end() ? std::vector<std::string>{} : it->second;
}

std::vector<std::string> Rooms::TranscriptBytes(Hwnd room) const {
  std::vector<std::string> out;
  for (const std::string& line : Transcript(room)) out.push_back(platform::Utf8ToCp1252(line));
  return out;
}

LResult Rooms::HandleList(Hwnd list, const Message& message) {
  if (message.id == platform::kWmDestroy) {
    lists_.erase(list);
    return 0;
  }
  MemberList& roster = lists_[list];
  const std::size_t count = roster.entries.size();
  switch (message.id) {
    case platform::kLbGetCount:
      // A list that claims more (or fewer) entries than it holds, if so set.
      if (core_.script().roster_claims >= 0)
        return static_cast<LResult>(core_.script().roster_claims);
      return static_cast<LResult>(count);
    case platform::kLbGetItemData: {
      if (static_cast<std::int64_t>(message.w) == core_.script().hang_at_entry) {
        core_.StopAnswering();
      }
      if (message.w >= count) return platform::kLbErr;
      const Entry& entry = roster.entries[message.w];
      const LResult record = entry.record;
      // Someone leaves just as his entry has been handed out.
      if (!core_.script().member_leaves.empty() &&
          platform::EqualsIgnoreCase(entry.name, core_.script().member_leaves)) {
        core_.script().member_leaves.clear();
        Leave(list, message.w);
      }
      // The user closes the room as its list hands the entry out: the
      // reader's next message finds the list gone.
      if (static_cast<std::int64_t>(message.w) == core_.script().close_at_entry) {
        core_.Close(core_.os().GetParent(list));
      }
      return record;
    }
    case platform::kLbSetCurSel:
      // As a list box does: a position past the end (or -1) selects none.
      roster.selection = message.w < count ? static_cast<int>(message.w) : -1;
      return message.w < count ? static_cast<LResult>(message.w) : platform::kLbErr;
    case platform::kLbGetCurSel:
      return roster.selection;
    case platform::kWmLButtonDblClk:
      if (roster.selection >= 0 && open_member_) {
        open_member_(roster.entries[static_cast<std::size_t>(roster.selection)].name);
      }
      return 0;
    default:
      return core_.os().DefWindowProc(list, message);
  }
}

}  // namespace substitute
