#!/usr/bin/env bash
# Builds the fuzz preset and runs every fuzz target in parallel for SECONDS each (default 60),
# from the seed corpora under tests/fuzz/corpus/<target>/. New inputs gather in
# build/fuzz/work/<target>/; an input that crashes is copied to tests/fuzz/regressions/<target>/,
# which the plain test runs replay. Prints executions, coverage and crashes per target; exits 1
# when any target crashed.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds="${1:-60}"
if ! [[ "$seconds" =~ ^[0-9]+$ ]] || [ "$seconds" -lt 1 ]; then
  echo "usage: tools/fuzz.sh [SECONDS]" >&2
  exit 2
fi
targets=(scene template data_asset remote_table scripted_input json_record wav store)

cmake --preset fuzz >/dev/null || exit 1
cmake --build --preset fuzz -j "${FUZZ_BUILD_JOBS:-4}" || exit 1

out=build/fuzz/work
mkdir -p "$out"
export CAT_CONTENT_DIR="$PWD/content"
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$out/$t/corpus" "$out/$t/artifacts"
  rm -f "$out/$t/artifacts"/*
  build/fuzz/bin/fuzz_"$t" "$out/$t/corpus" "tests/fuzz/corpus/$t" \
    -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$out/$t/artifacts/" >"$out/$t/log.txt" 2>&1 &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid"; done

status=0
printf '%-16s %12s %8s %8s %8s\n' target executions cov features crashes
for t in "${targets[@]}"; do
  log="$out/$t/log.txt"
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*')
  ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*')
  crashes=0
  for a in "$out/$t/artifacts"/*; do
    [ -e "$a" ] || continue
    crashes=$((crashes + 1))
    mkdir -p "tests/fuzz/regressions/$t"
    cp "$a" "tests/fuzz/regressions/$t/"
  done
  if [ "$crashes" -gt 0 ] || ! grep -q 'Done [0-9]* runs\|DONE' "$log"; then status=1; fi
  printf '%-16s %12s %8s %8s %8s\n' "$t" "${execs:-?}" "${cov:-?}" "${ft:-?}" "$crashes"
done
[ "$status" -eq 0 ] || echo "some target crashed or stopped early: see $out/<target>/log.txt and tests/fuzz/regressions/" >&2
exit "$status"
