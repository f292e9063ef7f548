// One frame of the demo's hills in each display mode the player offers, as the built player
// plays it: a process of its own with SDL's dummy drivers, unpaced, walking right, jumping
// up the steps and shooting (the golden frames' script, looped). A frame's cost is the
// processor time (user and system, every thread of the process, the main thread's frame
// conversion included) of a run of 1 + N frames less that of a run of one frame, over N
// (N = 3600):
// the start-up and the close cancel out, and other work on the machine does not count.
// "ratio_to_d3d32" is each mode's cost over that of windowed Direct3D at 32 bits; every
// mode should stay within 2.
//
// A run counts only when the player played: it exits with 0 and its trace (written in
// every run, a line a frame, alike in every mode) holds each frame the run was given. A
// player that ends at once (it found another player's instance lock, or is no player)
// would otherwise report frames of almost no cost. Each run has a runtime folder of its
// own, so that no player of the user, nor another benchmark's or test's, holds its lock.
//
// "--player=PATH" measures another build of the player (an earlier one, to compare);
// "--smoke" plays 60 frames once per mode, only to see that every mode runs (CTest).
//
// A windowed display takes the desktop's depth, 32 bits under the dummy driver, so the
// 16-bit windowed Direct3D back buffer (A1R5G5B5) is not reached here; 16 and 8 bits run
// full screen.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "data/system/system_ini_keys.h"
#include "demo/demo_game.h"
#include "demo/demo_stage.h"
#include "tests/support/play_harness.h"
#include "tests/support/runtime_folder.h"
#include "tests/support/temp_dir.h"
#include "writers/game_writer.h"
#include "writers/system_ini_writer.h"

extern char** environ;

namespace {

// A minute of play: a start-up's processor time varies by a few tenths of a second on a
// busy machine, far more than a thousand frames of the fastest mode cost.
int g_nFrames = 3600;
int g_nRounds = 3;

std::string g_Player = TOVREL_PLAYER;

struct cDisplayMode {
  const char* lpName;
  int bDirect3D, bWindow, nBpp;
};
const cDisplayMode kDisplayModes[] = {
    {"D3D32Window", 1, 1, 32}, {"D3D32Full", 1, 0, 32}, {"D3D16Full", 1, 0, 16}, {"DD8Full", 0, 0, 8},
    {"DD16Full", 0, 0, 16},    {"DD32Full", 0, 0, 32},  {"DD32Window", 0, 1, 32},
};

// Lines "COUNT DIR BUTTONS": wait out the start banner, walk right and jump up the three
// steps, then shoot now and then where the hero stands (the view scrolled, the walker
// and the shots' sparkles about).
void WriteInputScript(const std::string& path) {
  std::ofstream out(path);
  out << "100 0 0\n3 0 2\n97 0 0\n30 2 0\n10 2 1\n40 2 0\n10 2 1\n40 2 0\n10 2 1\n50 2 0\n";
  for (int round = 0; round < 20; ++round) out << "3 0 2\n57 0 0\n";
}

constexpr const char* kTraceFile = "trace.jsonl";
// What the player printed, and its report log: read back when a run did not play.
constexpr const char* kOutputFile = "player_output.txt";
constexpr const char* kReportFile = "Report_Game.txt";

// Why the last run that did not play did not, for the benchmark's error.
std::string g_LastFailure;

// The frames the trace of a run holds, numbered from 0 as the player writes them: the
// count up to the first line that is not the next frame.
int TracedFrames(const std::string& folder) {
  std::ifstream in(folder + "/" + kTraceFile);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    cTraceFrame frame;
    std::string error;
    if (!ParseTraceLine(line, frame, error) || frame.nFrame != n) break;
    ++n;
  }
  return n;
}

// The last lines of a file, joined by " | ", or "" when it does not exist.
std::string LastLines(const std::string& path, std::size_t count) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) lines.push_back(line);
  std::string text;
  for (std::size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i)
    text += (text.empty() ? "" : " | ") + lines[i];
  return text;
}

// Notes why a run did not play: what ended it, and what the player said.
void NoteFailure(const std::string& folder, const std::string& what) {
  g_LastFailure = what;
  const std::string output = LastLines(folder + "/" + kOutputFile, 3);
  if (!output.empty()) g_LastFailure += "; it printed: " + output;
  const std::string report = LastLines(folder + "/" + kReportFile, 3);
  if (!report.empty()) g_LastFailure += "; its report log ends: " + report;
}

