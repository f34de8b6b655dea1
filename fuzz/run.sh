#!/bin/bash
# Runs every fuzz target built in BUILD/fuzz/ for SECONDS seconds, all at
# once, each on its seed corpus fuzz/corpus/<name>/ and a working corpus of
# its own in BUILD/fuzz-corpus/<name>/, with its log in BUILD/fuzz-logs/.
# Fails when a target finds a fault; the input that caused it is kept in
# BUILD/fuzz-crashes/.
#   fuzz/run.sh BUILD SECONDS
set -uo pipefail
# Absolute paths: the targets that read record files work in a directory of
# their own.
build=$(cd "$1" && pwd)
seconds=$2
seeds=$(cd "$(dirname "$0")" && pwd)/corpus
mkdir -p "$build/fuzz-corpus" "$build/fuzz-logs" "$build/fuzz-crashes"

names=()
pids=()
for target in "$build"/fuzz/*_fuzz; do
  name=$(basename "$target" _fuzz)
  mkdir -p "$build/fuzz-corpus/$name"
  "$target" -max_total_time="$seconds" -artifact_prefix="$build/fuzz-crashes/$name-" \
    "$build/fuzz-corpus/$name" "$seeds/$name" >"$build/fuzz-logs/$name.log" 2>&1 &
  names+=("$name")
  pids+=("$!")
done
if [ ${#names[@]} -eq 0 ]; then
  echo "no fuzz targets in $build/fuzz" >&2
  exit 1
fi

failed=0
for i in "${!names[@]}"; do
  name=${names[$i]}
  if wait "${pids[$i]}"; then
    echo "$name: $(grep -m1 '^Done' "$build/fuzz-logs/$name.log")"
  else
    failed=1
    echo "$name: FAULT FOUND (log $build/fuzz-logs/$name.log)"
    tail -n 40 "$build/fuzz-logs/$name.log"
  fi
done
exit $failed
