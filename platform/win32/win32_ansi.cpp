// Text in the ANSI code page, converted by Windows itself: what an ANSI
// window (the client's, and the substitute's) gets for a text, with Windows'
// best-fit look-alikes and "?" where it has none.
#include <string>
#include <vector>

#include "platform/win32/win32_platform.h"
#include "platform/win32/win32_util.h"

#include "platform/win32/windows_api.h"

namespace platform {
namespace win32 {

std::string ToAnsiCodePage(std::string_view utf8) {
  const std::wstring wide = Wide(utf8);
  if (wide.empty()) return {};
  const int length = static_cast<int>(wide.size());
  const int size = ::WideCharToMultiByte(CP_ACP, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string bytes(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_ACP, 0, wide.data(), length, bytes.data(), size, nullptr, nullptr);
  return bytes;
}

std::string FromAnsiCodePage(std::string_view bytes) {
  if (bytes.empty()) return {};
  const int length = static_cast<int>(bytes.size());
  const int size = ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, nullptr, 0);
  if (size <= 0) return {};
  std::vector<wchar_t> wide(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, wide.data(), size);
  return Narrow(std::wstring_view(wide.data(), wide.size()));
}

}  // namespace win32

std::string Win32Platform::AnsiText(std::string_view utf8) { return win32::ToAnsiCodePage(utf8); }

}  // namespace platform
