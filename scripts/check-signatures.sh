#!/usr/bin/env bash
# Signs the Windows release with a throwaway code-signing certificate (made here, no timestamp
# server) and checks every signature against that certificate: z3mq.exe, z3mq-setting-tool.exe,
# the installer and the uninstaller packed inside it; and that each carries our version
# information. Reuses the windows build tree of scripts/test-windows.sh, and leaves it unsigned
# again.
set -euo pipefail
cd "$(dirname "$0")/.."
version=$(sed -n 's/^project(z3mq VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
keys=$PWD/build/windows/test-signing
rm -rf "$keys"
mkdir -p "$keys"
openssl req -x509 -newkey rsa:3072 -sha256 -nodes -days 2 -subj "/CN=z3mq test code signing" \
  -addext "keyUsage=critical,digitalSignature" -addext "extendedKeyUsage=codeSigning" \
  -keyout "$keys/key.pem" -out "$keys/cert.pem" 2>/dev/null

# Signed once: the next ordinary build of the tree is unsigned again.
unsign() {
  cmake --preset windows -DZ3MQ_SIGN_CERT= -DZ3MQ_SIGN_KEY= >/dev/null
  rm -rf "$keys"
}
trap unsign EXIT
cmake --preset windows -DZ3MQ_SIGN_CERT="$keys/cert.pem" -DZ3MQ_SIGN_KEY="$keys/key.pem" >/dev/null
cmake --build --preset windows --target windows_installer

dist=build/windows/dist
rm -rf "$keys/installer"
7z x -o"$keys/installer" "$dist/z3mq-$version-setup.exe" uninstall.exe >/dev/null
status=0
for file in "$dist/z3mq.exe" "$dist/z3mq-setting-tool.exe" "$dist/z3mq-$version-setup.exe" \
  "$keys/installer/uninstall.exe"; do
  if osslsigncode verify -CAfile "$keys/cert.pem" -in "$file" >"$keys/verify.log" 2>&1; then
    echo "signed: ${file#"$keys/"}"
  else
    cat "$keys/verify.log" >&2
    echo "NOT SIGNED: $file" >&2
    status=1
  fi
  # The version resource's texts are UTF-16.
  strings=$(wrestool -x --raw -t 16 "$file" | strings -e l)
  for text in "CompanyName" "z3mq maintainers" "ProductVersion" "$version"; do
    grep -qxF "$text" <<<"$strings" || { echo "no '$text' in the version of $file" >&2; status=1; }
  done
done
(cd "$dist" && sha256sum --check --quiet SHA256SUMS) || status=1
exit "$status"
