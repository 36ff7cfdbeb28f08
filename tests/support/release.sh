#!/usr/bin/env bash
# The release values as the notice's sources hold them (docs/release.md, "Preparing the notice for
# the next release"), so that the tests and the benchmark follow a new release by themselves.
# Sourced, it sets download, home_page, site_host and version_line; run, it prints them as
# NAME=value lines for the build.
notice=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../notice" && pwd)

# The quoted text of PROPERTY in the form description's object OBJECT (a control of its own,
# with no objects inside it).
form_text() {  # form_text OBJECT PROPERTY
    awk -v object="$1:" -v property="$2" '
        $1 == "object" { inside = ($2 == object) }
        inside && $1 == property && $2 == "=" {
            sub(/^[^=]*= *\047/, ""); sub(/\047$/, ""); gsub(/\047\047/, "\047"); print; exit
        }' "$notice/qbsetupMain.dfm"
}

download=$(form_text bbtnDownloadNow Hint)
site_host=$(form_text Label10 Caption)
version_line=$(form_text Label12 Caption)
home_page=$(sed -n 's/.*HomePageAddress\[\] = "\(.*\)";.*/\1/p' "$notice/qbsetupMain.cpp")

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    for name in download home_page site_host version_line; do
        [ -n "${!name}" ] || { echo "release.sh: no $name found in $notice" >&2; exit 1; }
        echo "$name=${!name}"
    done
fi
