# Runs one stage of a script and says how long it took:  stage NAME COMMAND...
stage() {
    local name=$1 start=$SECONDS
    shift
    "$@"
    echo "==> $name: $((SECONDS - start)) s"
}
