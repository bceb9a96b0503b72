#pragma once
// The assertion report: how every broken invariant is announced. It writes
// "Assert.txt" into the current folder, logs one line and asks whether to go
// on. Cancel ends the process with -1 at once; OK returns and the check site
// continues, so every path after a failed check must stay safe.
#include <functional>
#include <string>

namespace Orvik {

constexpr int kAssertOk = 1;
constexpr int kAssertCancel = 2;

// The four-section text of a report.
std::string FormatAssertion(const std::string& module, const char* file,
                            const std::string& description, int line);

int ReportAssertion(const std::string& module, const char* file,
                    const std::string& description, int line);

// Replaces the question to the user (the OK/Cancel box); tests record
// reports through it. The handler gets the report text and returns
// kAssertOk or kAssertCancel. An empty handler restores the box.
using AssertionHandler = std::function<int(const std::string& text)>;
void SetAssertionHandler(AssertionHandler handler);

// The check-site convention: report a failed condition and, when the user
// chose OK and a debugger is attached, stop there. Returns the condition.
bool Verify(bool condition, const char* module, const char* file,
            const std::string& description, int line);

// Stops in an attached debugger; does nothing otherwise.
void BreakIfDebugged();

}  // namespace Orvik
