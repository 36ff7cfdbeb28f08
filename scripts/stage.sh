# Runs the stages of a script, says how long each took as it ends, and keeps a line per stage
# for the table that stage_summary prints at the end.
#   stage NAME COMMAND...       runs COMMAND; its exit code is the stage's
#   skip_stage NAME REASON      notes a stage that could not run
#   stage_result TEXT           set by COMMAND's caller to say more than passed / failed
stage_lines=()
stage_result=""
stage() {
    local name=$1 start=$SECONDS status=0
    shift
    stage_result=""
    "$@" || status=$?
    echo "==> $name: $((SECONDS - start)) s"
    if [ "$status" -eq 0 ]; then
        stage_note "$name" "$((SECONDS - start)) s" "passed${stage_result:+ ($stage_result)}"
    else
        stage_note "$name" "$((SECONDS - start)) s" "FAILED${stage_result:+ ($stage_result)}"
    fi
    return "$status"
}
skip_stage() { stage_note "$1" "-" "skipped: $2"; }
stage_note() { stage_lines+=("$(printf '%-16s %7s  %s' "$@")"); }
stage_summary() {
    printf '%s\n' "" "stage               time  result" "${stage_lines[@]}"
}
