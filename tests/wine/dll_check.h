// What the checks of brixkit.dll share: where the build put the DLL, and
// its call by its plain export name.
#pragma once

#include <string>

#include "brix/brixkit.h"
#include "windows_check.h"

namespace dll_check {

// The build's library/brixkit.dll, three folders above the check program
// (build/windows/tests/wine/NAME.exe).
inline std::wstring DllPath() {
  wchar_t path[MAX_PATH];
  const DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring own(path, n);
  own.resize(own.find_last_of(L'\\'));
  own.resize(own.find_last_of(L'\\'));
  own.resize(own.find_last_of(L'\\'));
  return own + L"\\library\\brixkit.dll";
}

using CallUtf8 = int(BRIXKIT_CALL*)(const char*, char*, int);

inline CallUtf8 Lookup(HMODULE dll) {
  // Through void (*)(): GetProcAddress's type says nothing of the function's.
  return reinterpret_cast<CallUtf8>(
      reinterpret_cast<void (*)()>(::GetProcAddress(dll, "BrixCallUtf8")));
}

}  // namespace dll_check
