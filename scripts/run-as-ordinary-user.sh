#!/usr/bin/env bash
# The client's end-to-end tests and README's simulator session, word for word, as an ordinary
# user: root ignores the exclusive opens and permissions that such a user meets, so as root they
# run as nobody, with the programs copied where nobody can reach them.
# Usage: run-as-ordinary-user.sh CLIENT_TESTS Z3MQ Z3MQ_PRINTER_SIM README [GTEST_FILTER]
set -euo pipefail
tests=$1 client=$2 sim=$3 readme=$4 filter=${5:-*}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/home"
cp "$tests" "$work/bin/client-tests"
cp "$client" "$sim" "$work/bin/"
# The session: the indented lines after its heading line, up to the first line that is not.
awk '/^A session, copied into one shell/ { on = 1; next }
     on && /^    / { print substr($0, 5); seen = 1; next }
     on && seen { exit }' "$readme" >"$work/session.sh"
grep -q 'z3mq-printer-sim' "$work/session.sh" || { echo "no session found in $readme" >&2; exit 1; }
chmod -R a+rX "$work"

as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$work/home"
  as_user=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups --)
fi
echo "== as $("${as_user[@]}" id -un): the client's end-to-end tests"
(cd "$work/home" && "${as_user[@]}" env HOME="$work/home" \
  Z3MQ_TEST_CLIENT="$work/bin/$(basename "$client")" \
  Z3MQ_TEST_PRINTER_SIM="$work/bin/$(basename "$sim")" \
  "$work/bin/client-tests" --gtest_filter="$filter" --gtest_brief=1)
echo "== as $("${as_user[@]}" id -un): README's simulator session"
# In a process group of its own, so that a simulator the session could not stop is ended too.
cd "$work/home"
"${as_user[@]}" env HOME="$work/home" PATH="$work/bin:$PATH" \
  setsid bash -euo pipefail -x "$work/session.sh" &
session=$!
status=0
wait "$session" || status=$?
kill -- -"$session" 2>/dev/null || true
[ "$status" -eq 0 ] || { echo "README's session failed (exit $status)" >&2; exit "$status"; }
echo "the session and the tests passed as an ordinary user"
