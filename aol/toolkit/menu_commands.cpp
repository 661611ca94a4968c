#include "aol/toolkit/menu_commands.h"

#include <string>

#include "aol/core/client_lock.h"
#include "aol/core/wait_limits.h"
#include "aol/core/window_path.h"
#include "platform/codec.h"
#include "platform/platform.h"
#include "text/string_primitives.h"

namespace aol::toolkit {
namespace {

// The caption buffer: 100 characters, filled with spaces before each read.
constexpr int kCaptionBuffer = 100;
// The flags the client's captions have always been read with: the
// by-position bit is clear, so the entry is found by its identifier.
constexpr std::uint32_t kCaptionFlags = 1;

// What the buffer holds after the read: the caption (at most 99
// characters) and its terminating zero at the start, the spaces after them;
// untouched spaces when the identifier finds no entry, and the zero alone
// for an entry without a text.
std::string CaptionBuffer(platform::MenuHandle menu, std::uint32_t id) {
  const std::optional<std::string> caption =
      platform::Current().GetMenuString(menu, id, kCaptionBuffer, kCaptionFlags);
  if (!caption) return std::string(kCaptionBuffer, ' ');
  const auto length = static_cast<int>(platform::Utf8ToCodePoints(*caption).size());
  const int spaces = length < kCaptionBuffer - 1 ? kCaptionBuffer - 1 - length : 0;
  return *caption + '\0' + std::string(static_cast<std::size_t>(spaces), ' ');
}

void RunCommand(Hwnd frame, std::uint32_t id) {
  platform::Current().SendMessage(frame, platform::kWmCommand, static_cast<platform::WParam>(id),
                                  0);
}

}  // namespace

void RunMenuByPosition(int menu_position, int item_position) {
  const ClientTurn turn(Limits().window_appears);
  if (!turn.held()) return;
  platform::Platform& os = platform::Current();
  const Hwnd frame = FindFrame();
  const platform::MenuHandle bar = os.GetMenu(frame);
  const platform::MenuHandle menu = os.GetSubMenu(bar, menu_position);
  const std::uint32_t id = os.GetMenuItemID(menu, item_position);
  RunCommand(frame, id);
}

void RunMenuByCaption(std::string_view caption) {
  const ClientTurn turn(Limits().window_appears);
  if (!turn.held()) return;
  platform::Platform& os = platform::Current();
  const Hwnd frame = FindFrame();
  const platform::MenuHandle bar = os.GetMenu(frame);
  const std::string wanted = text::LowerCase(caption);
  const int menu_count = os.GetMenuItemCount(bar);
  for (int m = 0; m < menu_count; ++m) {
    const platform::MenuHandle menu = os.GetSubMenu(bar, m);
    const int item_count = os.GetMenuItemCount(menu);
    for (int k = 0; k < item_count; ++k) {
      const std::uint32_t id = os.GetMenuItemID(menu, k);
      // Looked up by its identifier, not its position: an entry that opens
      // a submenu (-1) or shares its identifier is searched as that lookup
      // leaves the buffer.
      if (text::LowerCase(CaptionBuffer(menu, id)).find(wanted) != std::string::npos) {
        RunCommand(frame, id);
        return;
      }
    }
  }
}

}  // namespace aol::toolkit
