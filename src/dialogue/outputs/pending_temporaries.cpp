#include "dialogue/outputs/pending_temporaries.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace talvo {

namespace {

// A fixed table, so that the handler walks memory that is never allocated
// or freed. Each entry's state says who may touch its names: the writer
// while filling, the handler once it has claimed a noted entry. The file's
// name is written before the private folder's descriptor, which tells the
// handler that the name is there.
enum pending_state : int { kEntryFree, kEntryFilling, kEntryNoted, kEntryRemoving };

struct pending_entry {
  std::atomic<int> state{kEntryFree};
  std::atomic<int> parent{-1};
  std::atomic<int> folder{-1};
  char folder_name[NAME_MAX + 1];
  char file_name[NAME_MAX + 1];
};

static_assert(std::atomic<int>::is_always_lock_free);

constexpr int kPendingEntries = 64;
pending_entry g_pending[kPendingEntries];

// The process that installed the handlers: a child between fork and exec
// shares the table but not the files' ownership.
std::atomic<pid_t> g_pending_owner{0};

// Every signal whose default action ends the run and that can be caught:
// asked to stop (SIGINT, SIGTERM, SIGHUP, SIGQUIT), the console's or an
// output's reader gone (SIGPIPE), a limit reached (SIGXCPU, SIGXFSZ), a
// timer or a user's signal nobody handles, and a fault or an abort.
constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGTERM,  SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2,
                                  SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF,  SIGPOLL, SIGPWR,  SIGSYS,  SIGABRT,
                                  SIGILL,  SIGFPE,  SIGSEGV,   SIGBUS};

// Only async-signal-safe calls. The signal is not blocked in here and its
// default action is back in place (SA_NODEFER, SA_RESETHAND), so raising it
// again ends the run with the signal's own status (a fault's core dump
// included); the others are blocked until the files are gone.
void on_ending_signal(int signal_number) {
  if (::getpid() == g_pending_owner.load()) {
    for (pending_entry& entry : g_pending) {
      int noted = kEntryNoted;
      if (!entry.state.compare_exchange_strong(noted, kEntryRemoving)) continue;
      const int folder = entry.folder.load();
      if (folder >= 0) ::unlinkat(folder, entry.file_name, 0);
      ::unlinkat(entry.parent.load(), entry.folder_name, AT_REMOVEDIR);
    }
  }
  ::raise(signal_number);
  // A signal that does not end the process (the first process of a process
  // namespace ignores its default action) ends it here all the same.
  ::_exit(128 + signal_number);
}

}  // namespace

int note_temporary(int parent, const char* folder_name) {
  const std::size_t length = std::strlen(folder_name);
  if (length > NAME_MAX) return -1;
  for (int i = 0; i < kPendingEntries; ++i) {
    int free = kEntryFree;
    if (!g_pending[i].state.compare_exchange_strong(free, kEntryFilling)) continue;
    std::memcpy(g_pending[i].folder_name, folder_name, length + 1);
    g_pending[i].parent.store(parent);
    g_pending[i].folder.store(-1);
    g_pending[i].state.store(kEntryNoted);
    return i;
  }
  return -1;
}

void note_temporary_file(int entry, int folder, const char* file_name) {
  if (entry < 0 || entry >= kPendingEntries) return;
  const std::size_t length = std::strlen(file_name);
  if (length > NAME_MAX) return;
  std::memcpy(g_pending[entry].file_name, file_name, length + 1);
  g_pending[entry].folder.store(folder);
}

void forget_temporary(int entry) {
  if (entry < 0 || entry >= kPendingEntries) return;
  // An entry that the handler has claimed stays with it.
  int noted = kEntryNoted;
  g_pending[entry].state.compare_exchange_strong(noted, kEntryFree);
}

void remove_temporaries_on_signals() {
  g_pending_owner.store(::getpid());
  for (int signal_number : kEndingSignals) {
    // A signal the run was started to ignore stays ignored, and one that
    // has a handler already (a sanitizer's, a profiler's) keeps it.
    struct sigaction present {};
    if (::sigaction(signal_number, nullptr, &present) != 0 || (present.sa_flags & SA_SIGINFO) != 0 ||
        present.sa_handler != SIG_DFL)
      continue;
    struct sigaction action {};
    action.sa_handler = on_ending_signal;
    action.sa_flags = SA_NODEFER | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int other : kEndingSignals)
      if (other != signal_number) sigaddset(&action.sa_mask, other);
    ::sigaction(signal_number, &action, nullptr);
  }
}

}  // namespace talvo
