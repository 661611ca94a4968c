// The parts of a call through brixkit.dll, each timed on its own inside the
// benchmark's process, so the DLL's own cost per call can be told from the
// routine's: the routine alone, and each thing the DLL adds around it. Kept
// apart from dll_bench.cpp, which is a host and includes <windows.h>.
#pragma once

#include <string>
#include <string_view>

namespace bench {

// Each runs its step `calls` times and gives the seconds per call.

// GetScreenName called directly over a Win32Platform; `name` is its answer.
double ScreenNameAlone(int calls, std::string& name);
// AddRoomToListBox (the user left out) into a list box of our own, emptied
// before each call; `members` is what the last call added.
double RoomAlone(int calls, int& members);
// A Win32Platform made, installed and gone, as the DLL does for each call.
double PlatformMadeAndGone(int calls);
// The lock that keeps the DLL's calls one at a time, taken and left.
double LockTakenAndLeft(int calls);
// What a call lending a list box adds: a platform of its own with a window
// class registered, a hidden window and a list box on it, all gone again.
double ListBoxLent(int calls);
// One look for the client's frame window, as the call line makes two.
double FrameFound(int calls);
// A call line answered as the DLL answers it, rebuilt from its parts: the
// lock, a platform of its own, brixkit's batch-line code. Beside the DLL's
// own figure it shows what the entry point adds; beside the routine alone,
// what the line adds. `answer` is the last answer's members.
double CallRebuilt(std::string_view line, int calls, std::string& answer);

}  // namespace bench
