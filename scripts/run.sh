#!/usr/bin/env bash
# Sets up, builds and starts zeitgleichung in the folder that holds its title page.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
cmake --preset release -S "$root" >/dev/null
cmake --build --preset release --target zeitgleichung -j "$(nproc)"
cd "$root/share"
exec "$root/build/release/zeitgleichung" "$@"
