#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless (the X tests start X servers
# of their own): the Windows programs under wine, then the Linux program. Every stage runs: a
# failed build skips only its own tests. A table of the stages, their times and results ends
# the run, then the tests' count as one line (a failed build counting as one failure); the exit
# code is 1 when anything failed.
set -uo pipefail
cd "$(dirname "$0")/.."
. scripts/stage.sh
passed=0 failed=0 skipped=0

# Runs the tests of one build folder with ctest, its output kept in FOLDER/tests.log, and adds
# them to the counts; the stage's result names those that failed.
run_tests() {  # run_tests FOLDER
    local log=$1/tests.log status=0 summary total failures skipping failing
    ctest --test-dir "$1" --output-on-failure --parallel "$(nproc)" 2>&1 | tee "$log" || status=$?
    summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+$' "$log" | tail -n 1)
    if [ -z "$summary" ]; then
        stage_result="ctest gave no summary"
        failed=$((failed + 1))
        return 1
    fi
    total=${summary##* } failures=$(echo "$summary" | sed 's/.*, \([0-9]*\) tests\? failed.*/\1/')
    skipping=$(sed -n '/^The following tests did not run:/,/^$/p' "$log" | grep -c '(Skipped)$')
    failing=$(sed -n '/^The following tests FAILED:/,/^[^[:space:]]/ s/^[[:space:]]*[0-9]* - \(.*\) (.*)$/\1/p' "$log")
    passed=$((passed + total - failures - skipping)) failed=$((failed + failures)) skipped=$((skipped + skipping))
    stage_result="$((total - failures - skipping)) of $total passed, $skipping skipped"
    [ "$failures" -eq 0 ] && return "$status"
    stage_result="$stage_result; failed: $(echo $failing)"
    return 1
}
# Builds with SCRIPT, then runs the tests of FOLDER, or says that they could not run.
build_and_test() {  # build_and_test PLATFORM SCRIPT FOLDER
    if stage "$1 build" "$2"; then
        stage "$1 tests" run_tests "$3"
    else
        failed=$((failed + 1))
        skip_stage "$1 tests" "the $1 build failed"
    fi
}

# What is missing is installed once for both; a failure shows in the builds that follow.
stage "installing" scripts/install-deps.sh windows
build_and_test Windows scripts/build-windows.sh build-win64
build_and_test Linux scripts/build.sh build
stage_summary
echo "tests: $passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
