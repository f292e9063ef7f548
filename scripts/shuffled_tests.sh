#!/usr/bin/env bash
# Runs every test program of a build folder whole, as one process, with its tests in an
# order shuffled by one seed, twice over in that process (the second pass in another
# order): a test that leaves something behind that another test meets, or that only a
# fresh process lets pass, fails here, where ctest (a process per test) never shows it.
# The journeys are left out: each of their tests keeps what it changes in processes and a
# folder of its own, ctest walks each twice already (on both renderers), and the sanitizer
# run walks them several to a process; a walk here would add minutes and find nothing new.
# The seed is printed; TOVREL_SHUFFLE_SEED=N repeats a run. The programs run side by side,
# at most `jobs` at a time, the longest first, each in the folder ctest starts it in; a
# failing program's output is printed.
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
# The programs that take longest start first, so that none of them is left to run alone
# at the end while the other jobs stand idle; the rest follow in the folder's order.
longest=(tests_stage tests_platform tests_shell)
programs=()
for name in "${longest[@]}"; do
  [ -x "$dir/tests/$name" ] && programs+=("$name")
done
for program in "$dir"/tests/tests_*; do
  name=$(basename "$program")
  # tests_second_player is a helper the shell's tests start, no test program.
  case " ${longest[*]} tests_second_player tests_journeys " in *" $name "*) continue ;; esac
  [ -f "$program" ] && [ -x "$program" ] && programs+=("$name")
done
run() {
  local name=$1 start status=0
  start=$(date +%s)
  (cd "$dir/tests" && exec "./$name" --gtest_shuffle "--gtest_random_seed=$seed" --gtest_repeat=2) > "$logs/$name.log" 2>&1 || status=$?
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
