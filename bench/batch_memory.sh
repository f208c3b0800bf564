#!/usr/bin/env bash
# Peak memory of quarrion-batch on one large input: `links --presets` and `text` over one file of
# 1, 16 and 100 MB of saved posts (the posts of bench/batch.sh), as peak resident set size
# (/usr/bin/time -f %M) and bytes per input byte, against the goals (links 8, text 4, met at 100 MB;
# on small files the program's start-up dominates, so the start-up alone is measured and left out too).
# Usage: bench/batch_memory.sh [data folder] [sizes in MB...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/${BUILD_DIR:-build}
data=${1:-$(mktemp -d)}
shift || true
sizes=("${@:-1 16 100}")
read -r -a sizes <<<"${sizes[*]}"
batch=$build/program/quarrion-batch
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install time)" >&2; exit 1; }

for mb in "${sizes[@]}"; do
  [ -f "$data/big-$mb.txt" ] && continue
  python3 "$root/bench/forum_posts.py" --file "$data/big-$mb.txt" "$mb"
done

: >"$data/empty.txt"
# The start-up alone, per command: its peak on an empty input.
startup() {
  /usr/bin/time -f '%M' -o "$data/time.txt" "$batch" "$@" "$data/empty.txt" >/dev/null
  cat "$data/time.txt"
}
printf '%-8s %8s %10s %10s %12s %6s %14s\n' command MB seconds "peak MiB" "bytes/byte" goal "above start-up"
for command in links text; do
  goal=$([ "$command" = links ] && echo 8 || echo 4)
  if [ "$command" = links ]; then start=$(startup links --presets); else start=$(startup text); fi
  for mb in "${sizes[@]}"; do
    file=$data/big-$mb.txt
    args=(text "$file")
    [ "$command" = links ] && args=(links --presets "$file")
    /usr/bin/time -f '%M %e' -o "$data/time.txt" "$batch" "${args[@]}" >/dev/null
    read -r kib seconds <"$data/time.txt"
    bytes=$(stat -c %s "$file")
    awk -v c="$command" -v b="$bytes" -v k="$kib" -v s="$seconds" -v g="$goal" -v z="$start" \
      'BEGIN { printf "%-8s %8.1f %10.2f %10.1f %12.2f %6d %14.2f\n", c, b / 1e6, s, k / 1024, k * 1024 / b, g, (k - z) * 1024 / b }'
  done
done
