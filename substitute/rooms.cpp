#include "substitute/rooms.h"

#include <algorithm>

#include "platform/codec.h"

namespace substitute {
namespace {

// Buttons of a chat room (send, and the room's tools).
constexpr int kRoomButtons = 6;

}  // namespace

Rooms::Rooms(ClientCore& core) : core_(core) {}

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
  std::string shown;
  for (const std::string& member : members) {
    lists_[list].records.push_back(StoreMemberRecord(member));
    shown += member + "\r\n";
  }
  core_.SetText(list, shown);
  return room;
}

// The entry box's Enter sends the line to the room; the history shows it
// after the sender's name.
void Rooms::Say(Hwnd room, const std::string& line) {
  lines_[room].push_back(line);
  core_.Record({Received::Kind::kRoomLine, room, line, core_.os().Now(), {}});
  const Hwnd history = core_.Child(room, kRichTextClass);
  core_.SetText(history, core_.TextOf(history) + core_.screen_name() + ":\t" + line + "\r\n");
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
  const std::vector<std::uint32_t>& records = lists_[list].records;
  switch (message.id) {
    case platform::kLbGetCount:
      return static_cast<LResult>(records.size());
    case platform::kLbGetItemData:
      return message.w < records.size() ? records[message.w] : platform::kLbErr;
    default:
      return core_.os().DefWindowProc(list, message);
  }
}

// The client keeps a record per member; the list entry's item data is its
// address A, the name pointer B sits at A + 24, the name at B + 6.
std::uint32_t Rooms::StoreMemberRecord(const std::string& name) {
  platform::Platform& os = core_.os();
  const std::string bytes = platform::Utf8ToCp1252(name);
  const std::uint32_t name_block =
      os.AllocateSharedMemory(6 + std::max<std::size_t>(bytes.size() + 1, 17));
  os.WriteOwnMemory(name_block + 6, bytes.data(), bytes.size());
  const std::uint32_t record = os.AllocateSharedMemory(32);
  const std::uint8_t pointer[4] = {
      static_cast<std::uint8_t>(name_block), static_cast<std::uint8_t>(name_block >> 8),
      static_cast<std::uint8_t>(name_block >> 16), static_cast<std::uint8_t>(name_block >> 24)};
  os.WriteOwnMemory(record + 24, pointer, sizeof pointer);
  return record;
}

}  // namespace substitute
