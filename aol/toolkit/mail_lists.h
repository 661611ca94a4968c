// Operations on the mailbox's list, for both forms of the mailbox: open an
// entry, delete one, copy every subject into a list box of the caller's
// window, and weed the list (duplicates, all mail from one sender, all mail
// not from one sender).
//
// The Tab routines do nothing when there is no tabbed mailbox; the plain
// ones then find an empty list. An index outside the list does nothing.
#pragma once

#include <string_view>

#include "platform/types.h"

namespace aol::toolkit {

// Select entry `index` (from 0) and press Enter: the client opens it in its
// own time.
void OpenMail(int index);
void OpenMailTab1(int index);
void OpenMailTab2(int index);
void OpenMailTab3(int index);

// Select entry `index` and press the mailbox's delete button.
void DeleteMail(int index);
void DeleteMailTab1(int index);

// Appends "N)   subject" to `list_box` (a list box of the caller's) for
// every entry, N counted from 1, after what the list box holds.
void ListMailSubjects(platform::Hwnd list_box);
void ListMailSubjectsTab1(platform::Hwnd list_box);
void ListMailSubjectsTab2(platform::Hwnd list_box);
void ListMailSubjectsTab3(platform::Hwnd list_box);

// Deletes every later entry with the same sender and subject as an earlier
// one (exact comparison). With `show_progress` the caption of
// `progress_window` (a window of the caller's) shows which pair is being
// compared; it is put back at the end. The weeding ends at the first entry
// with no sender, when the client does not remove an entry it was told to
// delete, and when mail comes or goes meanwhile (its indexes would no longer
// say which entry is which). Each entry is read once, and once more before
// it is deleted.
void DeleteDuplicateMail(platform::Hwnd progress_window, bool show_progress);
void DeleteDuplicateMailTab1(platform::Hwnd progress_window, bool show_progress);

// Tab page 1: deletes every entry whose sender is `name` ignoring letter
// case, or every entry whose sender is not (ending at the first entry with
// no sender).
void DeleteMailFromSender(std::string_view name);
void KeepMailFromSender(std::string_view name);

}  // namespace aol::toolkit
