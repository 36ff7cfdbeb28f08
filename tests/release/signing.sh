#!/usr/bin/env bash
# Signing the release file as a publisher would (scripts/sign-windows.sh), with a throw-away
# certification authority (a root, an intermediate, the publisher's certificate) and a
# time-stamp server of the test's own: with the key in a hardware token (SoftHSM2, a software
# token, through the same PKCS#11 path) and in a PKCS#12 file, the signature verifies against
# the root once the intermediate is given, is SHA-256 and names the product; the SHA256SUMS
# beside it are the signed file's; removing the signature gives the unsigned bytes; a time
# stamp asked for is there. Without the intermediate, or with a time stamp that cannot be had,
# the script fails and changes nothing; so it does where the signing tool leaves the asked-for
# stamp out, where the stamp's own signature does not verify, where the key is missing, and it
# shows what the signing tool said. Revocation is not looked up: a certificate whose CRL cannot
# be fetched signs. The command line is checked before anything is done; --help is the usage.
#   signing.sh PROJECT_FOLDER RELEASE_FILE
set -u
project=$1
release=$2
. "$project/tests/support/lib.sh"
. "$project/tests/support/release.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
sign="$project/scripts/sign-windows.sh"

certificate() {  # certificate NAME ISSUER EXTENSIONS: NAME.pem and NAME.key, issued by ISSUER (self for none)
    openssl req -newkey rsa:2048 -nodes -keyout "$1.key" -out "$1.csr" -subj "/CN=Throw-away $1" 2>/dev/null
    if [ -z "$2" ]; then
        openssl x509 -req -in "$1.csr" -key "$1.key" -out "$1.pem" -days 2 -extfile <(printf '%b' "$3") 2>/dev/null
    else
        openssl x509 -req -in "$1.csr" -CA "$2.pem" -CAkey "$2.key" -CAcreateserial -out "$1.pem" -days 2 \
            -extfile <(printf '%b' "$3") 2>/dev/null
    fi
}
authority='basicConstraints=critical,CA:TRUE\nkeyUsage=critical,keyCertSign,cRLSign\n'
certificate root "" "$authority"
certificate intermediate root "$authority"
certificate publisher intermediate 'extendedKeyUsage=codeSigning\nkeyUsage=critical,digitalSignature\n'
printf 'throw-away' >password

# Signs a copy of the release file as program.exe with ARGUMENTS; sets $status and $verified.
sign_copy() {  # sign_copy ARGUMENT...
    cp "$release" program.exe
    "$sign" "$@" --no-timestamp program.exe >sign.log 2>&1
    status=$?
    verified=$(osslsigncode verify -CAfile root.pem -in program.exe 2>&1)
}
signed_as_published() {  # signed_as_published CASE
    check "$1: the script signs" 0 "$status"
    check "$1: the signature verifies" yes "$(grep -q '^Signature verification: ok' <<<"$verified" && echo yes)"
    check "$1: SHA-256" yes "$(grep -q 'Message digest algorithm *: SHA256' <<<"$verified" && echo yes)"
    check "$1: the product and its address named in the signature" "Text description: Quillbrook|URL description: $home_page" \
        "$(grep -oE '(Text|URL) description: .*' <<<"$verified" | sort | paste -sd '|')"
    check "$1: the sums are the signed file's" "program.exe: OK" "$(sha256sum -c SHA256SUMS 2>&1)"
    osslsigncode remove-signature -in program.exe -out unsigned.exe >/dev/null 2>&1
    check "$1: without the signature, the unsigned build's bytes" yes "$(cmp -s "$release" unsigned.exe && echo yes)"
    rm -f SHA256SUMS unsigned.exe
}
unchanged() {  # unchanged CASE: the script failed and left the file as it was
    check "$1: the script fails" 1 "$status"
    check "$1: the file is left unsigned" yes "$(cmp -s "$release" program.exe && echo yes)"
    check "$1: no sums written" no "$( [ -e SHA256SUMS ] && echo yes || echo no)"
}

