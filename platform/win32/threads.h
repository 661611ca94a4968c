// The calling program's threads, as brixkit.dll needs to know them: which
// thread calls, and whether a thread still runs.
#pragma once

#include <cstdint>

namespace platform::win32 {

std::uint32_t CurrentThread();
// False once the thread has ended (or when no thread has that id).
bool ThreadRunning(std::uint32_t thread);

}  // namespace platform::win32
