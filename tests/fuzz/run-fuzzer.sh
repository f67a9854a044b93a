#!/usr/bin/env bash
# Runs one libFuzzer target for KV_FUZZ_SECONDS (default 120) from a copy of
# its seed corpus, under the sanitizers the fuzz build has, and fails on the
# first fault. What it found is kept in the build folder's fuzz-findings/:
# add the input to the corpus and a test row for the fault.
# Usage: run-fuzzer.sh <fuzzer> <seed corpus> [libFuzzer flags...]
set -euo pipefail
fuzzer=$1; corpus=$2; shift 2
name=$(basename "$fuzzer")
work=$(mktemp -d "${TMPDIR:-/tmp}/$name.XXXXXX")
trap 'rm -rf "$work"' EXIT
findings="$(dirname "$fuzzer")/../fuzz-findings/$name"
mkdir -p "$work/corpus" "$work/tmp" "$findings"
# The target's temporary files stay in the run's own folder.
export TMPDIR="$work/tmp"
# A fault of either sanitizer ends the run; an allocation the target's own
# limits should have refused is found by libFuzzer's limit, not returned
# as null.
export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1:allocator_may_return_null=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
# Leaks wholly inside system libraries are known (as in `make sanitize`).
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$(cd "$(dirname "$0")/../support" && pwd)/lsan.supp:print_suppressions=0}"
# New inputs go to the copy; the seeds are read from the tree as they are.
# One input may take 120 s: the largest the targets' bounds let through
# take up to 3 s under the sanitizers alone, and ten to forty times that on
# a busy machine; an input past 120 s is a finding (a loop, or a cost out of
# proportion to the bounds), not the machine's load.
"$fuzzer" -max_total_time="${KV_FUZZ_SECONDS:-120}" -timeout=120 -rss_limit_mb=3072 \
  -print_final_stats=1 -artifact_prefix="$findings/" "$@" "$work/corpus" "$corpus"
