// From the start of the player to its first frame, on the demo game: the report log and
// the system report, the single-instance lock, the window, the whole start-up (data,
// display, pictures, fonts, sound) and the game thread's first frame. The system report
// measures the processor's clock for a fixed second; the time reported is what remains
// beyond it (the counter with_clock_spin_s keeps the whole). Each run is a process of its
// own, as every start of the player is.
//
// BM_StartUpWithMusic is the one-frame run of the demo with music on, as a person's first
// frame is: unpaced (the clock measurement shortened, as TOVREL_UNPACED=1 does), the
// first frame asking for the title's song as the title does, with each SoundFont by its
// path side by side. It reports the time to the first frame and of the whole run (to the
// end of the close sequence), the processor time of all threads, the resident memory at the
// first frame and the peak, and for the large SoundFont each time as a ratio to the small
// one's. A SoundFont that is not installed is an error that names it (scripts/setup.sh
// installs both). Each start's instance lock is in a runtime folder of the benchmark's own.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/frame_timing.h"
#include "app/main_window_handle.h"
#include "bench/bench_support.h"
#include "demo/demo_game.h"
#include "platform/host_files.h"
#include "platform/message_queue.h"
#include "platform/midi_synth.h"
#include "platform/single_instance.h"
#include "shell/frame_limit.h"
#include "shell/game_requests.h"
#include "shell/scene.h"
#include "shell/scene_factory.h"
#include "shell/stand_in_scenes.h"
#include "shell/win_main.h"
#include "tests/support/runtime_folder.h"
#include "tests/support/temp_dir.h"

namespace {

// The processor clock measurement of the system report.
constexpr double kClockSpinSeconds = 1.0;

double g_StartTime = 0;
double g_FirstFrameTime = 0;

// Notes when the first frame runs; the frame's present follows at once.
class cTimingScene : public cScene {
 public:
  void Run() override {
    if (g_FirstFrameTime == 0) g_FirstFrameTime = Now();
  }
};
cScene* TimingCreator(int type) { return type == SCENE_TITLE ? new cTimingScene() : CreateStandInScene(type); }

// One start of the player in a child process, its instance lock in `runtimeFolder`;
// seconds to its first frame, or -1.
double StartOnce(const std::string& gameFolder, const std::string& runtimeFolder) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    if (chdir(gameFolder.c_str()) != 0) _exit(1);
    ForgetDirectoryListings();
    SetInstanceLockFolder(runtimeFolder.c_str());
    SetSceneCreator(TimingCreator);
    SetFrameLimit(1);
    g_StartTime = Now();
    WinMain(nullptr, nullptr, "", 1);
    const double seconds = g_FirstFrameTime > 0 ? g_FirstFrameTime - g_StartTime : -1;
    const bool written = write(fds[1], &seconds, sizeof seconds) == static_cast<ssize_t>(sizeof seconds);
    _exit(written ? 0 : 1);
  }
  close(fds[1]);
  double seconds = -1;
  if (read(fds[0], &seconds, sizeof seconds) != static_cast<ssize_t>(sizeof seconds)) seconds = -1;
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return seconds;
}

