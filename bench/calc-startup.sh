#!/usr/bin/env bash
# Times orbisk-calc as a whole process against /usr/bin/printf printing the
# same two lines, with hyperfine (installed when missing). Goal: at most 1.5
# times printf's time.  Usage: bench/calc-startup.sh [BUILD_DIR]
set -euo pipefail
build=$(realpath "${1:-build}")
command -v hyperfine >/dev/null || { apt-get update -qq && apt-get install -y -qq hyperfine >/dev/null; }
calc="$build/src/calc/orbisk-calc"
export LC_ALL=C.UTF-8
hyperfine -N --warmup 200 --runs 3000 --export-json /tmp/orbisk-calc-startup.json \
  "$calc 19.05 56 10" "/usr/bin/printf 29\n9.865\n" >/dev/null
python3 - <<'PY'
import json
r = json.load(open("/tmp/orbisk-calc-startup.json"))["results"]
calc, printf = r[0]["median"], r[1]["median"]
print(f"orbisk-calc median {calc*1e6:.0f} us, printf median {printf*1e6:.0f} us, ratio {calc/printf:.2f} (goal <= 1.5)")
PY
