#!/usr/bin/env bash
# Checks that every #include "..." of the source folders follows the layer
# rules: each folder includes only the folders its line in the rules allows.
#   tools/layering/check_layers.sh [--rules FILE] [ROOT]
# ROOT is the project folder (default: the project of this script); the rules
# default to ROOT/tools/layering/layers.txt. Prints each offending line as
# "file:line: includes X, but <folder> may only use ..."; exits 0 when all
# includes follow the rules, 1 when some do not, 2 on a bad rules file or option.
set -euo pipefail

usage() { sed -n '4,8p' "$0" | sed 's/^# \{0,1\}//'; }
fail() {
  echo "check_layers.sh: $1" >&2
  exit 2
}

here=$(cd "$(dirname "$0")" && pwd)
root=""
rules=""
while [[ $# -gt 0 ]]; do
  case "$1" in
    --rules)
      [[ $# -ge 2 ]] || fail "--rules needs a file"
      rules="$2"
      shift 2
      ;;
    -h | --help)
      usage
      exit 0
      ;;
    -*) fail "unknown option '$1' (see --help)" ;;
    *)
      [[ -z "$root" ]] || fail "one project folder only, got '$root' and '$1'"
      root="$1"
      shift
      ;;
  esac
done
root=${root:-$here/../..}
[[ -d "$root" ]] || fail "no folder '$root'"
rules=${rules:-$root/tools/layering/layers.txt}
[[ -f "$rules" && -r "$rules" ]] || fail "cannot read the rules file '$rules'"
rules="$(cd "$(dirname "$rules")" && pwd)/$(basename "$rules")"
cd "$root"

# The folders to scan: the top of every folder the rules name.
mapfile -t tops < <(sed -e 's/#.*//' -e '/:/!d' -e 's/:.*//' -e 's/[[:space:]]//g' -e 's|/.*||' "$rules" | sort -u)
scan=()
for top in "${tops[@]}"; do
  if [[ -n "$top" && -d "$top" ]]; then scan+=("$top"); fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: >"$work/files"
: >"$work/includes"
if [[ ${#scan[@]} -gt 0 ]]; then
  find "${scan[@]}" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' -o -name '*.inl' \) |
    LC_ALL=C sort >"$work/files"
  # grep answers 1 when there is no quoted include at all.
  grep -rnHE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' --include='*.inl' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "${scan[@]}" >"$work/includes" || [[ $? -eq 1 ]]
fi

status=0
awk -v rules="$rules" -v rules_name="$(basename "$rules")" -v files="$work/files" \
  -f "$here/layers.awk" "$work/includes" >"$work/report" || status=$?
LC_ALL=C sort -t: -k1,1 -k2,2n "$work/report"
exit "$status"
