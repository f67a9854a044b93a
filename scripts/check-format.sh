#!/usr/bin/env bash
# Checks that every tracked C++ file is as clang-format leaves it (the
# .clang-format files of the tree). Lists the files that differ and exits
# non-zero if any does; `clang-format -i <file>` fixes one.
set -euo pipefail
cd "$(dirname "$0")/.."
CLANG_FORMAT=${CLANG_FORMAT:-clang-format}
if ! command -v "$CLANG_FORMAT" >/dev/null 2>&1; then
    echo "check-format: $CLANG_FORMAT not found (Debian package clang-format)" >&2
    exit 2
fi
files=$(git ls-files -- '*.cpp' '*.h' '*.c' | wc -l)
# One clang-format for many files; it names each place that differs.
report=$(git ls-files -z -- '*.cpp' '*.h' '*.c' \
    | xargs -0 -n 100 "$CLANG_FORMAT" --dry-run -Werror 2>&1 >/dev/null || true)
bad=$(printf '%s\n' "$report" | sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: .*-Wclang-format-violations.*/\1/p' | sort -u)
other=$(printf '%s\n' "$report" | grep -E '^(error|.*: error: )' | grep -v -e '-Wclang-format-violations' || true)
if [ -n "$other" ]; then
    printf 'check-format: clang-format failed:\n%s\n' "$other" >&2
    exit 2
fi
if [ -n "$bad" ]; then
    echo "check-format: $(printf '%s\n' "$bad" | wc -l) of $files files differ from clang-format (fix: clang-format -i <file>):"
    printf '  %s\n' $bad
    exit 1
fi
echo "check-format: all $files files formatted"