# ---- A hardware token: SoftHSM2 with the publisher's key, in a fresh token of the test's own;
# the certificate as a file beside it, the PIN from a file.
export SOFTHSM2_CONF=$work/softhsm2.conf
mkdir tokens
printf 'directories.tokendir = %s\nobjectstore.backend = file\n' "$work/tokens" >"$SOFTHSM2_CONF"
printf '1234' >pin
softhsm2-util --init-token --free --label publisher --pin 1234 --so-pin 123456 >/dev/null
softhsm2-util --import publisher.key --token publisher --label publisher --id 01 --pin 1234 >/dev/null
token=(--pkcs11-module /usr/lib/softhsm/libsofthsm2.so --certificate publisher.pem
       --key 'pkcs11:token=publisher;object=publisher;type=private' --password-file pin --ca-file root.pem)
sign_copy "${token[@]}" --chain intermediate.pem
signed_as_published "hardware token"
sign_copy "${token[@]}"
unchanged "hardware token without the intermediate certificate"
sign_copy "${token[@]/object=publisher;/object=absent;}" --chain intermediate.pem
unchanged "a key the token does not hold"
check "a key the token does not hold: the signing tool's own words shown" yes \
    "$(grep -q 'could not sign' sign.log && [ "$(wc -l <sign.log)" -gt 1 ] && echo yes)"

# ---- A PKCS#12 file with a password
openssl pkcs12 -export -inkey publisher.key -in publisher.pem -out publisher.p12 -passout file:password
sign_copy --pkcs12 publisher.p12 --password-file password --chain intermediate.pem --ca-file root.pem
signed_as_published "PKCS#12 file"
sign_copy --pkcs12 publisher.p12 --password-file password --chain intermediate.pem
unchanged "a root the system does not trust"
check "a root the system does not trust: the verification's own words shown" yes \
    "$(grep -q 'Signature verification: failed' sign.log && echo yes)"

# A certificate that names a CRL no one serves (an offline signing machine): revocation is left
# to Windows, so it signs; and the file keeps its mode.
certificate revocable intermediate \
    'extendedKeyUsage=codeSigning\nkeyUsage=critical,digitalSignature\ncrlDistributionPoints=URI:http://127.0.0.1:9/intermediate.crl\n'
openssl pkcs12 -export -inkey revocable.key -in revocable.pem -out revocable.p12 -passout file:password
cp "$release" program.exe
chmod 755 program.exe
"$sign" --pkcs12 revocable.p12 --password-file password --chain intermediate.pem --ca-file root.pem --no-timestamp \
    program.exe >sign.log 2>&1
check "a CRL that cannot be fetched: the script signs" 0 "$?"
check "a CRL that cannot be fetched: the sums are the signed file's" "program.exe: OK" "$(sha256sum -c SHA256SUMS 2>&1)"
check "the signed file keeps its mode" 755 "$(stat -c %a program.exe)"
rm -f SHA256SUMS

# ---- Time stamps: asked for, they must be there. A time-stamp server of the test's own, whose
# certificate the root issued.
# Starts a time-stamp server whose certificate is NAME.pem; its address in tsa.address.
start_tsa() {  # start_tsa NAME
    rm -f tsa.address
    python3 "$project/tests/release/tsa.py" "$work/$1.pem" "$work/$1.key" "$work" >tsa.address 2>tsa.log &
    tsa=$!
    for _ in $(seq 50); do [ -s tsa.address ] && break; sleep 0.1; done
}
stop_tsa() {
    kill "$tsa"
    wait "$tsa" 2>/dev/null
}
certificate stamper root 'extendedKeyUsage=critical,timeStamping\nkeyUsage=critical,digitalSignature\n'
start_tsa stamper
cp "$release" program.exe
"$sign" --pkcs12 publisher.p12 --password-file password --chain intermediate.pem --ca-file root.pem \
    --timestamp "$(cat tsa.address)" program.exe >sign.log 2>&1
