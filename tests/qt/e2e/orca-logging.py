#!/usr/bin/python3
# Runs Orca, the screen reader, with its debug log written line by line, so that what it says
# can be read while it runs. Orca opens that log with a buffer, which a test would only see at
# its exit.
#   orca-logging.py LOG
import builtins
import sys

log = sys.argv[1]
plain_open = builtins.open


def open_log_unbuffered(file, mode="r", *args, **kwargs):
    if file == log:
        return plain_open(file, mode, 1)
    return plain_open(file, mode, *args, **kwargs)


builtins.open = open_log_unbuffered
sys.argv = ["/usr/bin/orca", "--debug-file", log]
exec(compile(plain_open("/usr/bin/orca").read(), "/usr/bin/orca", "exec"))
