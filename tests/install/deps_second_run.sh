#!/usr/bin/env bash
# Once everything scripts/deps.sh names is installed, running it again asks
# apt for nothing: every name it checks is one that dpkg reports installed.
set -euo pipefail
deps="$1"
stubs=$(mktemp -d)
trap 'rm -rf "$stubs"' EXIT
for tool in apt-get sudo; do
  printf '#!/bin/sh\necho "%s $*" >> "%s/calls"\n' "$tool" "$stubs" > "$stubs/$tool"
  chmod +x "$stubs/$tool"
done
PATH="$stubs:$PATH" bash "$deps"
if [ -s "$stubs/calls" ]; then
  echo "deps.sh asked apt again:"
  cat "$stubs/calls"
  exit 1
fi
echo "nothing to install"
