#!/usr/bin/env bash
# Runs one share of a Qt Test executable's cases, so that a long test can run as several CTest
# entries, each far inside the time-out on a machine busy with other work.
#
#   tests/runshare.sh TEST P N
#
# The cases are the test's functions, each data row one case, as "TEST -datatags" lists them;
# share P (0 to N-1) takes every N-th of them, starting at the P-th. The shares together take
# every case, also one added later, and each case once.
set -euo pipefail

if [ $# -ne 3 ] || ! [[ $2 =~ ^[0-9]+$ && $3 =~ ^[0-9]+$ ]] || [ "$2" -ge "$3" ]; then
    echo "usage: $0 TEST P N (0 <= P < N)" >&2
    exit 2
fi
test=$1
share=$2
shares=$3

# Each line is "Class function" or "Class function tag", the tag possibly with blanks.
listing=$("$test" -datatags)
cases=()
while IFS= read -r line; do
    [ -n "$line" ] || continue
    rest=${line#* }
    function=${rest%% *}
    if [ "$rest" = "$function" ]; then
        cases+=("$function")
    else
        cases+=("$function:${rest#* }")
    fi
done <<<"$listing"
if [ ${#cases[@]} -eq 0 ]; then
    echo "$test lists no cases" >&2
    exit 1
fi

chosen=()
for ((i = share; i < ${#cases[@]}; i += shares)); do
    chosen+=("${cases[$i]}")
done
if [ ${#chosen[@]} -eq 0 ]; then
    echo "Share $share of $shares of $test takes none of its ${#cases[@]} cases."
    exit 0
fi
exec "$test" "${chosen[@]}"
