#!/usr/bin/env bash
# The bash completion of quendalrix-cli against a built or installed tool.
# usage: completion_test.sh COMPLETION_FILE TOOL_FOLDER
set -euo pipefail
completion=$1
export PATH="$2:$PATH"
source "$completion"

failures=0
expect() {
  local wanted=$1
  shift
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _quendalrix_cli
  local got="${COMPREPLY[*]}"
  if [[ $got != "$wanted" ]]; then
    echo "FAIL: quendalrix-cli ${*:2}<TAB>: \"$got\", expected \"$wanted\""
    failures=$((failures + 1))
  fi
}

commands="groups dimensions from to connected design cases export summary help"
expect "$commands" quendalrix-cli ""
expect "from" quendalrix-cli --format json fr
expect "$commands" quendalrix-cli help ""
expect "text csv json" quendalrix-cli --format ""
expect "metric imperial" quendalrix-cli --units ""
# A command's own options and those of every command; an option's value is not taken for a command.
expect "--optional-largest" quendalrix-cli --format json from --dimension Stature --optional-l
expect "--target-largest --target-smallest" quendalrix-cli design --largest Stature=auto --tar
expect "--to" quendalrix-cli export --t
expect "--seed --settings" quendalrix-cli export --to out.csv design --se
expect "" quendalrix-cli from --dimension ""
exit $((failures > 0))
