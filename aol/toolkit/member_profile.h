// A member's profile, through the "Get a Member's Profile" window that the
// toolbar's tenth button's popup opens.
#pragma once

#include <string>
#include <string_view>

namespace aol::toolkit {

// The text of the client's "Member Profile" view for `screen_name`, or
// "< No Profile >" when the client answers with its message box instead
// (which is dismissed). Both windows it opened are closed. "" when the
// client shows neither window within its bounds (WaitLimits).
std::string GetMemberProfile(std::string_view screen_name);

}  // namespace aol::toolkit
