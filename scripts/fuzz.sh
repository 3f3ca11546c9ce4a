#!/usr/bin/env bash
# Builds the fuzz targets and runs each for a fixed time (default 30 s) on its seed corpus.
#   bash scripts/fuzz.sh            short pass, as scripts/test.sh runs it
#   bash scripts/fuzz.sh 600        a deep run of ten minutes per target
#   bash scripts/fuzz.sh 600 bmp    one target only (bmp, script or textfile)
# The seed corpus is fuzz/corpus/<bmp|script|text>/; new inputs that increase coverage are
# kept in build/fuzz/corpus/<target>/ and used again by the next run. A crash, a sanitizer
# report, a hang (10 s for one input) or more memory than a target needs (512 MB for the
# script and the text pages, whose readers are bounded; 2 GB for the BMP reader, whose
# pictures may be large) is a finding: the input
# is written to build/fuzz/fuzz_<target>-crash-* (or -timeout-*, -oom-*), the log's end is
# shown and the script fails. A finding is replayed by running the target on that file:
#   build/fuzz/fuzz/fuzz_bmp build/fuzz/fuzz_bmp-crash-...
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-30}"
targets="${2:-bmp script textfile}"
cd "$root"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target fuzz_bmp fuzz_script fuzz_textfile
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
status=0
for target in $targets; do
  corpus_in="$root/fuzz/corpus/${target/textfile/text}"
  corpus_out="$root/build/fuzz/corpus/$target"
  log="$root/build/fuzz/fuzz_$target.log"
  mkdir -p "$corpus_out"
  memory=512
  [ "$target" = bmp ] && memory=2048
  echo "== fuzz_$target for ${seconds}s"
  if ! (cd "$root/build/fuzz" && "./fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
        -timeout=10 -rss_limit_mb="$memory" -artifact_prefix="$root/build/fuzz/fuzz_$target-" \
        "$corpus_out" "$corpus_in" 2>"$log"); then
    echo "fuzz_$target found a fault:"; tail -40 "$log"; status=1
  elif grep -q 'runtime error\|ERROR: \(Address\|Leak\)Sanitizer' "$log"; then
    echo "fuzz_$target: a sanitizer report:"; grep -m 5 -A 10 'runtime error\|ERROR:' "$log"; status=1
  else
    grep -E 'stat::number_of_executed_units|stat::new_units_added' "$log" || true
  fi
done
exit $status
