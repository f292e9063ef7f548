#!/usr/bin/env bash
# Runs every test program of a build folder whole, as one process, with its tests in an
# order shuffled by one seed, twice over in that process (the second pass in another
# order; the journeys once): a test that leaves something behind that another test meets,
# or that only a fresh process lets pass, fails here, where ctest (a process per test)
# never shows it.
# The seed is printed; TOVREL_SHUFFLE_SEED=N repeats a run. The programs run side by side,
# at most `jobs` at a time, each in the folder ctest starts it in; a failing program's
# output is printed.
#   scripts/shuffled_tests.sh [build folder] [jobs]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
jobs=${2:-$(nproc)}
seed=${TOVREL_SHUFFLE_SEED:-$(( $(date +%s) % 99991 + 1 ))}
echo "shuffled whole-program run, seed $seed (TOVREL_SHUFFLE_SEED=$seed repeats it)"
logs="$dir/shuffled"
rm -rf "$logs"
mkdir -p "$logs"
programs=()
for program in "$dir"/tests/tests_*; do
  name=$(basename "$program")
  # tests_second_player is a helper the shell's tests start, no test program.
  [ -f "$program" ] && [ -x "$program" ] && [ "$name" != tests_second_player ] && programs+=("$name")
done
run() {
  local name=$1 start status=0
  start=$(date +%s)
  # The journeys are walked once here: ctest walks each twice already (on both renderers),
  # and every step of theirs is a process of its own; a second pass would only add minutes.
  local repeat=2
  [ "$name" = tests_journeys ] && repeat=1
  (cd "$dir/tests" && exec "./$name" --gtest_shuffle "--gtest_random_seed=$seed" "--gtest_repeat=$repeat") > "$logs/$name.log" 2>&1 || status=$?
  echo "$name: exit $status, $(( $(date +%s) - start )) s"
  return "$status"
}
export -f run
export dir logs seed
failed=0
printf '%s\n' "${programs[@]}" | xargs -P "$jobs" -I{} bash -c 'run {}' || failed=1
if [ "$failed" != 0 ]; then
  for name in "${programs[@]}"; do
    if grep -q '^\[  FAILED  \]' "$logs/$name.log" || ! grep -q '^\[  PASSED  \]' "$logs/$name.log"; then
      echo "=== $name (seed $seed)"
      grep -E '^\[  FAILED  \]|Failure|error' "$logs/$name.log" | head -40 || true
      tail -20 "$logs/$name.log"
    fi
  done
  exit 1
fi
