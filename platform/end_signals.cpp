#include "platform/end_signals.h"

#include <SDL.h>
#include <signal.h>

#include <atomic>

namespace {

// Written by the handler: lock-free atomics are safe to store to from a signal handler.
std::atomic<bool> g_bArrived{false};
std::atomic<bool> g_bUntaken{false};
static_assert(std::atomic<bool>::is_always_lock_free);

constexpr int kEndSignals[] = {SIGHUP, SIGINT, SIGTERM};

void OnEndSignal(int) {
  g_bArrived.store(true);
  g_bUntaken.store(true);
}

}  // namespace

void CatchEndSignals() {
  // SDL would put its own handler for SIGINT and SIGTERM in place of a default one; it
  // must neither replace ours nor take them back to the default when it shuts down.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  sigset_t caught;
  sigemptyset(&caught);
  for (const int signal : kEndSignals) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) != 0) continue;
    // nohup, or a shell that starts a job in the background, asked for it to be ignored.
    if (current.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    // Calls that a signal interrupts go on, as they would had nothing arrived.
    action.sa_flags = SA_RESTART;
    if (sigaction(signal, &action, nullptr) == 0) sigaddset(&caught, signal);
  }
  // One sent before the program could catch it waits, blocked, and arrives here.
  pthread_sigmask(SIG_UNBLOCK, &caught, nullptr);
}

bool EndSignalArrived() { return g_bArrived.load(); }

bool TakeEndSignal() { return g_bUntaken.exchange(false); }

void ForgetEndSignals() {
  g_bArrived.store(false);
  g_bUntaken.store(false);
}
