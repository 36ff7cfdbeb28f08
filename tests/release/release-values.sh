#!/usr/bin/env bash
# The release values that the notice's sources hold agree with each other, so that a value
# mistyped when preparing the next release is caught before the file is published: both
# addresses are absolute http(s) addresses on the host that both links show, and the download's
# file name carries the version that the "Last Version" line names.
#   release-values.sh
set -u
. "$(dirname "$0")/../support/lib.sh"
. "$(dirname "$0")/../support/release.sh"

host_of() { sed -nE 's#^https?://([^/:?#]+)(/[^ ]*)?$#\1#p' <<<"$1"; }
check "the download address is an absolute http(s) address" yes "$( [ -n "$(host_of "$download")" ] && echo yes)"
check "the home page is an absolute http(s) address" yes "$( [ -n "$(host_of "$home_page")" ] && echo yes)"
check "the download lies on the host the links show" "$site_host" "$(host_of "$download")"
check "the home page lies on the host the links show" "$site_host" "$(host_of "$home_page")"
check "both links show the same host" "$site_host" "$(form_text Label11 Caption)"

version=$(sed -nE 's/^Last Version: v([0-9]+(\.[0-9]+)+) - .+$/\1/p' <<<"$version_line")
check "the version line names a version" yes "$( [ -n "$version" ] && echo yes)"
file=${download##*/}
check "the download's file name carries that version" yes \
    "$( [ -n "$version" ] && [[ "$file" == *"_${version}."* ]] && echo yes)"
finish