// Processor seconds of one run of the player in the game folder, or -1 when it did not
// play the frames.
double PlayerCpuSeconds(const std::string& folder, int nFrames) {
  const cRuntimeFolder runtime;
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    if (entry.rfind("TOVREL_", 0) != 0 && entry.rfind("SDL_VIDEODRIVER=", 0) != 0 &&
        entry.rfind("SDL_AUDIODRIVER=", 0) != 0 && entry.rfind("XDG_RUNTIME_DIR=", 0) != 0)
      env.push_back(entry);
  }
  env.push_back("SDL_VIDEODRIVER=dummy");
  env.push_back("SDL_AUDIODRIVER=dummy");
  env.push_back("TOVREL_UNPACED=1");
  env.push_back("TOVREL_SEED=7");
  env.push_back("TOVREL_INPUT=input.txt");
  env.push_back(std::string("TOVREL_TRACE=") + kTraceFile);
  env.push_back("TOVREL_FRAMES=" + std::to_string(nFrames));
  env.push_back(runtime.Entry());
  std::error_code ignored;
  std::filesystem::remove(folder + "/" + kTraceFile, ignored);
  std::filesystem::remove(folder + "/" + kOutputFile, ignored);
  std::filesystem::remove(folder + "/" + kReportFile, ignored);
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string program = g_Player;
  std::string stage = GameStagePath(DemoFirstStage().strName);
  char* argv[] = {program.data(), stage.data(), nullptr};
  const pid_t pid = fork();
  if (pid < 0) {
    g_LastFailure = "no process could be started";
    return -1;
  }
  if (pid == 0) {
    if (chdir(folder.c_str()) != 0) _exit(127);
    // The player's own output is not the benchmark's; it is kept to say why a run failed.
    const int out = open(kOutputFile, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0) _exit(127);
    close(out);
    execve(argv[0], argv, envp.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) {
    g_LastFailure = "the player could not be waited for";
    return -1;
  }
  if (WIFSIGNALED(status)) {
    NoteFailure(folder, "the player was ended by signal " + std::to_string(WTERMSIG(status)));
    return -1;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    NoteFailure(folder, "the player exited with " + std::to_string(WEXITSTATUS(status)));
    return -1;
  }
  if (const int traced = TracedFrames(folder); traced != nFrames) {
    NoteFailure(folder, "the player exited with 0 but traced " + std::to_string(traced) + " of " +
                            std::to_string(nFrames) + " frames");
    return -1;
  }
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Processor seconds of one frame in the mode (the game folder is the current one), or -1.
double FrameCpuSeconds(const cDisplayMode& mode) {
  std::vector<cIniItem> ini = DemoGameContent().System.m_IniItems;
  ini[INIKEY_DIRECT3D].m_nValue = mode.bDirect3D;
  ini[INIKEY_WINDOW_MODE].m_nValue = mode.bWindow;
  ini[INIKEY_BPP].m_nValue = mode.nBpp;
  if (!WriteSystemIni("System.ini", ini)) {
    g_LastFailure = "System.ini could not be written";
    return -1;
  }
  const std::string folder = std::filesystem::current_path().string();
  // The start-up alone: the cheaper of two runs, as the long run's start-up is taken to
  // be no dearer than that.
  const double once = std::min(PlayerCpuSeconds(folder, 1), PlayerCpuSeconds(folder, 1));
  const double many = PlayerCpuSeconds(folder, 1 + g_nFrames);
  if (once < 0 || many < 0) return -1;
  return std::max(0.0, many - once) / g_nFrames;
}

// The windowed 32-bit Direct3D frame, measured once per program (the mean of the rounds).
double BaselineFrameSeconds() {
  static double baseline = -1;
  if (baseline < 0) {
    double sum = 0;
    for (int k = 0; k < g_nRounds; ++k) {
      const double s = FrameCpuSeconds(kDisplayModes[0]);
      if (s < 0) return -1;
      sum += s;
    }
    baseline = sum / g_nRounds;
  }
  return baseline;
}

void BM_DemoFrameInMode(benchmark::State& state) {
  const cDisplayMode& mode = kDisplayModes[state.range(0)];
  state.SetLabel(mode.lpName);
  cTempFolder folder("tovrel_bench_modes_");
  if (!WriteDemoGame()) {
    state.SkipWithError("the demo game could not be written");
    return;
  }
  WriteInputScript("input.txt");
  const double baseline = BaselineFrameSeconds();
  // A baseline of zero is a measurement (the short form's few frames can cost less than
  // the noise of a start-up); only a run that did not play is an error.
  if (baseline < 0) {
    const std::string error = "the player did not play the hills in the baseline mode: " + g_LastFailure;
    state.SkipWithError(error.c_str());
    return;
  }
  double sum = 0;
  for (auto _ : state) {
    const double seconds = FrameCpuSeconds(mode);
    if (seconds < 0) {
      const std::string error = "the player did not play the hills in this mode: " + g_LastFailure;
      state.SkipWithError(error.c_str());
      return;
    }
    sum += seconds;
    state.SetIterationTime(seconds);
  }
  const double mean = sum / static_cast<double>(state.iterations());
  state.counters["ms_per_frame"] = mean * 1e3;
  if (baseline > 0) state.counters["ratio_to_d3d32"] = mean / baseline;
}

}  // namespace

int main(int argc, char** argv) {
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--player=", 0) == 0) {
      g_Player = arg.substr(9);
    } else if (arg == "--smoke") {
      g_nFrames = 60;
      g_nRounds = 1;
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  benchmark::RegisterBenchmark("BM_DemoFrameInMode", BM_DemoFrameInMode)
      ->DenseRange(0, static_cast<int>(std::size(kDisplayModes)) - 1)
      ->UseManualTime()
      ->Iterations(g_nRounds)
      ->Unit(benchmark::kMicrosecond);
  return RunBenchmarks(argc, argv);
}
