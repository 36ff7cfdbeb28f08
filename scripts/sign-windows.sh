#!/usr/bin/env bash
# Signs the Windows release file (Authenticode, SHA-256) with the publisher's code-signing
# certificate, time-stamped by the publisher's RFC 3161 server, checks the signature, then
# writes its SHA256SUMS anew. The key comes from a PKCS#11 token (a hardware key, as every new
# code-signing key is kept) or from a PKCS#12 file; its PIN or password is read from a file,
# never from the command line. The product's name and address go into the signature, where
# Windows shows them.
#
#   sign-windows.sh --pkcs11-module LIBRARY --certificate FILE|--pkcs11-cert URI --key URI
#                   [--chain FILE] [--password-file FILE] [--ca-file FILE]
#                   --timestamp URL|--no-timestamp [PROGRAM]
#   sign-windows.sh --pkcs12 FILE [--chain FILE] [--password-file FILE] [--ca-file FILE]
#                   --timestamp URL|--no-timestamp [PROGRAM]
#
# --chain FILE adds the issuer's intermediate certificates (PEM), which a token seldom holds and
# without which Windows cannot trace the certificate to a root it trusts. The signature must
# then verify against the system's roots (--ca-file FILE: against those in FILE instead, for an
# authority whose code-signing root is not among the system's), and so must the time stamp's own
# signature where one was asked for; otherwise nothing is changed and the script fails, showing
# what osslsigncode said. Revocation is not looked up here (Windows does that where the program
# runs): the one network request is the time stamp's. PROGRAM is
# build-win32/app/Quillbrook_Setup_100209.exe unless given, and keeps its mode. --no-timestamp
# signs without a time stamp: for test signatures only (a signature without one stops being
# valid when the certificate expires). Removing the signature (osslsigncode remove-signature)
# gives the unsigned build's bytes again.
set -euo pipefail
project=$(cd "$(dirname "$0")/.." && pwd)
usage() { sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; }
refuse() {  # refuse MESSAGE: a wrong command line
    echo "sign-windows.sh: $1 (usage: sign-windows.sh --help)" >&2
    exit 2
}

program=$project/build-win32/app/Quillbrook_Setup_100209.exe
pkcs12="" module="" certificate="" token_certificate="" key_uri="" password="" chain="" ca_file=""
timestamp="" stamped=yes
while [ $# -gt 0 ]; do
    case "$1" in
        --help | -h) usage; exit 0 ;;
        --no-timestamp) stamped=no; shift; continue ;;
        --pkcs12 | --pkcs11-module | --pkcs11-cert | --certificate | --key | --password-file | --chain | --ca-file | \
            --timestamp)
            [ $# -ge 2 ] && [ -n "$2" ] && [[ "$2" != --* ]] || refuse "$1 needs a value" ;;
        -*) refuse "unknown option $1" ;;
        *) program=$1; shift; continue ;;
    esac
    case "$1" in
        --pkcs12) pkcs12=$2 ;;
        --pkcs11-module) module=$2 ;;
        --pkcs11-cert) token_certificate=$2 ;;
        --certificate) certificate=$2 ;;
        --key) key_uri=$2 ;;
        --password-file) password=$2 ;;
        --chain) chain=$2 ;;
        --ca-file) ca_file=$2 ;;
        --timestamp) timestamp=$2 ;;
    esac
    shift 2
done
key=()
if [ -n "$pkcs12" ]; then
    [ -z "$module$certificate$token_certificate$key_uri" ] ||
        refuse "--pkcs12 takes the key and certificate from the file: no --pkcs11-module, --certificate, --pkcs11-cert or --key with it"
    key=(-pkcs12 "$pkcs12")
elif [ -n "$module$certificate$token_certificate$key_uri" ]; then
    [ -n "$module" ] || refuse "a token's key needs its module (--pkcs11-module LIBRARY)"
    [ -n "$key_uri" ] || refuse "a token needs the key's URI (--key URI)"
    if [ -n "$certificate" ] && [ -n "$token_certificate" ]; then
        refuse "the certificate comes from a file (--certificate) or from the token (--pkcs11-cert), not both"
    fi
    [ -n "$certificate$token_certificate" ] || refuse "a token needs its certificate (--certificate FILE or --pkcs11-cert URI)"
    key=(-pkcs11module "$module" -key "$key_uri")
    [ -n "$certificate" ] && key+=(-certs "$certificate")
    [ -n "$token_certificate" ] && key+=(-pkcs11cert "$token_certificate")
else
    refuse "no key given (--pkcs12 FILE, or --pkcs11-module with --key)"
fi
[ -n "$password" ] && key+=(-readpass "$password")
[ -n "$chain" ] && key+=(-ac "$chain")
if [ "$stamped" = yes ] && [ -z "$timestamp" ]; then
    refuse "no time-stamp server given (--timestamp URL)"
fi
[ "$stamped" = no ] && [ -n "$timestamp" ] && refuse "--timestamp and --no-timestamp together"
for file in "$pkcs12" "$certificate" "$password" "$chain" "$ca_file"; do
    [ -z "$file" ] || [ -r "$file" ] || { echo "sign-windows.sh: cannot read $file" >&2; exit 1; }
done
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
if ! output=$(osslsigncode sign "${key[@]}" -h sha256 -n "$product" -i "$address" "${stamp[@]}" -in "$program" \
    -out "$signed" 2>&1); then
    echo "sign-windows.sh: osslsigncode could not sign (the key, its password or the time-stamp server); $program is unchanged:" >&2
    echo "$output" >&2
    exit 1
fi

roots=()
[ -n "$ca_file" ] && roots=(-CAfile "$ca_file" -TSA-CAfile "$ca_file")
# Revocation is left to Windows, which checks it where the program runs: looked up here, every
# certificate's CRL would be fetched, which an offline signing machine cannot do.
report=$(osslsigncode verify -ignore-crl "${roots[@]}" -in "$signed" 2>&1) || true
failed() {  # failed MESSAGE
    echo "sign-windows.sh: $1; $program is unchanged. osslsigncode says:" >&2
    echo "$report" >&2
    exit 1
}
grep -q '^Signature verification: ok' <<<"$report" ||
    failed "the signature does not verify (is the issuer's chain given with --chain, its root among the system's or in --ca-file?)"
if [ "$stamped" = yes ]; then
    grep -qE '^\s*Timestamp time:' <<<"$report" || failed "the signature carries no time stamp from $timestamp"
    grep -q '^Timestamp Server Signature verification: ok' <<<"$report" ||
        failed "the time stamp from $timestamp does not verify (its root is not among the system's or in --ca-file)"
fi
chmod --reference="$program" "$signed"
mv "$signed" "$program"
(cd "$(dirname "$program")" && sha256sum "$(basename "$program")" >SHA256SUMS)
echo "signed: $program"
grep -E '^\s*(Subject|Message digest algorithm|Text description|URL description|Timestamp time):' <<<"$report" |
    sed 's/^\s*//' | sort -u
