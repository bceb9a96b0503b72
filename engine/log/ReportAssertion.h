#pragma once
// The assertion report: how every broken invariant is announced. It writes
// "Assert.txt" into the current folder, logs one line and asks whether to go
// on. Cancel ends the program as a quit does, saving, and the process then
// exits with -1 (at once when there is nothing to save yet); OK returns.
// Either way the check site continues, so every path after a failed check
// must stay safe. Each report
// (its text and place) is shown once a run: a repeat answers OK at once and
// is only counted, the count logged at 2, 4, 8, ... times. Once a thousand
// texts have been shown, a new text from a place already shown counts as a
// repeat of it, so that texts built from damaged data cannot flood either.
#include <functional>
#include <string>
#include <string_view>

namespace Orvik {

constexpr int kAssertOk = 1;
constexpr int kAssertCancel = 2;

// The four-section text of a report.
std::string FormatAssertion(std::string_view module, const char* file,
                            std::string_view description, int line);

int ReportAssertion(std::string_view module, const char* file,
                    std::string_view description, int line);

// How a report reaches the user: the question box and the debugger break.
// The application installs the platform's at start-up (a run begins: the
// reports shown so far are forgotten); without them a report answers OK and
// nothing stops.
// The application also installs how Cancel ends it: a close that ends the
// game as a quit does, true once it is under way; without one, or when it
// cannot (no window yet, so nothing to save), the process ends at once.
using AssertionPrompt = int (*)(const std::string& caption, const std::string& text);
using DebugBreakHook = void (*)();
using CancelHook = bool (*)();
void SetAssertionPrompt(AssertionPrompt prompt, DebugBreakHook breakHook, CancelHook cancelHook = nullptr);

// A report was answered Cancel this run: the program is ending, asks
// nothing more, and exits with -1.
bool AssertionCancelled();

// Replaces the question to the user (the OK/Cancel box); tests record
// reports through it. The handler gets the report text and returns
// kAssertOk or kAssertCancel. An empty handler restores the box. Either way
// the reports shown so far are forgotten: the next of each is shown again.
using AssertionHandler = std::function<int(const std::string& text)>;
void SetAssertionHandler(AssertionHandler handler);

// The check-site convention: report a failed condition and, when the user
// chose OK and a debugger is attached, stop there. Returns the condition.
// Takes views so that a check that holds builds no string.
bool Verify(bool condition, std::string_view module, const char* file,
            std::string_view description, int line);

// Stops in an attached debugger; does nothing otherwise.
void BreakIfDebugged();

}  // namespace Orvik
