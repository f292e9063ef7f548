#!/usr/bin/env bash
# The fuzz targets of fuzz/ (one per reader of a whole game file, and two that play).
#
#   bash scripts/fuzz.sh replay              replays the seeds and every kept input in
#                                            fuzz/regressions/<target>/ through the plain
#                                            driver, built with the sanitizers
#   bash scripts/fuzz.sh run SECONDS [T...]  fuzzes each target T (all when none is named)
#                                            for SECONDS with afl-fuzz, instrumented and
#                                            with the sanitizers; a crash is copied to
#                                            fuzz/regressions/<target>/ and fails the run
#   bash scripts/fuzz.sh sweep               plays every number of the demo game's files
#                                            set to an extreme, one at a time, through
#                                            the targets that play (built as for run);
#                                            each input that fails is copied to
#                                            fuzz/regressions/<target>/ and fails the run
#
# CI replays the kept inputs in its sanitizer test run, which builds the plain drivers
# (scripts/test.sh --sanitize); fuzzing itself is left to long runs.
#
# For `run`: FUZZ_CPUS=5,6,7 runs the targets at once, one on each core named (afl-fuzz is
# bound to it; "any" leaves the core to the system), the next target starting when one
# ends; FUZZ_EXECS=N ends a target once it has run about N inputs, before SECONDS when it
# gets there first. FUZZ_INSTANCES=N runs N afl-fuzz processes on each target, sharing
# what they find (one main, the others secondaries; FUZZ_CPUS then names cores for all of
# them, or "any"), and counts their inputs together. FUZZ_JOBS sets the jobs of the build.
# FUZZ_SANITIZERS=undefined builds the targets with UndefinedBehaviorSanitizer alone
# (build-afl-undefined): without AddressSanitizer a played input takes about two thirds of
# the time, for longer runs.
#
# The program's texts need GCC's -fexec-charset, and the GCC plugin of Debian's afl++ 4.04c
# (afl-g++-fast) refuses Debian 12's GCC ("incompatible versions"): the targets are built
# by GCC with -fsanitize-coverage=trace-pc instead, their callback filling AFL's map, and
# linked with AFL++'s runtime for the fork server and persistent mode.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
source scripts/compiler_cache.sh
mode=${1:-}
afl_dir=build-afl
[ "${FUZZ_SANITIZERS:-}" = undefined ] && afl_dir=build-afl-undefined

targets() {
  local list=(stage stage_for_play replay system_data common_palette world_map save_story save_challenge option
              key_config wave midi bitmap ogg system_ini boot_data play front_end)
  local db
  for db in AnimeSet Anime Bmp_CharaExc SwordType Effect CharaEffect ScrEffect Picture Sound Bgm; do
    list+=("database_$db")
  done
  printf '%s\n' "${list[@]}"
}

build_targets() {  # build folder, then cmake arguments
  local dir=$1
  shift
  local sanitizers=(-DTOVREL_SANITIZE=ON)
  if [ "${FUZZ_SANITIZERS:-}" = undefined ]; then
    sanitizers=(-DTOVREL_SANITIZE=OFF "-DCMAKE_CXX_FLAGS=-fsanitize=undefined -fno-sanitize-recover=undefined"
                -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=undefined)
  fi
  # Optimised as in a release, with line tables only: reports still name the file and line
  # of a crash, and the build takes far less time than with full debug information.
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVREL_WERROR=ON \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" -DTOVREL_UNITY=ON \
    "${sanitizers[@]}" -DTOVREL_FUZZ=ON -DTOVREL_BENCH=OFF "${cache_args[@]}" "$@" > /dev/null
  local names=(fuzz_seeds fuzz_sweep)
  local t
  for t in $(targets); do names+=("fuzz_$t"); done
  cmake --build "$dir" -j "${FUZZ_JOBS:-$(nproc)}" --target "${names[@]}"
}

replay() {
  build_targets build-fuzz-replay
  ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1} \
  UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1} \
    ctest --test-dir build-fuzz-replay --output-on-failure -R '^fuzz_' -j "${FUZZ_JOBS:-$(nproc)}"
}

# A new folder for a run's files: the targets save and sync files for every input, so in
# memory where the system has it.
work_folder() {
  local shm=/dev/shm
  [ -d "$shm" ] && [ -w "$shm" ] || shm=${TMPDIR:-/tmp}
  mktemp -d -p "$shm"
}

