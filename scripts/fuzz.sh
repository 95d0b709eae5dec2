#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan + UBSan) and runs each for a while.
# Usage: scripts/fuzz.sh [seconds per target, default 60] [target ...]
# The corpus grows in build/fuzz/corpus/<target>/ and is kept between runs; a crashing input is
# written to build/fuzz/findings/ and the script fails.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(prefs_file_fuzz content_loader_fuzz)
scripts/setup.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j 3 >/dev/null

out=build/fuzz
mkdir -p "$out/findings"
# Seeds: the shipped files. A content input is one byte choosing the file, then its text.
mkdir -p "$out/seeds/prefs_file_fuzz" "$out/seeds/content_loader_fuzz"
cp fuzz/seeds/prefs/* "$out/seeds/prefs_file_fuzz/"
i=0
# The files in the loader's own order (its kContentFiles), so the byte picks the same file.
for f in $(sed -n '/kContentFiles =/,/;/p' content/content_loader.h | grep -o '[a-z_]*\.json'); do
  { printf "\\x$(printf %02x $i)"; cat "content/data/$f"; } > "$out/seeds/content_loader_fuzz/$f"
  i=$((i + 1))
done

for t in "${targets[@]}"; do
  mkdir -p "$out/corpus/$t"
  dict=()
  [ "$t" = prefs_file_fuzz ] && dict=(-dict=fuzz/prefs.dict)
  echo "fuzzing $t for ${seconds}s" >&2
  "$out/fuzz/$t" "$out/corpus/$t" "$out/seeds/$t" "${dict[@]}" -max_total_time="$seconds" -max_len=65536 \
    -artifact_prefix="$out/findings/$t-" -print_final_stats=1 2>"$out/$t.log" \
    || { tail -40 "$out/$t.log" >&2; echo "$t found a failing input (see $out/findings/)" >&2; exit 1; }
  grep -E "^stat::number_of_executed_units|^Done" "$out/$t.log" >&2 || true
done
