#!/usr/bin/env bash
# Every source includes what it uses: each source of the program, its tests, fuzz targets
# and benchmarks is compiled alone, for its syntax only. The scripts' builds compile in
# unity batches, where a source is lent the includes of the sources before it in its
# batch: a missing include passes them and fails the default configure, which has no
# batches. The sources are parsed without the precompiled headers too, so that a source
# also names the standard headers it uses rather than leaning on its library's.
#
# Why a pass of its own rather than one of the builds without batches: measured cold (an
# empty compiler cache) on the libraries platform, app and data, their sanitizer build
# took 169 s of processor time in batches and 647 s without; this pass takes 134 s, and
# generates no code and leaves every build's objects as they are.
#
#   bash scripts/check_includes.sh [build folder, default build-includes]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-includes}
jobs=$(nproc)
# Only configured, to list every source with its flags as the default configure compiles it.
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOVREL_WERROR=ON -DTOVREL_UNITY=OFF -DTOVREL_FUZZ=ON \
  -DTOVREL_BENCH=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON > /dev/null
cmake -DCOMPILE_COMMANDS="$dir/compile_commands.json" -DOUTPUT="$dir/syntax_commands.txt" -P scripts/syntax_commands.cmake
xargs -d '\n' -P "$jobs" -I{} bash -c '{}' < "$dir/syntax_commands.txt"
echo "includes: every source compiles alone ($(wc -l < "$dir/syntax_commands.txt") sources)"
