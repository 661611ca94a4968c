// Standard streams in memory, for tests: each stream is a console or a
// pipe, as a test says. A console keeps the wide characters written to it,
// each call apart, and hands out what the user typed a line per read as
// ReadConsoleW does; a pipe keeps and hands out bytes.
#pragma once

#include <string>
#include <vector>

#include "platform/console.h"

namespace platform::sim {

class SimConsole : public Console {
 public:
  // Which streams are consoles; the others are pipes.
  SimConsole(bool input, bool output, bool error);

  bool IsConsole(StdStream stream) override;
  bool WriteWide(StdStream stream, std::u16string_view text) override;
  bool WriteBytes(StdStream stream, std::string_view bytes) override;
  std::size_t ReadWide(char16_t* buffer, std::size_t capacity) override;
  std::size_t ReadBytes(char* buffer, std::size_t capacity) override;

  // A stream that is not there, as a windowed program started from
  // Explorer has none: every write to it fails.
  void Remove(StdStream stream) { missing_[Index(stream)] = true; }

  // What the user types (a console) or what the pipe holds.
  void Type(std::u16string text) { typed_ += text; }
  void Pipe(std::string bytes) { piped_ += bytes; }

  // Each write as it was made: wide calls to a console, byte calls to a pipe.
  const std::vector<std::u16string>& WideWrites(StdStream stream) const;
  const std::vector<std::string>& ByteWrites(StdStream stream) const;
  // A wide call made to a pipe or a byte call to a console: neither shows
  // right on Windows, so the writer must not make one.
  int misdirected = 0;
  // The most UTF-16 units one read hands out, as a small buffer would take.
  std::size_t longest_read = static_cast<std::size_t>(-1);

 private:
  static int Index(StdStream stream) { return static_cast<int>(stream); }
  bool console_[3];
  bool missing_[3] = {false, false, false};
  std::vector<std::u16string> wide_[3];
  std::vector<std::string> bytes_[3];
  std::u16string typed_;
  std::string piped_;
};

}  // namespace platform::sim
