#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/platform/CrashHandler.h"
#include "tests/support/ScopedCurrentDir.h"

namespace {

volatile int* gNowhere = nullptr;
volatile int gZero = 0;

// Deep enough to run off any thread stack; the frame keeps it from being a
// loop.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winfinite-recursion"
int Recurse(int depth) {
  volatile char frame[512];
  frame[depth % 512] = static_cast<char>(depth);
  return Recurse(depth + 1) + frame[(depth + 1) % 512];
}
#pragma GCC diagnostic pop

struct CrashCase {
  const char* name;
  void (*fault)();
  int signal;
  const char* message;  // the line printed after the record
  bool sanitizerOwns;   // the address sanitizer keeps this signal to itself
};

const CrashCase kCrashCases[] = {
    {"NullWrite", [] { *gNowhere = 1; }, SIGSEGV, "ExceptionAddress: 0x0", true},
    {"IntegerDivisionByZero", [] { gZero = 7 / gZero; }, SIGFPE, "ExceptionAddress: 0x", true},
    {"StackOverflow", [] { Recurse(0); }, SIGSEGV, "ExceptionAddress: 0x", false},
    {"Abort", [] { std::abort(); }, SIGABRT, "Opppsss!!!", false},
};

class CrashRecord : public ::testing::TestWithParam<CrashCase> {};

// A child with the handler installed faults; it must leave the record and
// the printed lines, and end by the signal (never a clean exit).
TEST_P(CrashRecord, WrittenAndTheProcessEnds) {
#ifdef __SANITIZE_ADDRESS__
  if (GetParam().sanitizerOwns) GTEST_SKIP() << "the sanitizer reports this fault itself";
#endif
  TestSupport::ScopedCurrentDir here;
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  const pid_t pid = fork();
  ASSERT_NE(pid, -1);
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    Orvik::Platform::CrashHandler::Install("VerdaliaDump.dmp");
    GetParam().fault();
    _exit(0);
  }
  close(out[1]);
  std::string printed;
  char buffer[256];
  for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;) printed.append(buffer, static_cast<std::size_t>(got));
  close(out[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), GetParam().signal);
  EXPECT_NE(printed.find("VoskDump created.\n"), std::string::npos) << printed;
  EXPECT_NE(printed.find(GetParam().message), std::string::npos) << printed;

  std::ifstream record(here.Dir().Path() / "VerdaliaDump.dmp");
  ASSERT_TRUE(record.good());
  std::stringstream text;
  text << record.rdbuf();
  EXPECT_NE(text.str().find("Signal: " + std::to_string(GetParam().signal)), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("Backtrace:"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(CrashHandler, CrashRecord, ::testing::ValuesIn(kCrashCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
