#!/usr/bin/env bash
# Runs the layer check on each small project under fixtures/ with that
# project's own layers.txt, and compares the exit code (status), what it
# prints (expected.txt, exactly) and, where given, the messages about the
# rules (errors.txt, each line somewhere in the check's stderr).
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
check="$here/../../tools/layering/check_layers.sh"
failures=0
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT

fail() {
  echo "FAIL $1: $2" >&2
  failures=$((failures + 1))
}

for fixture in "$here"/fixtures/*/; do
  name=$(basename "$fixture")
  before=$failures
  bash "$check" --rules "$fixture/layers.txt" "$fixture" >"$out" 2>"$err"
  status=$?
  expected_status=$(cat "$fixture/status")
  if [[ $status -ne $expected_status ]]; then
    fail "$name" "exit code $status, expected $expected_status; stderr:"
    cat "$err" >&2
  fi
  if ! diff -u "$fixture/expected.txt" "$out" >&2; then
    fail "$name" "printed something else than expected.txt (diff above)"
  fi
  if [[ -f "$fixture/errors.txt" ]]; then
    while IFS= read -r message; do
      grep -qxF -- "$message" "$err" || fail "$name" "no message \"$message\" on stderr"
    done <"$fixture/errors.txt"
  fi
  if [[ $failures -eq $before ]]; then echo "ok $name" >&2; fi
done

# Wrong use of the command itself.
fixture="$here/fixtures/clean"
while IFS='|' read -r label expected_message args; do
  read -ra argv <<<"$args"
  bash "$check" "${argv[@]}" >"$out" 2>"$err"
  status=$?
  [[ $status -eq 2 ]] || fail "$label" "exit code $status, expected 2"
  [[ -s "$out" ]] && fail "$label" "printed on stdout: $(cat "$out")"
  grep -qF -- "$expected_message" "$err" || fail "$label" "stderr lacks \"$expected_message\": $(cat "$err")"
done <<EOF
unknown option|unknown option '--fast'|--fast $fixture
missing rules file|cannot read the rules file|--rules $fixture/none.txt $fixture
missing project|no folder|$fixture/none
two projects|one project folder only|$fixture $fixture
EOF

if [[ $failures -gt 0 ]]; then
  echo "check_layers_test: $failures failure(s)" >&2
  exit 1
fi
echo "check_layers_test: every fixture gave what it should" >&2
