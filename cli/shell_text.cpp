#include "cli/shell_text.h"

#include <cstdio>
#include <utility>

namespace cli {

std::size_t Utf8Sequence(std::string_view text, std::size_t k) {
  const auto c = static_cast<unsigned char>(text[k]);
  if (c < 0x80) return 1;
  std::size_t length = 0;
  char32_t code = 0;
  char32_t least = 0;
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2, code = c & 0x1F, least = 0x80;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3, code = c & 0x0F, least = 0x800;
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4, code = c & 0x07, least = 0x10000;
  } else {
    return 0;
  }
  if (k + length > text.size()) return 0;
  for (std::size_t j = 1; j < length; ++j) {
    const auto next = static_cast<unsigned char>(text[k + j]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  std::size_t k = 0;
  while (k < text.size()) {
    const auto c = static_cast<unsigned char>(text[k]);
    if (c < 0x80) {
      switch (c) {
        case '"':
          out += "\\\"";
          break;
        case '\\':
          out += "\\\\";
          break;
        case '\b':
          out += "\\b";
          break;
        case '\f':
          out += "\\f";
          break;
        case '\n':
          out += "\\n";
          break;
        case '\r':
          out += "\\r";
          break;
        case '\t':
          out += "\\t";
          break;
        default:
          if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
          } else {
            out += static_cast<char>(c);
          }
      }
      ++k;
      continue;
    }
    const std::size_t length = Utf8Sequence(text, k);
    const bool valid = length != 0;
    if (valid) {
      out.append(text.substr(k, length));
      k += length;
    } else {
      out += "\\ufffd";
      ++k;
    }
  }
  return out + "\"";
}

std::vector<std::string> SplitWords(const std::string& line, std::string& problem) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;
  std::size_t k = 0;
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (k < line.size()) {
    const char c = line[k];
    if (blank(c)) {
      if (in_word) words.push_back(std::move(word));
      word.clear();
      in_word = false;
      ++k;
      continue;
    }
    if (c == '#' && !in_word) break;  // a comment, to the end of the line
    in_word = true;
    if (c == '\\') {
      if (k + 1 >= line.size()) {
        problem = "the line ends in a backslash (a call is one line)";
        return {};
      }
      word += line[k + 1];
      k += 2;
    } else if (c == '\'') {
      const std::size_t close = line.find('\'', k + 1);
      if (close == std::string::npos) {
        problem = "a ' quote is not closed";
        return {};
      }
      word.append(line, k + 1, close - k - 1);
      k = close + 1;
    } else if (c == '"') {
      ++k;
      for (;;) {
        if (k >= line.size()) {
          problem = "a \" quote is not closed";
          return {};
        }
        const char d = line[k];
        if (d == '"') break;
        // Inside double quotes a backslash escapes only these.
        if (d == '\\' && k + 1 < line.size() &&
            std::string_view("$`\"\\").find(line[k + 1]) != std::string_view::npos) {
          word += line[k + 1];
          k += 2;
        } else {
          word += d;
          ++k;
        }
      }
      ++k;
    } else if (c == '$' && k + 1 < line.size() && line[k + 1] == '\'') {
      // $'...': C escapes, as shells have them.
      k += 2;
      for (;;) {
        if (k >= line.size()) {
          problem = "a $' quote is not closed";
          return {};
        }
        const char d = line[k];
        if (d == '\'') break;
        if (d != '\\' || k + 1 >= line.size()) {
          word += d;
          ++k;
          continue;
        }
        const char e = line[k + 1];
        k += 2;
        static constexpr std::pair<char, char> kEscapes[] = {
            {'n', '\n'},  {'r', '\r'}, {'t', '\t'},   {'a', '\a'},   {'b', '\b'},
            {'f', '\f'},  {'v', '\v'}, {'e', '\x1b'}, {'E', '\x1b'}, {'\\', '\\'},
            {'\'', '\''}, {'"', '"'},  {'?', '?'},
        };
        bool known = false;
        for (const auto& [name, value] : kEscapes) {
          if (e == name) {
            word += value;
            known = true;
          }
        }
        if (known) continue;
        if (e == 'x') {
          std::size_t n = 0;
          unsigned value = 0;
          const auto digit = [](char h) -> int {
            if (h >= '0' && h <= '9') return h - '0';
            if (h >= 'a' && h <= 'f') return h - 'a' + 10;
            if (h >= 'A' && h <= 'F') return h - 'A' + 10;
            return -1;
          };
          while (n < 2 && k < line.size() && digit(line[k]) >= 0) {
            value = value * 16 + static_cast<unsigned>(digit(line[k]));
            ++k;
            ++n;
          }
          if (n == 0) {
            word += "\\x";
          } else {
            word += static_cast<char>(value);
          }
        } else if (e >= '0' && e <= '7') {
          unsigned value = static_cast<unsigned>(e - '0');
          for (std::size_t n = 1; n < 3 && k < line.size() && line[k] >= '0' && line[k] <= '7';
               ++n, ++k) {
            value = value * 8 + static_cast<unsigned>(line[k] - '0');
          }
          word += static_cast<char>(value & 0xFF);
        } else {
          word += '\\';
          word += e;
        }
      }
      ++k;
    } else {
      word += c;
      ++k;
    }
  }
  if (in_word) words.push_back(std::move(word));
  return words;
}

}  // namespace cli
