/*
 * Writes a text record when a fault signal arrives and then lets that signal end the process.
 * Install stores the file name, loads the unwinder, gives the calling thread a signal stack and
 * registers OnFault, in that order, so all of it is ready before the first fault. OnFault works
 * from static data and stack buffers, runs the optional callback last and raises the signal again
 * under its default action.
 */
#include "engine/platform/CrashHandler.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace Orvik::Platform {

namespace {
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t kStackSize = 64 * 1024;
char gFileName[256] = "VerdaliaDump.dmp";
std::atomic<void (*)(int)> gAfterRecord{nullptr};

// Signal-safe text: nothing here allocates or locks.
void Put(int fd, const char* text) {
  std::size_t left = std::strlen(text);
  while (left > 0) {
    // write may take part of the text, so the loop goes on from where it stopped and gives up on
    // an error.
    const ssize_t done = write(fd, text, left);
    if (done <= 0) return;
    text += done;
    left -= static_cast<std::size_t>(done);
  }
}

// Digits come out lowest first and are turned round while copying: 255 in base 16 yields f, f and
// prints 0xff. The do loop lets zero print one digit.
void PutNumber(int fd, uintptr_t value, int base) {
  char digits[32];
  int n = 0;
  do {
    const unsigned d = static_cast<unsigned>(value % static_cast<uintptr_t>(base));
    digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
    value /= static_cast<uintptr_t>(base);
  } while (value && n < 31);
  char text[36];
  int k = 0;
  if (base == 16) {
    text[k++] = '0';
    text[k++] = 'x';
  }
  while (n > 0) text[k++] = digits[--n];
  text[k] = 0;
  Put(fd, text);
}

// The faults that name their address: bad memory access, integer division
// by zero, and a stack overflow (a bad access too).
bool NamesAddress(int signal, int code) {
  return signal == SIGSEGV || signal == SIGBUS || (signal == SIGFPE && code == FPE_INTDIV);
}

void OnFault(int signal, siginfo_t* info, void*) {
  const int fd = open(gFileName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    Put(STDOUT_FILENO, "CreateFile failed. Error: ");
    PutNumber(STDOUT_FILENO, static_cast<uintptr_t>(errno), 10);
    Put(STDOUT_FILENO, " \n");
  } else {
    Put(fd, "Signal: ");
    PutNumber(fd, static_cast<uintptr_t>(signal), 10);
    Put(fd, "\nCode: ");
    PutNumber(fd, static_cast<uintptr_t>(info ? info->si_code : 0), 10);
    Put(fd, "\nAddress: ");
    PutNumber(fd, reinterpret_cast<uintptr_t>(info ? info->si_addr : nullptr), 16);
    Put(fd, "\nBacktrace:\n");
    void* frames[64];
    const int count = backtrace(frames, 64);
    backtrace_symbols_fd(frames, count, fd);
    close(fd);
    Put(STDOUT_FILENO, "VoskDump created.\n");
  }
  if (info && NamesAddress(signal, info->si_code)) {
    Put(STDOUT_FILENO, "ExceptionAddress: ");
    PutNumber(STDOUT_FILENO, reinterpret_cast<uintptr_t>(info->si_addr), 16);
    Put(STDOUT_FILENO, "\n");
  } else {
    Put(STDOUT_FILENO, "Opppsss!!!\n");
  }
  if (void (*const after)(int) = gAfterRecord.load()) after(signal);
  // The default action ends the process with the signal.
  struct sigaction fallback = {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  // The signal is blocked while its handler runs; let it through now.
  sigset_t pending;
  sigemptyset(&pending);
  sigaddset(&pending, signal);
  sigprocmask(SIG_UNBLOCK, &pending, nullptr);
  raise(signal);
  // Reached if raise returns; it gives the status a shell reports for a death by signal, 139 for
  // signal 11.
  _exit(128 + signal);
}
}  // namespace

void CrashHandler::Install(const std::string& fileName) {
  // Copied into a static array, cut to 255 characters, so the handler has no string object to
  // touch.
  std::strncpy(gFileName, fileName.c_str(), sizeof(gFileName) - 1);
  gFileName[sizeof(gFileName) - 1] = 0;
  // backtrace loads its unwinder on first use; not inside the handler.
  void* warm[1];
  backtrace(warm, 1);
  AddThreadStack();
  struct sigaction action = {};
  action.sa_sigaction = OnFault;
  sigemptyset(&action.sa_mask);
  // SA_RESETHAND puts the default action back on entry, so the same fault inside the handler ends
  // the process instead of recursing.
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
  for (int signal : kSignals) sigaction(signal, &action, nullptr);
}

void CrashHandler::SetAfterRecord(void (*after)(int signal)) { gAfterRecord.store(after); }

namespace {
// A thread's signal stack, switched off and freed when the thread ends.
struct ThreadStack {
  void* memory = nullptr;
  ~ThreadStack() {
    if (!memory) return;
    stack_t off = {};
    off.ss_flags = SS_DISABLE;
    sigaltstack(&off, nullptr);
    std::free(memory);
  }
};
thread_local ThreadStack tThreadStack;
}  // namespace

void CrashHandler::AddThreadStack() {
  stack_t current = {};
  // A thread that already has a signal stack keeps it, which makes repeated calls harmless.
  if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) return;
  stack_t stack = {};
  stack.ss_sp = std::malloc(kStackSize);
  if (!stack.ss_sp) return;
  stack.ss_size = kStackSize;
  stack.ss_flags = 0;
  if (sigaltstack(&stack, nullptr) != 0) {
    std::free(stack.ss_sp);
    return;
  }
  // Ownership passes to the thread's holder once the stack is in use; the failure paths above have
  // freed it or had none.
  tThreadStack.memory = stack.ss_sp;
}

}  // namespace Orvik::Platform
