#!/usr/bin/env bash
# Builds the fuzz targets and runs each for a fixed time (default 30 s) on its seed corpus.
#   bash scripts/fuzz.sh            short pass, as the tests run it
#   bash scripts/fuzz.sh 600        a deep run of ten minutes per target
# New inputs that increase coverage are kept in build/fuzz/corpus/; crashes are written
# to build/fuzz/ as crash-* files and make the script fail.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-30}"
cd "$root"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target fuzz_bmp fuzz_script fuzz_textfile
status=0
for target in bmp script textfile; do
  corpus_in="$root/fuzz/corpus/${target/textfile/text}"
  corpus_out="$root/build/fuzz/corpus/$target"
  mkdir -p "$corpus_out"
  echo "== fuzz_$target for ${seconds}s"
  if ! (cd "$root/build/fuzz" && "./fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
        -timeout=10 -rss_limit_mb=2048 "$corpus_out" "$corpus_in" 2>"fuzz_$target.log"); then
    echo "fuzz_$target found a fault:"; tail -40 "$root/build/fuzz/fuzz_$target.log"; status=1
  else
    grep -E 'stat::number_of_executed_units|stat::new_units_added' "$root/build/fuzz/fuzz_$target.log" || true
  fi
done
exit $status
