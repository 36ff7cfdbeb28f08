#!/usr/bin/env bash
# Signs the Windows release file (Authenticode, SHA-256) with the publisher's code-signing
# certificate, time-stamped by the publisher's RFC 3161 server, checks the signature, then
# writes its SHA256SUMS anew. The key comes from a PKCS#11 token (a hardware key, as every new
# code-signing key is kept) or from a PKCS#12 file; its PIN or password is read from a file,
# never from the command line. The product's name and address go into the signature, where
# Windows shows them.
#
#   sign-windows.sh --pkcs11-module LIBRARY --certificate FILE|--pkcs11-cert URI --key URI
#                   [--chain FILE] [--password-file FILE] --timestamp URL [PROGRAM]
#   sign-windows.sh --pkcs12 FILE [--chain FILE] [--password-file FILE] --timestamp URL [PROGRAM]
#
# --chain FILE adds the issuer's intermediate certificates (PEM), which a token seldom holds and
# without which Windows cannot trace the certificate to a root it trusts. The signature must
# then verify against the system's roots (--ca-file FILE: against those in FILE instead), with
# its time stamp where one was asked for; otherwise nothing is changed and the script fails.
# PROGRAM is build-win32/app/Quillbrook_Setup_100209.exe unless given. --no-timestamp signs
# without a time stamp: for test signatures only (a signature without one stops being valid when
# the certificate expires). Removing the signature (osslsigncode remove-signature) gives the
# unsigned build's bytes again.
set -euo pipefail
project=$(cd "$(dirname "$0")/.." && pwd)
usage() { sed -n '2,22p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }

program=$project/build-win32/app/Quillbrook_Setup_100209.exe
key=() timestamp="" stamped=yes roots=()
while [ $# -gt 0 ]; do
    case "$1" in
        --pkcs12) key+=(-pkcs12 "$2"); shift 2 ;;
        --pkcs11-module) key+=(-pkcs11module "$2"); shift 2 ;;
        --pkcs11-cert) key+=(-pkcs11cert "$2"); shift 2 ;;
        --certificate) key+=(-certs "$2"); shift 2 ;;
        --key) key+=(-key "$2"); shift 2 ;;
        --password-file) key+=(-readpass "$2"); shift 2 ;;
        --chain) key+=(-ac "$2"); shift 2 ;;
        --ca-file) roots=(-CAfile "$2" -TSA-CAfile "$2"); shift 2 ;;
        --timestamp) timestamp=$2; shift 2 ;;
        --no-timestamp) stamped=no; shift ;;
        -*) usage ;;
        *) program=$1; shift ;;
    esac
done
[ ${#key[@]} -gt 0 ] || { echo "sign-windows.sh: no certificate given" >&2; usage; }
if [ "$stamped" = yes ] && [ -z "$timestamp" ]; then
    echo "sign-windows.sh: no time-stamp server given (--timestamp URL)" >&2
    usage
fi
[ -f "$program" ] || { echo "sign-windows.sh: no program file $program (build it first: scripts/build-windows.sh)" >&2; exit 1; }
# osslsigncode, and OpenSSL's PKCS#11 engine, through which it reaches a token.
"$project/scripts/install-deps.sh" signing

product=$(sed -n 's/^#define VERSION_PRODUCT_NAME "\(.*\)"$/\1/p' "$project/app/version.h")
address=$(sed -n 's/.*HomePageAddress\[\] = "\(.*\)";.*/\1/p' "$project/notice/qbsetupMain.cpp")
stamp=()
[ "$stamped" = yes ] && stamp=(-ts "$timestamp")

signed=$(mktemp "$(dirname "$program")/.signing-XXXXXX")
trap 'rm -f "$signed"' EXIT
rm -f "$signed"
osslsigncode sign "${key[@]}" -h sha256 -n "$product" -i "$address" "${stamp[@]}" -in "$program" -out "$signed" >/dev/null

if ! report=$(osslsigncode verify "${roots[@]}" -in "$signed" 2>&1) || ! grep -q '^Signature verification: ok' <<<"$report"; then
    echo "sign-windows.sh: the signature does not verify (is the issuer's chain given with --chain?); $program is unchanged:" >&2
    grep -iE 'error|fail|unable' <<<"$report" | head -n 5 >&2
    exit 1
fi
if [ "$stamped" = yes ] && ! grep -qE '^\s*Timestamp time:' <<<"$report"; then
    echo "sign-windows.sh: the signature carries no time stamp from $timestamp; $program is unchanged" >&2
    exit 1
fi
mv "$signed" "$program"
(cd "$(dirname "$program")" && sha256sum "$(basename "$program")" >SHA256SUMS)
echo "signed: $program"
grep -E '^\s*(Subject|Message digest algorithm|Text description|URL description|Timestamp time):' <<<"$report" |
    sed 's/^\s*//' | sort -u