void BM_StartUpToFirstFrame(benchmark::State& state) {
  cTempFolder folder("tovrel_bench_start_");
  const cRuntimeFolder runtime;
  if (!WriteDemoGame()) {
    state.SkipWithError("the demo game could not be written");
    return;
  }
  double whole = 0;
  for (auto _ : state) {
    const double seconds = StartOnce(folder.Dir(), runtime.Dir());
    if (seconds < 0) {
      state.SkipWithError("the player did not reach its first frame");
      return;
    }
    whole += seconds;
    state.SetIterationTime(seconds - kClockSpinSeconds);
  }
  state.counters["with_clock_spin_s"] =
      benchmark::Counter(whole / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_StartUpToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// --- With music, per SoundFont ---

constexpr const char* kSmallSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr const char* kLargeSoundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

// What the child measured, sent back through the pipe.
struct cMusicRun {
  double dFirstFrame = -1;  // seconds from WinMain to the first frame, its music started
  double dWhole = -1;       // seconds from WinMain to its return
  double dResidentMb = 0;   // resident memory at the first frame
};

cMusicRun g_MusicRun;

double ResidentMb() {
  long pages = 0;
  long resident = 0;
  FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return 0;
  const bool read = std::fscanf(statm, "%ld %ld", &pages, &resident) == 2;
  std::fclose(statm);
  return read ? static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0 : 0;
}

// The first frame asks for the title's music (slot 0), as the title's first frame does.
class cMusicTimingScene : public cScene {
 public:
  void Run() override {
    if (g_MusicRun.dFirstFrame >= 0) return;
    SendMessageA(g_hWnd, WM_GAME_PLAYBGM, 0, 0);
    g_MusicRun.dFirstFrame = Now() - g_StartTime;
    g_MusicRun.dResidentMb = ResidentMb();
  }
};
cScene* MusicTimingCreator(int type) {
  return type == SCENE_TITLE ? new cMusicTimingScene() : CreateStandInScene(type);
}

// One unpaced start with music on the given SoundFont, the instance lock in
// `runtimeFolder`; the child's figures, its peak resident memory in megabytes in `peakMb`
// and the processor time of all its threads in `cpuSeconds`.
cMusicRun StartWithMusic(const std::string& gameFolder, const std::string& runtimeFolder,
                         const std::string& soundFont, double* peakMb, double* cpuSeconds) {
  cMusicRun run;
  int fds[2];
  if (pipe(fds) != 0) return run;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    if (chdir(gameFolder.c_str()) != 0) _exit(1);
    ForgetDirectoryListings();
    SetInstanceLockFolder(runtimeFolder.c_str());
    SetMidiSoundFontPath(soundFont);
    SetFramesUnpaced(true);
    SetSceneCreator(MusicTimingCreator);
    SetFrameLimit(1);
    g_StartTime = Now();
    WinMain(nullptr, nullptr, "", 1);
    g_MusicRun.dWhole = Now() - g_StartTime;
    const bool written = write(fds[1], &g_MusicRun, sizeof g_MusicRun) == static_cast<ssize_t>(sizeof g_MusicRun);
    _exit(written ? 0 : 1);
  }
  close(fds[1]);
  if (read(fds[0], &run, sizeof run) != static_cast<ssize_t>(sizeof run)) run = cMusicRun{};
  close(fds[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  *peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
  *cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  return run;
}

// The small SoundFont's means, which the large one's ratios divide by (0 until it ran).
double g_SmallFirstFrame = 0;
double g_SmallWhole = 0;
double g_SmallCpu = 0;

void BM_StartUpWithMusic(benchmark::State& state, const char* soundFont, bool small) {
  if (!std::filesystem::exists(soundFont)) {
    state.SkipWithError((std::string("SoundFont not installed (scripts/setup.sh installs it): ") + soundFont).c_str());
    return;
  }
  cTempFolder folder("tovrel_bench_music_");
  const cRuntimeFolder runtime;
  if (!WriteDemoGame()) {
    state.SkipWithError("the demo game could not be written");
    return;
  }
  double firstFrame = 0;
  double whole = 0;
  double resident = 0;
  double peak = 0;
  double cpu = 0;
  for (auto _ : state) {
    double peakMb = 0;
    double cpuSeconds = 0;
    const cMusicRun run = StartWithMusic(folder.Dir(), runtime.Dir(), soundFont, &peakMb, &cpuSeconds);
    if (run.dFirstFrame < 0 || run.dWhole < 0) {
      state.SkipWithError("the player did not reach its first frame");
      return;
    }
    firstFrame += run.dFirstFrame;
    whole += run.dWhole;
    if (run.dResidentMb > resident) resident = run.dResidentMb;
    if (peakMb > peak) peak = peakMb;
    cpu += cpuSeconds;
    state.SetIterationTime(run.dWhole);
  }
  const double n = static_cast<double>(state.iterations());
  firstFrame /= n;
  whole /= n;
  cpu /= n;
  state.counters["first_frame_s"] = benchmark::Counter(firstFrame);
  state.counters["whole_run_s"] = benchmark::Counter(whole);
  state.counters["resident_mb"] = benchmark::Counter(resident);
  state.counters["peak_mb"] = benchmark::Counter(peak);
  // The processor time of every thread: on a busy machine the background load cannot
  // overlap the rest of the start, and the run's time follows this instead.
  state.counters["cpu_s"] = benchmark::Counter(cpu);
  if (small) {
    g_SmallFirstFrame = firstFrame;
    g_SmallWhole = whole;
    g_SmallCpu = cpu;
  } else if (g_SmallWhole > 0) {
    state.counters["first_frame_x_small"] = benchmark::Counter(firstFrame / g_SmallFirstFrame);
    state.counters["whole_run_x_small"] = benchmark::Counter(whole / g_SmallWhole);
    state.counters["cpu_x_small"] = benchmark::Counter(cpu / g_SmallCpu);
  }
}
BENCHMARK_CAPTURE(BM_StartUpWithMusic, small_TimGM6mb, kSmallSoundFont, true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);
BENCHMARK_CAPTURE(BM_StartUpWithMusic, large_FluidR3_GM, kLargeSoundFont, false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  return RunBenchmarks(argc, argv);
}
