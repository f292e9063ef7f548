// A stage load starts the load thread and serves its own queue until that thread has
// ended. Here threads are started and ended many times over, each ending at a different
// moment against the waiter's wait (before it starts waiting, while it registers, while it
// sleeps), and the waiter serves its queue as the loader's caller does. A wait that misses
// the end would block for ever: a watchdog notices that no wait has finished for a long
// while and wakes the waiter with a message of its own, which fails the test instead of
// hanging it.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "app/thread.h"
#include "platform/message_queue.h"
#include "platform/threads.h"
#include "tests/threads/thread_test_support.h"

namespace {

using thread_test::cThreadTest;
using thread_test::TestWindow;

using LoadWaitStress = cThreadTest;

// Enough to land the end on each step of the wait many times over; few enough to keep the
// run short under ThreadSanitizer as well.
constexpr int kLoadsPerCase = 100;
// The message the watchdog wakes a stuck waiter with.
constexpr UINT kRescue = WM_USER + 77;
constexpr UINT kFromLoader = WM_USER + 78;

// Wakes the waiter when no wait has finished for a long while; aborts the run if even
// that does not get it going again (the wait is then stuck past any message).
class cWatchdog {
 public:
  explicit cWatchdog(DWORD waiterId) : m_nWaiterId(waiterId), m_Thread([this] { Watch(); }) {}
  ~cWatchdog() {
    {
      std::lock_guard<std::mutex> lock(m_Lock);
      m_bDone = true;
    }
    m_Wake.notify_all();
    m_Thread.join();
  }
  void Progress() { m_nProgress.fetch_add(1, std::memory_order_relaxed); }

 private:
  void Watch() {
    // Far beyond what one start, wait and end takes, even under ThreadSanitizer.
    constexpr auto kStall = std::chrono::seconds(10);
    unsigned long long seen = m_nProgress.load();
    int stalls = 0;
    std::unique_lock<std::mutex> lock(m_Lock);
    while (!m_Wake.wait_for(lock, kStall, [this] { return m_bDone; })) {
      const unsigned long long now = m_nProgress.load();
      if (now != seen) {
        seen = now;
        stalls = 0;
        continue;
      }
      if (++stalls == 1) {
        PostThreadMessageA(m_nWaiterId, kRescue, 0, 0);
        continue;
      }
      std::fprintf(stderr, "load wait stress: the waiter is stuck and no message wakes it\n");
      std::abort();
    }
  }

  const DWORD m_nWaiterId;
  std::atomic<unsigned long long> m_nProgress{0};
  std::mutex m_Lock;
  std::condition_variable m_Wake;
  bool m_bDone = false;
  std::thread m_Thread;
};

struct cLoadRun {
  DWORD WaiterId = 0;
  int Index = 0;
};

// Ends at once: mostly before its starter has begun to wait.
unsigned EndAtOnce(void*) { return 1; }

// Ends after a spin of a length that changes from load to load, so that the end falls on
// every step of the starter's wait in turn.
unsigned EndAfterSpin(void* arg) {
  const auto* run = static_cast<const cLoadRun*>(arg);
  volatile unsigned sink = 0;
  for (int i = 0; i < (run->Index % 32) * 40; ++i) sink = sink + static_cast<unsigned>(i);
  return 1;
}

// Posts to its starter just before it ends: the starter wakes for the message and must
// still see the end that follows.
unsigned PostThenEnd(void* arg) {
  const auto* run = static_cast<const cLoadRun*>(arg);
  PostThreadMessageA(run->WaiterId, kFromLoader, 0, 0);
  return 1;
}

// Asks the main window something, as a loader's message box does, and ends once answered.
unsigned SendThenEnd(void*) {
  SendMessageA(TestWindow(), kFromLoader, 1, 0);
  return 1;
}

// Runs until it takes its quit message, as a frame loop does.
unsigned RunUntilQuit(void*) {
  MSG msg{};
  while (GetMessageA(&msg, nullptr, 0, 0)) {
  }
  return 0;
}

// Serves the queue until `wait` reports the end, as a stage load's caller does. False when
// the watchdog had to wake the wait.
template <typename Wait>
bool ServeUntilEnd(Wait wait) {
  for (;;) {
    if (wait() == WAIT_OBJECT_0) return true;
    MSG msg{};
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == kRescue) return false;
      DispatchMessageA(&msg);
    }
  }
}

const struct {
  const char* name;
  THREADROUTINE routine;
} kLoaders[] = {
    {"ends at once", EndAtOnce},
    {"ends after a spin", EndAfterSpin},
    {"posts to its starter, then ends", PostThenEnd},
    {"sends to the window, then ends", SendThenEnd},
};

}  // namespace

// As a stage load runs it: the thread object started, waited for with the queue served,
// then ended.
TEST_F(LoadWaitStress, EveryEndOfALoadThreadEndsItsStartersWait) {
  cWatchdog watchdog(GetCurrentThreadId());
  for (const auto& loader : kLoaders) {
    SCOPED_TRACE(loader.name);
    cThread load;
    cLoadRun run{GetCurrentThreadId(), 0};
    for (run.Index = 0; run.Index < kLoadsPerCase; ++run.Index) {
      ASSERT_TRUE(load.Start(loader.routine, &run));
      ASSERT_TRUE(ServeUntilEnd([&] { return load.WaitForEndOrMessage(INFINITE); }))
          << "load " << run.Index << ": its end was missed";
      load.Exit();
      watchdog.Progress();
    }
  }
}

// As the close sequence ends the load thread from the main thread while a stage is loaded
// on the game thread: the thread object is ended and released by another thread while its
// starter waits.
TEST_F(LoadWaitStress, ALoadEndedByAnotherThreadEndsItsStartersWait) {
  cWatchdog watchdog(GetCurrentThreadId());
  cThread load;
  for (int i = 0; i < kLoadsPerCase; ++i) {
    ASSERT_TRUE(load.Start(RunUntilQuit, nullptr));
    std::thread closer([&] { load.Exit(); });
    const bool ended = ServeUntilEnd([&] { return load.WaitForEndOrMessage(INFINITE); });
    closer.join();
    ASSERT_TRUE(ended) << "load " << i << ": its end was missed";
    load.Exit();
    watchdog.Progress();
  }
}

// The layer's own wait by thread id, on a thread the layer did not start (its queue is
// made on its first call) as well as on the main thread.
TEST_F(LoadWaitStress, EveryEndOfAThreadEndsAWaitByItsId) {
  for (const bool onMainThread : {true, false}) {
    SCOPED_TRACE(onMainThread ? "waiting on the main thread" : "waiting on another thread");
    bool missed = false;
    auto waiter = [&] {
      cWatchdog watchdog(GetCurrentThreadId());
      cLoadRun run{GetCurrentThreadId(), 0};
      for (const auto& loader : kLoaders) {
        // A send is served by the main thread only.
        if (!onMainThread && loader.routine == SendThenEnd) continue;
        for (run.Index = 0; run.Index < kLoadsPerCase && !missed; ++run.Index) {
          DWORD id = 0;
          HTHREAD thread = BeginThread(loader.routine, &run, &id);
          if (thread == nullptr) {
            missed = true;
            break;
          }
          missed = !ServeUntilEnd([&] { return MsgWaitForThreadEnd(id, INFINITE); });
          WaitForThread(thread, INFINITE);
          CloseThreadHandle(thread);
          watchdog.Progress();
        }
      }
    };
    if (onMainThread) {
      waiter();
    } else {
      std::thread other(waiter);
      other.join();
    }
    EXPECT_FALSE(missed);
  }
}
