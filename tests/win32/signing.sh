#!/usr/bin/env bash
# Signing the release file as a publisher would (scripts/sign-windows.sh), with a throw-away
# certificate and key in a password-protected PKCS#12 file and no time stamp (no time-stamp
# server is reachable here): the signature verifies, is SHA-256 and names the product; the
# SHA256SUMS beside it are the signed file's; removing the signature gives the unsigned bytes.
#   signing.sh PROJECT_FOLDER RELEASE_FILE
set -u
project=$1
release=$2
. "$project/tests/e2e/lib.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$release" "$work/program.exe"

openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/key.pem" -out "$work/certificate.pem" -days 2 \
    -subj "/CN=Throw-away Test Publisher" -addext extendedKeyUsage=codeSigning 2>/dev/null
printf 'throw-away' >"$work/password"
openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/certificate.pem" -out "$work/publisher.p12" \
    -passout "file:$work/password"

"$project/scripts/sign-windows.sh" --pkcs12 "$work/publisher.p12" --password-file "$work/password" --no-timestamp \
    "$work/program.exe" >"$work/sign.log" 2>&1
check "the script signs" 0 "$?"
verified=$(osslsigncode verify -CAfile "$work/certificate.pem" -in "$work/program.exe" 2>&1)
check "the signature verifies" yes "$(grep -q '^Signature verification: ok' <<<"$verified" && echo yes)"
check "SHA-256" yes "$(grep -q 'Message digest algorithm *: SHA256' <<<"$verified" && echo yes)"
. "$project/tests/release.sh"
check "the product and its address named in the signature" "Text description: Quillbrook|URL description: $home_page" \
    "$(grep -oE '(Text|URL) description: .*' <<<"$verified" | sort | paste -sd '|')"
check "the sums are the signed file's" "program.exe: OK" "$(cd "$work" && sha256sum -c SHA256SUMS 2>&1)"
osslsigncode remove-signature -in "$work/program.exe" -out "$work/unsigned.exe" >/dev/null 2>&1
check "without the signature, the unsigned build's bytes" yes "$(cmp -s "$release" "$work/unsigned.exe" && echo yes)"

"$project/scripts/sign-windows.sh" --pkcs12 "$work/publisher.p12" "$work/unsigned.exe" >/dev/null 2>&1
check "no signature without a time-stamp server named" 2 "$?"
finish
