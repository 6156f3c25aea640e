#!/usr/bin/env bash
# Fails, naming them, when C or C++ files of the source folders are not as clang-format
# (.clang-format) writes them. Checks the files git tracks (all of them outside a git checkout).
set -uo pipefail
cd "$(dirname "$0")/.."
folders=(src tests tools bench fuzz)
pattern='\.(c|cc|cpp|h|hpp)$'
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -d '' files < <(git ls-files -z -- "${folders[@]}" | grep -zE "$pattern")
else
  mapfile -d '' files < <(find "${folders[@]}" -type f -print0 | grep -zE "$pattern")
fi
unformatted=$(clang-format --dry-run -Werror "${files[@]}" 2>&1 >/dev/null |
  sed -nE 's/^(.+):[0-9]+:[0-9]+: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ -n "$unformatted" ]; then
  echo "Not formatted (run clang-format -i on them):"
  sed 's/^/  /' <<<"$unformatted"
  exit 1
fi
echo "All ${#files[@]} C/C++ files are formatted."
