// Text as scripts exchange it with brixkit: JSON strings, the words of a
// batch line, and a check for UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// The length of the UTF-8 sequence at `k`, or 0 when it is not well formed:
// too few continuation bytes, an overlong form, a surrogate, or past U+10FFFF.
std::size_t Utf8Sequence(std::string_view text, std::size_t k);

// `text` as a JSON string, quotes included. Control characters, quotes and
// backslashes are escaped; a byte that is not part of valid UTF-8 becomes
// U+FFFD, so the output is always valid JSON.
std::string JsonString(std::string_view text);

// Splits one line of a batch into words as a POSIX shell does: blanks
// between words, '...' and "..." quoting, backslash escapes, $'...' with C
// escapes, and # starting a comment at the start of a word. No expansion.
// Gives the problem in `problem` (and no words) for an unclosed quote or a
// line that ends in a backslash.
std::vector<std::string> SplitWords(const std::string& line, std::string& problem);

}  // namespace cli
