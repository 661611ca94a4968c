/* brixkit.dll: every routine of the Brix Idler toolkit, for programs in any
 * language that can call a C function in a DLL (C, C++, Python's ctypes,
 * AutoHotkey's DllCall, Visual Basic's Declare, C#'s DllImport, ...).
 *
 * One call is written as a line of `brixkit --batch`: the routine's name,
 * then its arguments in the routine's order, split as a shell splits words
 * ('...', "...", $'a\r\nb', backslashes), with `--wait SECONDS` in front to
 * set every bound on waiting for the client for that call. The answer is the
 * JSON object `brixkit --batch` prints for that line, without its "line"
 * member and without a newline: {"routine":...,"arguments":{...},"result":...}
 * with "entries" for a routine that fills a list and "client" for one that
 * needs the client, or {"error":"..."} for a call that could not run (a
 * blank or unreadable line, an unknown routine, a malformed argument, a call
 * made while another runs on the same thread). BrixRoutines lists the
 * routines with their arguments.
 *
 *   wchar_t answer[512];
 *   int length = BrixCallW(L"GetScreenName", answer, 512);
 *   if (length >= 512) { ... the answer was cut: BrixLastAnswerW gives it whole ... }
 *
 * The buffer contract, the same for every function here: the return value is
 * the answer's whole length in the buffer's units (bytes for the Utf8
 * functions, UTF-16 code units for the W ones), the closing NUL not counted.
 * At most answerSize units are written, the NUL included, so the answer is
 * whole when the return value is less than answerSize; otherwise the buffer
 * holds as much of it as fits, cut between characters and NUL-terminated.
 * answer may be NULL with answerSize 0 to learn the length. A routine is never
 * run again to fetch an answer that did not fit: BrixLastAnswerW/Utf8 give
 * this thread's last answer of BrixCallW/Utf8 again, so a mail is never sent
 * twice because a buffer was small.
 *
 * Threads: calls from several threads are safe and run one at a time (a call
 * waits for another thread's call to end); each thread has its own last
 * answer. A call made on a thread where a call is already running (from a
 * window procedure run while that call waits) gets an "error" answer at once
 * instead of running inside the other.
 *
 * Waiting: while a routine waits for the client it processes the calling
 * thread's messages, as the toolkit's waits do, so the caller's windows stay
 * alive; each wait has its bound (BrixRoutines tells which a routine has; a
 * call's --wait sets them), and a client that stops answering costs one
 * bound, not one per message.
 *
 * The DLL keeps no window between calls, needs no registration and no
 * initialisation, and works on Windows XP and later. Use the DLL of your
 * program's bitness: a 32-bit program (32-bit Python, Visual Basic 6, a
 * 32-bit AutoHotkey) needs the 32-bit brixkit.dll, a 64-bit one the 64-bit
 * DLL, whatever Windows it runs on; the wrong one fails to load with
 * "%1 is not a valid Win32 application" (error 193).
 *
 * On 32-bit Windows the functions are __stdcall and exported under these
 * plain names; on 64-bit Windows there is one calling convention. */
#ifndef BRIX_BRIXKIT_H
#define BRIX_BRIXKIT_H

#include <stddef.h> /* wchar_t */

#if defined(_WIN32) && !defined(_WIN64)
#define BRIXKIT_CALL __stdcall
#else
#define BRIXKIT_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Runs one call, written as a --batch line, against the running client, and
 * gives its JSON answer. line may be NULL (an "error" answer). */
int BRIXKIT_CALL BrixCallW(const wchar_t* line, wchar_t* answer, int answerSize);
int BRIXKIT_CALL BrixCallUtf8(const char* line, char* answer, int answerSize);

/* This thread's last answer of BrixCallW or BrixCallUtf8, again, without
 * running anything; "" before the thread's first call. */
int BRIXKIT_CALL BrixLastAnswerW(wchar_t* answer, int answerSize);
int BRIXKIT_CALL BrixLastAnswerUtf8(char* answer, int answerSize);

/* Every routine, as a JSON array of objects: "name", "area", "summary",
 * "details", "arguments" (each a "name", a "type" of String, Long, Boolean,
 * Keys or Handle, and "about"), "result" (String, Long, Boolean, window, or
 * null for none), "entries" (whether it fills a list, given back in the
 * answer's "entries") and "needsClient". */
int BRIXKIT_CALL BrixRoutinesW(wchar_t* answer, int answerSize);
int BRIXKIT_CALL BrixRoutinesUtf8(char* answer, int answerSize);

/* The DLL's version, as "1.2.3". */
int BRIXKIT_CALL BrixVersionW(wchar_t* answer, int answerSize);
int BRIXKIT_CALL BrixVersionUtf8(char* answer, int answerSize);

#ifdef __cplusplus
}
#endif

#endif /* BRIX_BRIXKIT_H */
