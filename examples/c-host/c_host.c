/* Calls the toolkit through brixkit.dll the way Python's ctypes, AutoHotkey's
 * DllCall or Visual Basic's Declare do: the DLL loaded when the program runs,
 * each function looked up by its plain name and called through a pointer,
 * __stdcall on 32-bit Windows (BRIXKIT_CALL). */
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

#include "brix/brixkit.h"

typedef int(BRIXKIT_CALL* CallUtf8)(const char* line, char* answer, int answerSize);
typedef int(BRIXKIT_CALL* LastAnswerUtf8)(char* answer, int answerSize);

int main(void) {
  HMODULE kit;
  CallUtf8 call;
  LastAnswerUtf8 last_answer;
  char answer[256];
  char small[16];
  char* whole;
  int length;

  kit = LoadLibraryW(L"brixkit.dll");
  if (kit == NULL) {
    /* Error 193 here: a DLL of the other bitness. */
    printf("brixkit.dll did not load (error %lu)\n", (unsigned long)GetLastError());
    return 1;
  }
  call = (CallUtf8)(void*)GetProcAddress(kit, "BrixCallUtf8");
  last_answer = (LastAnswerUtf8)(void*)GetProcAddress(kit, "BrixLastAnswerUtf8");
  if (call == NULL || last_answer == NULL) {
    printf("brixkit.dll lacks its functions\n");
    return 1;
  }

  call("GetScreenName", answer, (int)sizeof answer);
  printf("%s\n", answer);

  /* The answer does not fit in 16 bytes: the length tells how much room it
   * needs, and BrixLastAnswerUtf8 gives it whole without sending again. */
  length = call("ChatSend 'Hello from C'", small, (int)sizeof small);
  if (length >= (int)sizeof small) {
    whole = (char*)malloc((size_t)length + 1);
    if (whole == NULL) return 1;
    last_answer(whole, length + 1);
    printf("%d bytes, cut to \"%s\", whole: %s\n", length, small, whole);
    free(whole);
  } else {
    printf("%s\n", small);
  }

  FreeLibrary(kit);
  return 0;
}
