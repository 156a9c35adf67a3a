#!/usr/bin/env bash
# Checks what an installed velt tool brings with it: the manual page renders
# without warnings, the bash completion offers each command's options as its
# help lists them (and the zsh one reads), and the JSON Schema is where
# `velt --help` says, inside the prefix.
#
#   check-tool-files.sh PREFIX SCHEMA_SOURCE
set -euo pipefail
prefix=$1
schema_source=$2
velt=$prefix/bin/velt

# velt(1): groff warns of nothing, man renders it with every command.
page=$prefix/share/man/man1/velt.1
test -f "$page"
warnings=$(groff -man -ww -z "$page" 2>&1)
if [ -n "$warnings" ]; then
  echo "velt.1: $warnings" >&2
  exit 1
fi
if command -v man >/dev/null 2>&1; then
  rendered=$(MANWIDTH=80 man -l "$page" 2>/dev/null)
  for command in info ext record dump scan; do
    grep -q "velt $command" <<<"$rendered" || { echo "velt.1 lacks velt $command" >&2; exit 1; }
  done
fi

# The options of a help text's "Options:" list, one a line.
help_options() {
  "$velt" "$@" --help | sed -n '/^Options:$/,/^$/p' | grep -oE '^  -[^ ]+(, -[^ ]+)?' |
    tr -d ' ' | tr ',' '\n' | sort
}

# bash: what _velt offers for the words given, the last being completed.
completion=$prefix/share/bash-completion/completions/velt
test -f "$completion"
offered() {
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMPREPLY=()
           _velt 2>/dev/null; printf "%s\n" "${COMPREPLY[@]}"' _ "$completion" "$@" | sort
}
[ "$(offered velt sc)" = scan ] || { echo "bash completion: 'velt sc' is not completed to scan" >&2; exit 1; }
for command in info ext record dump scan; do
  if [ "$(offered velt "$command" -)" != "$(help_options "$command")" ]; then
    echo "bash completion of velt $command offers:" $(offered velt "$command" -) >&2
    echo "its help lists:" $(help_options "$command") >&2
    exit 1
  fi
done
[ -z "$(offered velt scan -j '')" ] || { echo "bash completion offers words for -j's number" >&2; exit 1; }

zsh_completion=$prefix/share/zsh/site-functions/_velt
test -f "$zsh_completion"
head -n 1 "$zsh_completion" | grep -qx '#compdef velt'
if command -v zsh >/dev/null 2>&1; then
  zsh -n "$zsh_completion"
fi

# The schema --help names: inside the prefix, the file the source holds.
named=$("$velt" --help | grep -oE '[^ ]+/share/velt/certificate\.schema\.json')
case $named in
  "$prefix"/*) ;;
  *) echo "velt --help names $named, outside $prefix" >&2; exit 1 ;;
esac
cmp "$named" "$schema_source"
echo "manual page, completions and schema of the installed tool: ok"
