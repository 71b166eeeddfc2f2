#!/usr/bin/env bash
# The start as a player meets it: scripts/run, already built, from the
# command to the first frame that draws the hall (the fade from the login
# screen into the hall begins), less the waits the start is made of: the
# splash's 0.5 s before it asks for the login, the host's 200 ms login answer
# and the 0.1 s between that answer and the hall. Each line of the run's
# output is stamped as it arrives; the hall's frame is the first "scene:"
# line after the login scene's. The runs are headless (frames keep to the
# wall clock) and use a data folder of their own. The target is 300 ms.
#
#   bench/launch.sh [RUNS]    RUNS timed runs (default 5) after one that
#                             builds if needed and warms the caches
#
# Prints each run and the median in milliseconds. With LAUNCH_TRACE=1 each
# run's lines are printed too, stamped with their milliseconds since the
# command, to see where the time goes. BUILD_DIR and JOBS are passed on to
# scripts/run.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

runs="${1:-5}"
if ! [[ "$runs" =~ ^[0-9]+$ ]] || [ "$runs" -lt 1 ]; then
    echo "launch: the number of runs must be a whole number above 0, not '$runs'" >&2
    exit 2
fi
fixed_waits_ms=800

data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

# Microseconds of the wall clock, from bash's own clock (no process started).
now_us() {
    local t="$EPOCHREALTIME"
    echo "${t/./}"
}

# One run: prints the milliseconds to the hall's first frame, less the waits.
once() {
    local start line stamp hall="" login=0
    start="$(now_us)"
    while IFS= read -r line; do
        stamp="$(now_us)"
        if [ "${LAUNCH_TRACE:-0}" = 1 ]; then printf '%6d ms  %s\n' $(((stamp - start) / 1000)) "$line" >&2; fi
        if [ -z "$hall" ] && [[ "$line" == "scene: "* ]]; then
            if [ "$login" -eq 1 ]; then hall="$stamp"; fi
            [ "$line" = "scene: LoginScene" ] && login=1
        fi
    done < <(XDG_DATA_HOME="$data" bash "$root/scripts/run" --headless --seconds 1.5 2>&1)
    if [ -z "$hall" ]; then
        echo "launch: the run never showed the hall (see: XDG_DATA_HOME=$data scripts/run --headless)" >&2
        return 1
    fi
    echo $(((hall - start) / 1000 - fixed_waits_ms))
}

once >/dev/null
results=()
for ((i = 1; i <= runs; i++)); do
    ms="$(once)"
    results+=("$ms")
    echo "run $i: ${ms} ms"
done
sorted=($(printf '%s\n' "${results[@]}" | sort -n))
echo "median: ${sorted[$(((runs - 1) / 2))]} ms from the command to the hall's first frame, less ${fixed_waits_ms} ms of fixed waits"
