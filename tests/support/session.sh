#!/usr/bin/env bash
# Runs COMMAND as on a desktop: on a session bus and in a runtime folder of its own; with
# --accessibility, also with the accessibility bus switched on, as a screen reader does (exit
# code 77, skipped, where there is none to switch on).
#   session.sh [--accessibility] COMMAND [ARGUMENT...]
set -euo pipefail
# A runtime folder of its own too, where the accessibility bus puts its socket (without one it
# goes under HOME, where another session's would replace it).
if [ -z "${PRIVATE_SESSION_BUS:-}" ]; then
    runtime=$(mktemp -d)
    chmod 700 "$runtime"
    trap 'rm -rf "$runtime"' EXIT
    # What the bus says goes nowhere; what COMMAND says to standard error is kept (on 3, which
    # dbus-run-session passes on).
    XDG_RUNTIME_DIR=$runtime PRIVATE_SESSION_BUS=1 dbus-run-session -- "$0" "$@" 3>&2 2>/dev/null
    exit
fi
{ true >&3; } 2>/dev/null && exec 2>&3 3>&-
if [ "$1" = --accessibility ]; then
    shift
    gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
        --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled '<true>' >/dev/null 2>&1 ||
        { echo "SKIPPED: no accessibility bus can be started here (at-spi2-core)"; exit 77; }
fi
exec "$@"
