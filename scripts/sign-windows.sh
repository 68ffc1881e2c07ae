#!/usr/bin/env bash
# Signs Windows programs and installers in place with an Authenticode signature (osslsigncode,
# SHA-256). The certificate and its key never belong in the repository: give them by path, or
# keep the key on a token or HSM and give its PKCS#11 URI with the token's module.
#
# Usage: sign-windows.sh --cert CERT --key KEY [--pkcs11-module MODULE] [--pass-file FILE]
#                        [--timestamp-url URL] FILE...
#   CERT  the certificate with its chain (PEM or DER file), or a PKCS#11 URI ("pkcs11:...")
#   KEY   its private key (PEM or DER file), or a PKCS#11 URI
#   MODULE the token's PKCS#11 module, e.g. /usr/lib/x86_64-linux-gnu/opensc-pkcs11.so
#   FILE  (--pass-file) the key's passphrase or the token's PIN, read from the file
#   URL   an RFC 3161 timestamp server, so that the signature outlives the certificate
# A file is replaced only once its signed copy is complete.
set -euo pipefail

usage() {
  sed -n '6,12s/^# \{0,1\}//p' "$0" >&2
  exit 2
}
cert="" key="" module="" pass_file="" timestamp=""
while [ $# -gt 0 ]; do
  case $1 in
    --cert) cert=${2:?}; shift 2 ;;
    --key) key=${2:?}; shift 2 ;;
    --pkcs11-module) module=${2:?}; shift 2 ;;
    --pass-file) pass_file=${2:?}; shift 2 ;;
    --timestamp-url) timestamp=${2:?}; shift 2 ;;
    --) shift; break ;;
    -*) usage ;;
    *) break ;;
  esac
done
[ -n "$cert" ] && [ -n "$key" ] && [ $# -gt 0 ] || usage

options=(-h sha256 -n "Z3M Q470 Setting Tool")
case $cert in
  pkcs11:*) options+=(-pkcs11cert "$cert") ;;
  *) options+=(-certs "$cert") ;;
esac
options+=(-key "$key")
[ -z "$module" ] || options+=(-pkcs11module "$module")
[ -z "$pass_file" ] || options+=(-readpass "$pass_file")
[ -z "$timestamp" ] || options+=(-ts "$timestamp")

for file in "$@"; do
  signed=$(mktemp "$file.signing.XXXXXX")
  trap 'rm -f "$signed"' EXIT
  # osslsigncode refuses to overwrite its output.
  rm -f "$signed"
  osslsigncode sign "${options[@]}" -in "$file" -out "$signed" >/dev/null
  chmod --reference="$file" "$signed"
  mv -f "$signed" "$file"
  trap - EXIT
done
