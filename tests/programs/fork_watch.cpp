// What the built player runs when it forks: preloaded (LD_PRELOAD), this counts the threads
// the process has started (pthread_create) and writes, at each fork(), a line to the file
// FORK_WATCH_FILE names: the threads running then and the threads started so far.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>

namespace {

std::atomic<int> g_nStarted{0};

// The process's threads, the caller's among them.
int ThreadsRunning() {
  DIR* tasks = opendir("/proc/self/task");
  if (tasks == nullptr) return -1;
  int count = 0;
  while (const dirent* entry = readdir(tasks))
    if (entry->d_name[0] != '.') ++count;
  closedir(tasks);
  return count;
}

template <typename Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*), void* arg) {
  using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
  static const Create next = Next<Create>("pthread_create");
  ++g_nStarted;
  return next(thread, attr, start, arg);
}

extern "C" pid_t fork() {
  using Fork = pid_t (*)();
  static const Fork next = Next<Fork>("fork");
  if (const char* path = std::getenv("FORK_WATCH_FILE")) {
    const std::string line = std::to_string(ThreadsRunning()) + " " + std::to_string(g_nStarted.load()) + "\n";
    const int file = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (file >= 0) {
      // A line that could not be written reads as a fork not seen, which the test reports.
      [[maybe_unused]] const ssize_t written = write(file, line.data(), line.size());
      close(file);
    }
  }
  return next();
}
