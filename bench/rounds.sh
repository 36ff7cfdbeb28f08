# The benchmark's rounds, for bench/run.sh and bench/run-windows.sh to source: ROUNDS rounds,
# in each one cycle of every PROGRAM through the command CYCLE (given the program's name, it
# prints the cycle driver's line, among whatever else the session prints); each good line goes
# to RESULTS as "PROGRAM line", a failed one is reported.
#   run_rounds ROUNDS RESULTS CYCLE PROGRAM...
run_rounds() {
    local count=$1 results=$2 one_cycle=$3 round name line
    shift 3
    for round in $(seq "$count"); do
        for name in "$@"; do
            line=$("$one_cycle" "$name" | grep -E '^(FAIL|[0-9])' | tail -n 1) || true
            case "$line" in
                FAIL*|"") echo "round $round, $name: ${line:-FAIL no result}" ;;
                *) echo "$name $line" >>"$results" ;;
            esac
        done
        echo "round $round of $count done" >&2
    done
}
