// The calling program's threads, as brixkit.dll needs to know them: which
// thread calls, and whether a thread still runs.
#pragma once

#include <cstdint>

namespace platform::win32 {

std::uint32_t CurrentThread();
// False once the thread has surely ended (no thread has that id); true
// while it runs, and when Windows will not say.
bool ThreadRunning(std::uint32_t thread);

}  // namespace platform::win32
