#!/usr/bin/env bash
# Runs one test executable with its own empty HOME and XDG folders, so no test
# reads or writes real user data, and fails it when it ends before QtTest's
# totals. Usage: run-test.sh offscreen|xvfb <exe> [args]
set -u
mode=$1; shift
tmp=$(mktemp -d "${TMPDIR:-/tmp}/kvtest.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
# TMPDIR too: parallel tests never share a temporary folder.
export HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" XDG_CONFIG_HOME="$tmp/config" \
       XDG_CACHE_HOME="$tmp/cache" XDG_RUNTIME_DIR="$tmp/run" KV_TEST_TMP="$tmp" TMPDIR="$tmp/tmp"
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR" "$TMPDIR"
chmod 700 "$XDG_RUNTIME_DIR"
# The weekly update check is never due in a test (a last check in the
# future is not), neither in the test program nor in the program it may
# start; the tests of the check remove the key.
for app in "$(basename "$1")" kestavon-scanner; do
  mkdir -p "$XDG_DATA_HOME/$app/ini"
  printf '[OTA]\nLastAutoCheckTime=9999-12-31T00:00:00\n' > "$XDG_DATA_HOME/$app/ini/application.ini"
done
# The virtual camera is every test's camera, also on a machine with a real
# one plugged in; a test that wants real cameras says so itself.
export KV_VIRTUAL_CAMERA="${KV_VIRTUAL_CAMERA-virtual}"
# The test's output goes on to CTest as it comes, and is kept to be read at
# the end.
output="$tmp/output"
if [ "$mode" = xvfb ]; then
  unset QT_QPA_PLATFORM
  # No GL for the windows, as the program's own start has it (raster
  # widgets): Mesa's driver, loaded for GLX and unloaded at exit, leaves an
  # allocation the sanitizers' leak check reports.
  export QT_XCB_GL_INTEGRATION=none
  # Start the free-display search at a number of our own, so tests started
  # at the same moment do not race for the same display.
  # KV_XVFB_SCREEN: a test of the window on a smaller screen.
  xvfb-run -a -n $((100 + $$ % 800)) -s "-screen 0 ${KV_XVFB_SCREEN:-1920x1080x24}" "$@" | tee "$output"
else
  export QT_QPA_PLATFORM=offscreen
  "$@" | tee "$output"
fi
status=${PIPESTATUS[0]}
# A test passed only if QtTest came to its totals: a process that ended
# before them with exit code 0 (a sanitizer's runtime that ends it so, an
# exit in the code under test) did not run all its tests.
started=$(grep -c '^\*\*\*\*\*\*\*\*\* Start testing of ' "$output")
totals=$(grep -c '^Totals: ' "$output")
if [ "$status" -eq 0 ] && { [ "$started" -eq 0 ] || [ "$totals" -lt "$started" ]; }; then
  echo "run-test.sh: $(basename "$1") ended before QtTest's totals: failed" >&2
  status=1
fi
exit "$status"
