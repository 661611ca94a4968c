// What each thread keeps of its own in our code, for code that may run in a
// DLL: unlike a thread_local with a destructor, it does not keep the DLL
// loaded while the thread lives.
#pragma once

#include <string>
#include <vector>

namespace platform::win32 {

struct ThreadOwn {
  std::string text;                   // brixkit.dll's last answer
  std::vector<wchar_t> entry_buffer;  // list entries read (win32_platform.cpp)
};

// The calling thread's own (empty at first). It goes when the thread ends,
// or when the module is unloaded, whichever comes first.
ThreadOwn& ThisThreads();

}  // namespace platform::win32