check "time-stamped: the script signs" 0 "$?"
check "time-stamped: the signature carries the server's time stamp" yes \
    "$(osslsigncode verify -CAfile root.pem -TSA-CAfile root.pem -in program.exe 2>&1 |
       grep -q 'Timestamp Server Signature verification: ok' && echo yes)"
stop_tsa
rm -f SHA256SUMS
cp "$release" program.exe
"$sign" --pkcs12 publisher.p12 --password-file password --chain intermediate.pem --ca-file root.pem \
    --timestamp http://127.0.0.1:9/ program.exe >sign.log 2>&1
status=$?
[ "$status" -ne 0 ] && status=1
unchanged "a time-stamp server that does not answer"
# A time-stamp server whose certificate comes from a root neither the system nor --ca-file holds:
# its stamp does not verify.
certificate strangeroot "" "$authority"
certificate strangestamper strangeroot 'extendedKeyUsage=critical,timeStamping\nkeyUsage=critical,digitalSignature\n'
start_tsa strangestamper
cp "$release" program.exe
"$sign" --pkcs12 publisher.p12 --password-file password --chain intermediate.pem --ca-file root.pem \
    --timestamp "$(cat tsa.address)" program.exe >sign.log 2>&1
status=$?
stop_tsa
unchanged "a time stamp from an untrusted server"
check "a time stamp from an untrusted server: the message says so" yes "$(grep -q 'time stamp .* does not verify' sign.log && echo yes)"
# A signing tool that leaves out the time stamp asked of it: the script's own check refuses it.
mkdir stampless
printf '#!/bin/bash\nargs=()\nwhile [ $# -gt 0 ]; do\n    if [ "$1" = -ts ]; then shift 2; else args+=("$1"); shift; fi\ndone\nexec %s "${args[@]}"\n' \
    "$(command -v osslsigncode)" >stampless/osslsigncode
chmod +x stampless/osslsigncode
cp "$release" program.exe
PATH="$work/stampless:$PATH" "$sign" --pkcs12 publisher.p12 --password-file password --chain intermediate.pem \
    --ca-file root.pem --timestamp http://127.0.0.1:9/ program.exe >sign.log 2>&1
status=$?
[ "$status" -ne 0 ] && status=1
unchanged "a time stamp asked for and left out"
check "a time stamp asked for and left out: the message says so" yes "$(grep -q 'carries no time stamp' sign.log && echo yes)"
# The command line, checked before anything is done.
while IFS='|' read -r what expected arguments; do
    cp "$release" program.exe
    # shellcheck disable=SC2086 # the arguments are words of the table
    "$sign" $arguments program.exe >sign.log 2>&1
    check "$what: refused with exit code 2" 2 "$?"
    check "$what: the message says why" yes "$(grep -q -e "$expected" sign.log && echo yes)"
    check "$what: the file untouched" yes "$(cmp -s "$release" program.exe && echo yes)"
done <<'TABLE'
no time-stamp server named|no time-stamp server given|--pkcs12 publisher.p12
an option without its value|--timestamp needs a value|--pkcs12 publisher.p12 --timestamp --chain intermediate.pem
a chain and no key|no key given|--chain intermediate.pem --no-timestamp
a token's key without its certificate|needs its certificate|--pkcs11-module /usr/lib/softhsm/libsofthsm2.so --key pkcs11:object=publisher --no-timestamp
a file and a token together|takes the key and certificate from the file|--pkcs12 publisher.p12 --key pkcs11:object=publisher --no-timestamp
an unknown option|unknown option --sign|--sign --no-timestamp
TABLE
"$sign" --help >help.txt 2>&1
check "--help: exit code 0" 0 "$?"
check "--help: the usage, and no line of the script's code" "Signs the Windows release file (Authenticode, SHA-256) with the publisher's code-signing|no" \
    "$(head -n 1 help.txt)|$(grep -qE '^(set |project=)' help.txt && echo yes || echo no)"
finish
