#include "tests/support/child_process.h"

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <initializer_list>

pid_t ForkTiedToParent() {
  const pid_t parent = getpid();
  const pid_t pid = fork();
  if (pid != 0) return pid;
  // The signal is kept across exec (the programs started are not set-user-ID). The parent
  // may have ended between the fork and the request: the child then has another parent.
  if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(126);
  // An ignored signal and the signal mask are kept across exec; a handler is not.
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  for (const int signal : {SIGHUP, SIGINT, SIGTERM})
    if (sigaction(signal, &byDefault, nullptr) != 0) _exit(126);
  sigset_t none;
  sigemptyset(&none);
  if (sigprocmask(SIG_SETMASK, &none, nullptr) != 0) _exit(126);
  return 0;
}
