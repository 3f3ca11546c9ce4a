#!/usr/bin/env bash
# Sets up, builds and starts zeitgleichung in the folder that holds its title page; the
# arguments go to the program. ZG_JOBS sets the parallel compile jobs (default: all).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
cd "$root"
# The run preset builds the program alone, so the test tools need not be installed.
cmake --preset run >/dev/null
cmake --build --preset run --target zeitgleichung -j "${ZG_JOBS:-$(nproc)}"
cd "$root/share"
exec "$root/build/run/zeitgleichung" "$@"
