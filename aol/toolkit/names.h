// How the client's names are compared: room names and screen names match
// whatever their spacing and letter case.
#pragma once

#include <string>
#include <string_view>

namespace aol::toolkit {

// The text with every space removed, then in lower case.
std::string Normalised(std::string_view text);

}  // namespace aol::toolkit
