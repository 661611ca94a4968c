#include "platform/console.h"

#include "platform/codec.h"

namespace platform {

namespace {

// How many bytes at the end of `text` start a UTF-8 sequence that is not
// complete yet (0 when the text ends on a whole character).
std::size_t CutTail(std::string_view text) {
  for (std::size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    const auto byte = static_cast<unsigned char>(text[text.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return length > back ? back : 0;
  }
  return 0;
}

}  // namespace

ConsoleWriter::ConsoleWriter(Console& console, StdStream stream)
    : console_(console), stream_(stream), wide_(console.IsConsole(stream)) {}

ConsoleWriter::~ConsoleWriter() { Send(true); }

ConsoleWriter::int_type ConsoleWriter::overflow(int_type c) {
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    pending_ += traits_type::to_char_type(c);
  }
  return traits_type::not_eof(c);
}

std::streamsize ConsoleWriter::xsputn(const char* s, std::streamsize n) {
  pending_.append(s, static_cast<std::size_t>(n));
  return n;
}

int ConsoleWriter::sync() {
  Send(false);
  return 0;
}

void ConsoleWriter::Send(bool all) {
  if (!wide_) {
    std::string bytes;
    bytes.reserve(pending_.size() + pending_.size() / 16);
    for (const char c : pending_) {
      if (c == '\n' && !after_cr_) bytes += '\r';
      bytes += c;
      after_cr_ = c == '\r';
    }
    if (!bytes.empty()) console_.WriteBytes(stream_, bytes);
    pending_.clear();
    return;
  }
  const std::size_t keep = all ? 0 : CutTail(pending_);
  const std::string_view whole(pending_.data(), pending_.size() - keep);
  if (!whole.empty()) console_.WriteWide(stream_, Utf8ToUtf16(whole));
  pending_.erase(0, whole.size());
}

ConsoleReader::ConsoleReader(Console& console)
    : console_(console), wide_(console.IsConsole(StdStream::kInput)) {}

ConsoleReader::int_type ConsoleReader::underflow() {
  constexpr std::size_t kPiece = 4096;
  buffer_.clear();
  while (buffer_.empty()) {
    if (!wide_) {
      buffer_.resize(kPiece);
      buffer_.resize(console_.ReadBytes(buffer_.data(), kPiece));
      if (buffer_.empty()) return traits_type::eof();
      break;
    }
    char16_t piece[kPiece];
    const std::size_t got = console_.ReadWide(piece, kPiece);
    if (got == 0) {
      held_.clear();
      return traits_type::eof();
    }
    held_.append(piece, got);
    // A character beyond U+FFFF may come in two reads: keep its first half.
    std::size_t whole = held_.size();
    if (whole > 0 && held_[whole - 1] >= 0xD800 && held_[whole - 1] <= 0xDBFF) --whole;
    buffer_ = Utf16ToUtf8(std::u16string_view(held_.data(), whole));
    held_.erase(0, whole);
  }
  setg(buffer_.data(), buffer_.data(), buffer_.data() + buffer_.size());
  return traits_type::to_int_type(buffer_[0]);
}

}  // namespace platform
