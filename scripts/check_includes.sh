#!/usr/bin/env bash
# Every source includes what it uses: each source of the program, its tests, fuzz targets
# and benchmarks is compiled alone, for its syntax only, with the flags and precompiled
# headers of a configure without unity batches (-DTOVREL_UNITY=OFF). The default configure
# and CI compile in batches, where a source is lent the includes of the sources before it
# in its batch: a missing include passes them and fails a build without batches. Run it
# before landing a change that adds or moves includes.
#
# Why a pass of its own rather than a build without batches: measured cold (an empty
# compiler cache) on the libraries platform, app and data, their sanitizer build took 169 s
# of processor time in batches and 647 s without; this pass, which generates no code, 134 s.
# Why CI does not run it: the whole pass takes about 7 minutes on two cores and needs no
# compiler cache, so a warm run pays it too, and it would take a cold two-core CI run past
# its bound.
#
#   bash scripts/check_includes.sh [build folder, default build-includes]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
dir=${1:-build-includes}
jobs=$(nproc)
# Only configured, to list every source with its flags as a configure without batches compiles it.
source scripts/compiler_cache.sh
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTOVREL_WERROR=ON -DTOVREL_UNITY=OFF -DTOVREL_FUZZ=ON \
  -DTOVREL_BENCH=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON "${cache_args[@]}" > /dev/null
cmake -DCOMPILE_COMMANDS="$dir/compile_commands.json" -DOUTPUT="$dir/syntax_commands.txt" \
  -DPCH_OUTPUT="$dir/pch_commands.txt" -P scripts/syntax_commands.cmake
xargs -d '\n' -P "$jobs" -I{} bash -c '{}' < "$dir/pch_commands.txt"
xargs -d '\n' -P "$jobs" -I{} bash -c '{}' < "$dir/syntax_commands.txt"
echo "includes: every source compiles alone ($(wc -l < "$dir/syntax_commands.txt") sources)"
