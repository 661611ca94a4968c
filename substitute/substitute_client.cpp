#include "substitute/substitute_client.h"

#include "platform/codec.h"

namespace substitute {

SubstituteClient::SubstituteClient(platform::Platform& os, std::string screen_name)
    : core_(os, std::move(screen_name)),
      rooms_(core_),
      send_im_windows_(core_),
      menus_(core_),
      profiles_(core_, menus_),
      preferences_(core_, menus_),
      parental_controls_(core_) {}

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
