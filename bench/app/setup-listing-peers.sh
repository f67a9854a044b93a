#!/usr/bin/env bash
# The tool bench_listing measures the workspace's folder listing against:
# Debian's ImageMagick (mogrify -thumbnail).
set -euo pipefail
. "$(dirname "$0")/../support/install-missing.sh"
install_missing imagemagick
