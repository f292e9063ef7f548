/*
 * Checks the queue that posted messages wait in. PostMessageA takes the null handle or the main
 * window's handle and refuses any other; TakePostedMessage hands messages out first in, first out,
 * each addressed to the main window as it stands when it is taken. CountPostedMessages counts the
 * waiting messages of one kind, and ClearPostedMessages drops them all. RunOnMainThread runs a
 * task on the main thread, at once there, and from another thread only while the main thread
 * serves messages.
 */
#include "platform/message_queue.h"
#include "tests/support/state_guard.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

// Makes a handle from a number, so tests can tell windows apart without making any.
HWND MessageQueueTestFakeWindow(std::uintptr_t id) { return reinterpret_cast<HWND>(id); }

class MessageQueue : public cGuardedTest {
 protected:
  void SetUp() override {
    // The main window's handle and the queue outlive a test, so each test starts from no window
    // and no messages.
    SetMainWindowHandle(nullptr);
    ClearPostedMessages();
  }
};

}  // namespace

TEST_F(MessageQueue, MessagePostedBeforeTheWindowExistsWaitsForIt) {
  EXPECT_EQ(PostMessageA(nullptr, WM_CLOSE, 1, 2), 1);
  EXPECT_EQ(CountPostedMessages(WM_CLOSE), 1);
  const HWND window = MessageQueueTestFakeWindow(0x1000);
  SetMainWindowHandle(window);
  EXPECT_EQ(GetMainWindowHandle(), window);
  MSG msg{};
  ASSERT_EQ(TakePostedMessage(&msg), 1);
  EXPECT_EQ(msg.hwnd, window);  // it reaches the window
  EXPECT_EQ(msg.message, WM_CLOSE);
  EXPECT_EQ(msg.wParam, 1u);
  EXPECT_EQ(msg.lParam, 2);
  // Once the queue is empty, taking gives 0.
  EXPECT_EQ(TakePostedMessage(&msg), 0);
}

TEST_F(MessageQueue, NullAndMainHandlesReachTheQueueOthersAreRefused) {
  const HWND window = MessageQueueTestFakeWindow(0x1000);
  // With no main window set, a handle that is not null is refused, and nothing is queued: WM_USER
  // is never counted.
  EXPECT_EQ(PostMessageA(MessageQueueTestFakeWindow(0x2000), WM_USER, 0, 0), 0);  // no window yet
  SetMainWindowHandle(window);
  EXPECT_EQ(PostMessageA(window, WM_USER + 1, 0, 0), 1);
  EXPECT_EQ(PostMessageA(nullptr, WM_USER + 2, 0, 0), 1);
  EXPECT_EQ(PostMessageA(MessageQueueTestFakeWindow(0x2000), WM_USER + 3, 0, 0), 0);
  EXPECT_EQ(CountPostedMessages(WM_USER + 1), 1);
  EXPECT_EQ(CountPostedMessages(WM_USER + 2), 1);
  EXPECT_EQ(CountPostedMessages(WM_USER + 3), 0);
  EXPECT_EQ(CountPostedMessages(WM_USER), 0);
}

TEST_F(MessageQueue, FirstInFirstOut) {
  // i % 3 gives WM_USER for i = 0, 3, 6 and 9, hence the count of 4.
  for (int i = 0; i < 10; ++i) PostMessageA(nullptr, WM_USER + i % 3, i, -i);
  EXPECT_EQ(CountPostedMessages(WM_USER), 4);
  for (int i = 0; i < 10; ++i) {
    MSG msg{};
    ASSERT_EQ(TakePostedMessage(&msg), 1);
    EXPECT_EQ(msg.message, WM_USER + i % 3);
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>(i));
    EXPECT_EQ(msg.lParam, -i);
  }
  // On an empty queue, taking with a null MSG gives 0.
  EXPECT_EQ(TakePostedMessage(nullptr), 0);
}

