// The standard streams of a console program (brixkit). On Windows each one
// is either a console window or a file or pipe. A console takes and gives
// wide characters, so every character shows whatever its code page; a file
// or pipe carries the program's UTF-8 bytes, as scripts expect.
#pragma once

#include <cstddef>
#include <streambuf>
#include <string>
#include <string_view>

namespace platform {

enum class StdStream { kInput, kOutput, kError };

class Console {
 public:
  virtual ~Console() = default;
  // Whether the stream is a console window (GetConsoleMode succeeds on it).
  virtual bool IsConsole(StdStream stream) = 0;
  // WriteConsoleW: the characters as they are. False when nothing was taken.
  virtual bool WriteWide(StdStream stream, std::u16string_view text) = 0;
  // WriteFile: the bytes as they are.
  virtual bool WriteBytes(StdStream stream, std::string_view bytes) = 0;
  // ReadConsoleW on standard input: what the user typed, at most a line
  // with its CR LF and at most `capacity` UTF-16 units; 0 at the end, on a
  // failure, or when Ctrl-C ended the read.
  virtual std::size_t ReadWide(char16_t* buffer, std::size_t capacity) = 0;
  // ReadFile on standard input: at most `capacity` bytes; 0 at the end.
  virtual std::size_t ReadBytes(char* buffer, std::size_t capacity) = 0;
};

// UTF-8 written to a standard stream: as wide characters to a console, as
// the bytes themselves otherwise, with every line ending in CR LF (a LF
// alone gets its CR), as Windows programs reading a file or pipe expect. A
// character cut between two writes is held back until its rest comes, so a
// console never gets half of one.
class ConsoleWriter : public std::streambuf {
 public:
  ConsoleWriter(Console& console, StdStream stream);
  ~ConsoleWriter() override;
  ConsoleWriter(const ConsoleWriter&) = delete;
  ConsoleWriter& operator=(const ConsoleWriter&) = delete;

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  void Send(bool all);
  Console& console_;
  StdStream stream_;
  bool wide_;
  bool after_cr_ = false;  // the last byte sent to a file or pipe was a CR
  std::string pending_;
};

// Standard input as UTF-8: what a user types into a console, converted from
// its wide characters; the bytes of a file or pipe as they are.
class ConsoleReader : public std::streambuf {
 public:
  explicit ConsoleReader(Console& console);
  ConsoleReader(const ConsoleReader&) = delete;
  ConsoleReader& operator=(const ConsoleReader&) = delete;

 protected:
  int_type underflow() override;

 private:
  Console& console_;
  bool wide_;
  std::u16string held_;  // a lead surrogate whose partner has not come yet
  std::string buffer_;
};

}  // namespace platform
