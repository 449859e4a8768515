#!/usr/bin/env bash
# Fuzzes the calculation for longer than the test suite does:
#   bash scripts/fuzz.sh [SECONDS]      (default 600)
# Needs the fuzz build: bash scripts/dev.sh test makes it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
cmake --preset fuzz > /dev/null
cmake --build --preset fuzz
mkdir -p build-fuzz/tests/fuzz/corpus
exec build-fuzz/tests/fuzz/calc_fuzz -max_total_time="$seconds" -max_len=4096 -timeout=10 \
    -print_final_stats=1 build-fuzz/tests/fuzz/corpus tests/fuzz/corpus
