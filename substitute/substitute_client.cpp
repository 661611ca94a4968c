#include "substitute/substitute_client.h"

#include "platform/codec.h"

namespace substitute {

SubstituteClient::SubstituteClient(platform::Platform& os, std::string screen_name)
    : core_(os, std::move(screen_name)),
      rooms_(core_),
      send_im_windows_(core_),
      conversations_(core_),
      member_windows_(core_),
      account_(core_),
      menus_(core_),
      profiles_(core_, menus_),
      preferences_(core_, menus_),
      parental_controls_(core_),
      mail_errors_(core_),
      mail_compose_(core_, mail_errors_),
      mail_reading_(core_, mail_compose_),
      mailboxes_(core_, mail_reading_) {
  // A double-click on a member opens his window, in the client's own time.
  rooms_.OnMemberDoubleClick([this](const std::string& member) {
    core_.After(core_.script().member_window_delay,
                [this, member] { member_windows_.Open(member); });
  });
}

SubstituteClient::~SubstituteClient() { core_.CloseAll(); }

std::vector<std::string> SubstituteClient::AllRoomLineBytes() const {
  std::vector<std::string> out;
  for (const Received& r : core_.Log()) {
    if (r.kind == Received::Kind::kRoomLine) out.push_back(platform::Utf8ToCp1252(r.text));
  }
  return out;
}

std::vector<std::string> SubstituteClient::Keywords() const {
  std::vector<std::string> out;
  for (const Received& r : core_.Log()) {
    if (r.kind == Received::Kind::kKeyword) out.push_back(r.text);
  }
  return out;
}

}  // namespace substitute
