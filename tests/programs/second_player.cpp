// A player process for the single-instance tests, with the instance lock in
// $XDG_RUNTIME_DIR as the player has it:
//   second_player hold            holds the lock as a running player with a window does,
//                                 prints "ready" and waits to be ended
//   second_player hold-nowindow   the same, before its window exists (no process recorded)
//   second_player hold-until-told the same as hold, and ends on its own (letting the lock go
//                                 as a player that closes does) once a line comes on its
//                                 standard input
//   second_player hold-kept       the same as hold, and a process of its own keeps the lock
//                                 past its end (as one that ended but has not let its files
//                                 go), until its standard input ends
//   second_player run yes|no      runs WinMain in the current folder, the question answered
//                                 as given; prints "box <caption>" for each box shown, then
//                                 "frames <n>" with the frames its game ran and "lock free"
//                                 or "lock held" as it finds the lock after WinMain; exits
//                                 with WinMain's result. TOVREL_FRAMES=N ends its game after
//                                 N frames, as the player's does; SIGTERM ends it in order
//   second_player run told        the same, the question answered by the test: prints
//                                 "asked" when it is asked, and answers Yes when the next
//                                 line on its standard input is "yes", else No
//   second_player run yes self    the same, the lock file first made to name this very
//                                 process (as a reused process id, or a player of another
//                                 process-id namespace sharing the runtime folder, leaves it)
//   second_player run unasked     the same, each box handed on to the player's own boxes
//                                 (on the display when there is one, else unanswered by
//                                 anybody)
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/end_signals.h"
#include "platform/message_box.h"
#include "platform/single_instance.h"
#include "platform/win_time.h"
#include "shell/frame_limit.h"
#include "shell/stand_in_scenes.h"
#include "shell/win_main.h"

namespace {

// A line of the standard input (empty at its end).
std::string ReadInputLine() {
  std::string line;
  char c = 0;
  while (read(STDIN_FILENO, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

int Hold(bool bRecord, bool bUntilTold = false, bool bKept = false) {
  cInstanceLock lock;
  if (lock.Acquire("ゲーム") != eInstanceLock::kTaken) return 3;
  if (bRecord && !lock.RecordProcess()) return 4;
  // The keeper shares the locked file, and with it the lock.
  if (bKept) {
    const pid_t keeper = fork();
    if (keeper < 0) return 6;
    if (keeper == 0) {
      ReadInputLine();
      _exit(0);
    }
  }
  std::printf("ready\n");
  std::fflush(stdout);
  if (bUntilTold) {
    ReadInputLine();
    return 0;
  }
  for (;;) Sleep(1000);
}

// Answers the question as the test says, once it has said it was asked.
class cToldBoxes : public cMessageBoxProvider {
 public:
  cToldBoxes() { SetMessageBoxProvider(this); }
  ~cToldBoxes() override { SetMessageBoxProvider(nullptr); }
  int Show(const MessageBoxRecord& box) override {
    captions.push_back(box.caption);
    std::printf("asked\n");
    std::fflush(stdout);
    return ReadInputLine() == "yes" ? IDYES : IDNO;
  }
  std::vector<std::string> captions;
};

// Notes each box and lets the player's own boxes show and answer it.
class cPassingBoxes : public cMessageBoxProvider {
 public:
  cPassingBoxes() { SetMessageBoxProvider(this); }
  ~cPassingBoxes() override { SetMessageBoxProvider(nullptr); }
  int Show(const MessageBoxRecord& box) override {
    captions.push_back(box.caption);
    return ShowMessageBoxWith(nullptr, box);
  }
  std::vector<std::string> captions;
};

// Writes this process's id into the lock file the running player holds.
bool NameSelfInLock() {
  cInstanceLock probe;
  if (probe.Acquire("ゲーム") != eInstanceLock::kHeldByAnother) return false;
  const int fd = open(probe.Path().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return false;
  const std::string text = std::to_string(static_cast<long>(getpid())) + "\n";
  const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  close(fd);
  return ok;
}

// answer: "yes", "no", "told" or "unasked".
int Run(const std::string& answer) {
  CatchEndSignals();
  if (const char* frames = std::getenv("TOVREL_FRAMES")) SetFrameLimit(std::atoi(frames));
  std::vector<std::string> captions;
  int result = 0;
  InstallStandInScenes();
  if (answer == "unasked") {
    cPassingBoxes boxes;
    result = WinMain(nullptr, nullptr, "", 1);
    captions = boxes.captions;
  } else if (answer == "told") {
    cToldBoxes boxes;
    result = WinMain(nullptr, nullptr, "", 1);
    captions = boxes.captions;
  } else {
    cRecordingMessageBoxes boxes;
    boxes.answers.push_back(answer == "yes" ? IDYES : IDNO);
    result = WinMain(nullptr, nullptr, "", 1);
    for (const MessageBoxRecord& box : boxes.shown) captions.push_back(box.caption);
  }
  for (const std::string& caption : captions) std::printf("box %s\n", caption.c_str());
  std::printf("frames %d\n", FramesRun());
  cInstanceLock probe;
  std::printf("lock %s\n", probe.Acquire("ゲーム") == eInstanceLock::kTaken ? "free" : "held");
  std::fflush(stdout);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "hold") return Hold(true);
  if (mode == "hold-nowindow") return Hold(false);
  if (mode == "hold-until-told") return Hold(true, true);
  if (mode == "hold-kept") return Hold(true, false, true);
  if (mode == "run" && argc > 3 && std::string(argv[3]) == "self" && !NameSelfInLock()) return 5;
  if (mode == "run" && argc > 2) return Run(argv[2]);
  std::fprintf(stderr,
               "usage: second_player hold | hold-nowindow | hold-until-told | hold-kept | "
               "run yes|no|told|unasked [self]\n");
  return 2;
}