TEST_F(MessageQueue, ClearDropsEverything) {
  PostMessageA(nullptr, WM_QUIT, 0, 0);
  PostMessageA(nullptr, WM_CLOSE, 0, 0);
  ClearPostedMessages();
  EXPECT_EQ(CountPostedMessages(WM_QUIT), 0);
  MSG msg{};
  EXPECT_EQ(TakePostedMessage(&msg), 0);
}

// Eight threads each post 2000 messages, 16000 in all; the main thread takes the first half before
// it joins any poster, so taking overlaps posting.
TEST_F(MessageQueue, SeveralThreadsPostWhileTheMainThreadTakes) {
  const HWND window = MessageQueueTestFakeWindow(0x1000);
  SetMainWindowHandle(window);
  constexpr int kThreads = 8;
  constexpr int kPerThread = 2000;
  std::atomic<bool> go{false};
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([t, window, &go] {
      while (!go.load()) std::this_thread::yield();
      for (int i = 0; i < kPerThread; ++i) {
        // Half of them post to the null handle, half to the window.
        PostMessageA(i % 2 == 0 ? nullptr : window, WM_USER, static_cast<WPARAM>(t), i);
      }
    });
  }
  go.store(true);
  std::vector<int> next(kThreads, 0);
  int taken = 0;
  bool inOrder = true;
  const auto takeAll = [&] {
    MSG msg{};
    while (TakePostedMessage(&msg)) {
      ++taken;
      // This also checks that the messages posted to the null handle come out addressed to the
      // window.
      if (msg.message != WM_USER || msg.hwnd != window || msg.wParam >= kThreads) {
        inOrder = false;
        continue;
      }
      // Each thread's messages come out in the order it posted them.
      if (msg.lParam != next[msg.wParam]) inOrder = false;
      // Tracking goes on from the lParam actually seen, so one gap marks the test failed once
      // rather than for every later message.
      next[msg.wParam] = static_cast<int>(msg.lParam) + 1;
    }
  };
  while (taken < kThreads * kPerThread / 2) takeAll();  // take while they post
  for (std::thread& poster : posters) poster.join();
  takeAll();
  EXPECT_EQ(taken, kThreads * kPerThread);
  EXPECT_TRUE(inOrder);
  // Each thread's last lParam, 1999, was taken, so next stands at 2000.
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next[t], kPerThread) << t;
}

namespace {

// A task for the main thread runs there, served with the sent messages; without a main
// window it does not run.
TEST(MainThreadTaskTest, RunsOnTheMainThreadWhileItServesMessages) {
  // Static, because the task must be a lambda without captures to pass as a plain function with a
  // void* argument.
  static bool ranOnMain = false;
  auto task = [](void* done) {
    ranOnMain = IsMainThread();
    *static_cast<std::atomic<bool>*>(done) = true;
  };
  std::atomic<bool> done{false};
  EXPECT_EQ(RunOnMainThread(task, &done), 1);  // on the main thread: at once
  EXPECT_TRUE(ranOnMain);

  std::atomic<int> result{-1};
  // A call from another thread with no main window gives 0.
  std::thread noWindow([&] { result = RunOnMainThread(task, &done); });
  noWindow.join();
  EXPECT_EQ(result.load(), 0);

  HWND fake = reinterpret_cast<HWND>(std::uintptr_t{0x4242});
  SetMainWindowHandle(fake);
  done = false;
  ranOnMain = false;
  std::thread other([&] { result = RunOnMainThread(task, &done); });
  // Peeking with PM_NOREMOVE is enough to serve the waiting task; the loop ends once the task has
  // set done.
  while (!done.load()) {
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
  }
  other.join();
  // The main window's handle is shared state, so it is put back to none for the tests that follow.
  SetMainWindowHandle(nullptr);
  EXPECT_EQ(result.load(), 1);
  EXPECT_TRUE(ranOnMain);
}

}  // namespace