# The sum of one statistic over the afl-fuzz instances whose output folder is named.
stat_total() {  # output folder, statistic
  local total=0 stats
  for stats in "$1"/*/fuzzer_stats; do
    [ -e "$stats" ] && total=$((total + $(awk -F' *: *' -v key="$2" '$1==key{print $2}' "$stats")))
  done
  echo "$total"
}

run() {
  local seconds=$1
  shift
  local chosen=("$@")
  [ ${#chosen[@]} -eq 0 ] && mapfile -t chosen < <(targets)
  build_targets "$afl_dir" -DTOVREL_FUZZ_AFL=ON
  local work
  work=$(work_folder)
  trap 'rm -rf "$work"' RETURN
  "$afl_dir/fuzz/fuzz_seeds" "$work/seeds" > /dev/null
  # CI machines cannot be tuned for afl-fuzz (CPU governor, core pattern) without root:
  # run as they are. Every target runs on one core of its own choosing, or of FUZZ_CPUS.
  export AFL_SKIP_CPUFREQ=1 AFL_I_DONT_CARE_ABOUT_MISSING_CRASHES=1 AFL_NO_UI=1
  # A smaller quarantine than the default 256 MB: with it every input touched fresh pages
  # and ran at half the speed; 16 MB still holds what dozens of inputs free (a 23 KB stage
  # frees about 0.5 MB).
  export ASAN_OPTIONS=abort_on_error=1:symbolize=0:detect_leaks=0:allocator_may_return_null=1:quarantine_size_mb=16
  export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1
  # Without AddressSanitizer the C library's allocator serves the surfaces every input makes
  # and frees: kept instead of returned to the system, they cost no fresh pages each time.
  export GLIBC_TUNABLES=glibc.malloc.mmap_threshold=268435456:glibc.malloc.trim_threshold=1073741824
  export TOVREL_FUZZ_DIR=$work
  local failed=0 t
  if [ -z "${FUZZ_CPUS:-}" ] || [ "${FUZZ_INSTANCES:-1}" -gt 1 ]; then
    for t in "${chosen[@]}"; do fuzz_target "$seconds" "$t" "$work" || failed=1; done
    return "$failed"
  fi
  # One target per named core; `wait -n` frees a core as soon as its target ends.
  local free=() pid
  local -A cpu_of=()
  IFS=', ' read -r -a free <<< "$FUZZ_CPUS"
  for t in "${chosen[@]}"; do
    while [ ${#free[@]} -eq 0 ]; do
      wait -n -p pid || failed=1
      free+=("${cpu_of[$pid]}")
      unset "cpu_of[$pid]"
    done
    fuzz_target "$seconds" "$t" "$work" "${free[0]}" &
    cpu_of[$!]=${free[0]}
    free=("${free[@]:1}")
  done
  while [ ${#cpu_of[@]} -gt 0 ]; do
    wait -n -p pid || failed=1
    unset "cpu_of[$pid]"
  done
  return "$failed"
}

# Fuzzes one target: seconds, target, work folder, and the core to bind it to (or none);
# with FUZZ_INSTANCES, that many afl-fuzz processes on the cores of FUZZ_CPUS in turn.
fuzz_target() {
  local seconds=$1 t=$2 work=$3 cpu=${4:-}
  local instances=${FUZZ_INSTANCES:-1}
  local cpus=()
  if [ "$instances" -gt 1 ]; then
    IFS=', ' read -r -a cpus <<< "${FUZZ_CPUS:-any}"
  else
    cpus=("$cpu")
  fi
  # The targets that play run a few hundred frames an input: more time before a hang.
  local timeout=2000
  case "$t" in play | front_end) timeout=10000 ;; esac
  local out="$work/out-$t" i pids=()
  for ((i = 0; i < instances; i++)); do
    local options=(-V "$seconds" -m none -t "$timeout" -o "$out")
    local name=main
    if [ "$instances" -gt 1 ]; then
      [ "$i" -gt 0 ] && name=secondary$i
      [ "$i" -eq 0 ] && options+=(-M "$name") || options+=(-S "$name")
    fi
    local core=${cpus[i % ${#cpus[@]}]} affinity=()
    if [ "$core" = any ]; then
      affinity=(env AFL_NO_AFFINITY=1)
    elif [ -n "$core" ]; then
      options+=(-b "$core")
    fi
    [ -n "${FUZZ_EXECS:-}" ] && [ "$instances" -eq 1 ] && options+=(-E "$FUZZ_EXECS")
    "${affinity[@]}" afl-fuzz "${options[@]}" -i "$work/seeds/$t" -- "$afl_dir/fuzz/fuzz_$t" \
      > "$work/afl-$t-$i.log" 2>&1 &
    pids+=($!)
  done
  if [ -n "${FUZZ_EXECS:-}" ] && [ "$instances" -gt 1 ]; then
    # The instances run at their own speeds: they stop together once their inputs add up
    # to FUZZ_EXECS (afl-fuzz ends cleanly on SIGINT, its statistics written).
    while kill -0 "${pids[@]}" 2> /dev/null; do
      sleep 5
      if [ "$(stat_total "$out" execs_done)" -ge "$FUZZ_EXECS" ]; then
        kill -INT "${pids[@]}" 2> /dev/null || true
        break
      fi
    done
  fi
  local failed=0
  for ((i = 0; i < instances; i++)); do
    wait "${pids[i]}" || { echo "afl-fuzz failed for $t:"; tail -20 "$work/afl-$t-$i.log"; failed=1; }
  done
  [ "$failed" = 0 ] || return 1
  local execs crashes hangs
  execs=$(stat_total "$out" execs_done)
  crashes=$(stat_total "$out" saved_crashes)
  hangs=$(stat_total "$out" saved_hangs)
  echo "$t: $execs inputs, $crashes crashes, $hangs hangs"
  if [ "$crashes" != 0 ] || [ "$hangs" != 0 ]; then
    mkdir -p "fuzz/regressions/$t"
    local f
    for f in "$out"/*/crashes/id:* "$out"/*/hangs/id:*; do
      [ -e "$f" ] || continue
      cp "$f" "fuzz/regressions/$t/$(sha1sum "$f" | cut -c1-16)"
    done
    echo "  kept in fuzz/regressions/$t/"
    return 1
  fi
}

# Plays the files named after the first (the target's program) one after another in one
# process; an input that fails is kept and reported, and the rest go on in a new process.
sweep_batch() {
  local program=$1 target=$2 log
  shift 2
  log=$(mktemp)
  local failed=0
  while [ $# -gt 0 ]; do
    if timeout $((10 * $# + 60)) "$program" "$@" > /dev/null 2> "$log"; then
      break
    fi
    failed=1
    # The driver names each input before it plays it: the last name is the one that failed.
    local last
    last=$(grep -E '\.in$' "$log" | tail -1)
    echo "FAILED $target: $(basename "$last")"
    grep -E 'runtime error|ERROR: AddressSanitizer|broken rule' "$log" | head -3 | sed 's/^/  /'
    cp "$last" "$root/fuzz/regressions/$target/sweep-$(basename "$last" .in)"
    while [ $# -gt 0 ] && [ "$1" != "$last" ]; do shift; done
    [ $# -gt 0 ] && shift
  done
  rm -f "$log"
  return "$failed"
}
export -f sweep_batch

sweep() {
  build_targets "$afl_dir" -DTOVREL_FUZZ_AFL=ON
  local work
  work=$(work_folder)
  trap 'rm -rf "$work"' RETURN
  "$afl_dir/fuzz/fuzz_sweep" "$work/sweep"
  export ASAN_OPTIONS=abort_on_error=1:detect_leaks=0:quarantine_size_mb=16
  export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1
  export TOVREL_FUZZ_DIR=$work root
  local failed=0 t
  for t in play front_end; do
    mkdir -p "fuzz/regressions/$t"
    find "$work/sweep/$t" -name '*.in' | sort |
      xargs -P "${FUZZ_JOBS:-$(nproc)}" -n 20 bash -c 'sweep_batch "$@"' _ "$root/$afl_dir/fuzz/fuzz_$t" "$t" ||
      failed=1
    echo "$t: $(find "$work/sweep/$t" -name '*.in' | wc -l) inputs swept"
  done
  return "$failed"
}

case "$mode" in
  replay) replay ;;
  run) shift; run "$@" ;;
  sweep) sweep ;;
  *) sed -n '2,28p' "$0"; exit 2 ;;
esac
