#include "platform/sim/sim_console.h"

#include <algorithm>
#include <cstring>

namespace platform::sim {

SimConsole::SimConsole(bool input, bool output, bool error) : console_{input, output, error} {}

bool SimConsole::IsConsole(StdStream stream) { return console_[Index(stream)]; }

bool SimConsole::WriteWide(StdStream stream, std::u16string_view text) {
  if (missing_[Index(stream)]) return false;
  // WriteConsoleW fails on a handle that is no console.
  if (!console_[Index(stream)]) {
    ++misdirected;
    return false;
  }
  wide_[Index(stream)].emplace_back(text);
  return true;
}

bool SimConsole::WriteBytes(StdStream stream, std::string_view bytes) {
  if (missing_[Index(stream)]) return false;
  if (console_[Index(stream)]) ++misdirected;
  bytes_[Index(stream)].emplace_back(bytes);
  return true;
}

std::size_t SimConsole::ReadWide(char16_t* buffer, std::size_t capacity) {
  if (!console_[Index(StdStream::kInput)]) {
    ++misdirected;
    return 0;
  }
  // A console in line mode gives one line a read, its CR LF included.
  const std::size_t end = typed_.find(u'\n');
  const std::size_t line = end == std::u16string::npos ? typed_.size() : end + 1;
  const std::size_t n = std::min({line, capacity, longest_read});
  std::copy_n(typed_.begin(), n, buffer);
  typed_.erase(0, n);
  return n;
}

std::size_t SimConsole::ReadBytes(char* buffer, std::size_t capacity) {
  if (console_[Index(StdStream::kInput)]) ++misdirected;
  const std::size_t n = std::min(piped_.size(), capacity);
  std::memcpy(buffer, piped_.data(), n);
  piped_.erase(0, n);
  return n;
}

const std::vector<std::u16string>& SimConsole::WideWrites(StdStream stream) const {
  return wide_[Index(stream)];
}

const std::vector<std::string>& SimConsole::ByteWrites(StdStream stream) const {
  return bytes_[Index(stream)];
}

}  // namespace platform::sim
