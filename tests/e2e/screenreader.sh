#!/usr/bin/env bash
# The notice as a screen reader meets it through the real AT-SPI registry, and Exit pressed
# through its accessible action.
#   screenreader.sh PROGRAM        (inside xsession.sh, then session.sh --accessibility)
set -u
PROGRAM=$1
here=$(cd "$(dirname "$0")" && pwd)
. "$here/lib.sh"
. "$here/../release.sh"

start_program
[ -n "$(notice_window)" ] || { fail "no notice window"; finish; }
tab=$'\t'
expected="Quillbrook_Setup_1.0.0.209
0${tab}dialog${tab}Quillbrook New Release Info${tab}
1${tab}link${tab}$site_host${tab}Press
1${tab}image${tab}Quillbrook${tab}
1${tab}paragraph${tab}        Please, visit ${tab}
1${tab}paragraph${tab}      The version of Quillbrook you are trying to install  is out of date and has been replaced by a newer release.${tab}
1${tab}paragraph${tab}Dear User, ${tab}
1${tab}paragraph${tab}'Download Now' button below to get the latest version of the program.${tab}
1${tab}paragraph${tab} or  press on the ${tab}
1${tab}link${tab}$site_host${tab}Press
1${tab}paragraph${tab}$version_line${tab}
1${tab}push button${tab}Exit${tab}Press,SetFocus
1${tab}push button${tab}Download Now${tab}Press,SetFocus"
check "the accessible tree: the program's title, a dialog named by its caption, its texts, links and buttons" \
    "$expected" "$(timeout 30 "$here/atspi.py" tree)"
timeout 30 "$here/atspi.py" press Exit
wait_program
check "pressing Exit through its accessible action ends the program with exit code 0" 0 "$rc"
finish
