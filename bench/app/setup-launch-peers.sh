#!/usr/bin/env bash
# The tool bench_launch measures the program's start against: Debian's
# ffplay (and ffmpeg, which makes the MJPEG stream it plays).
set -euo pipefail
. "$(dirname "$0")/../support/install-missing.sh"
install_missing ffmpeg
