#include "aol/toolkit/names.h"

#include <algorithm>

#include "text/string_primitives.h"

namespace aol::toolkit {

std::string Normalised(std::string_view text) {
  std::string squeezed(text);
  squeezed.erase(std::remove(squeezed.begin(), squeezed.end(), ' '), squeezed.end());
  return text::LowerCase(squeezed);
}

}  // namespace aol::toolkit
