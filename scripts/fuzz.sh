#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one for a bounded time,
# starting from its seed corpus in fuzz/corpus/<target>/ (which also holds the
# inputs of earlier findings, replayed first). Fails when any target finds a
# crash, a sanitizer report, a broken check or an input that takes too long.
#
# Usage: scripts/fuzz.sh [target...]
#   FUZZ_SECONDS           run time per target (default 30)
#   QUILLMAR_FUZZ_BUILD_DIR build folder (default build-fuzz)
# Findings are written to <build folder>/findings/, one file per input.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${QUILLMAR_FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${FUZZ_SECONDS:-30}
targets=("$@")
[ "${#targets[@]}" -gt 0 ] ||
    targets=(fuzz_datafile fuzz_clipboardimport fuzz_exportfilename fuzz_codepatterns
        fuzz_wordscanner fuzz_storycounter)

"$root/scripts/install-deps.sh"
CC=clang CXX=clang++ cmake -S "$root" -B "$build_dir" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLMAR_FUZZ=ON
cmake --build "$build_dir" --parallel --target "${targets[@]}"

findings="$build_dir/findings"
mkdir -p "$findings"
failed=()
for target in "${targets[@]}"; do
    # New inputs go into the first folder only, so the seeds stay as committed.
    corpus="$build_dir/corpus/$target"
    log="$build_dir/$target.log"
    mkdir -p "$corpus"
    echo "== $target: ${seconds} s"
    if QT_QPA_PLATFORM=offscreen LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp" \
        "$build_dir/fuzz/$target" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="$findings/$target-" \
        "$corpus" "$root/fuzz/corpus/$target" >"$log" 2>&1; then
        grep -E '^stat::number_of_executed_units' "$log" || true
    else
        failed+=("$target")
        grep -E 'FINDING|ERROR|SUMMARY|Test unit written' "$log" || tail -n 40 "$log"
    fi
done

if [ "${#failed[@]}" -gt 0 ]; then
    echo "fuzzing found faults in: ${failed[*]} (logs in $build_dir, inputs in $findings)" >&2
    exit 1
fi
echo "fuzzing found nothing in ${#targets[@]} targets"
