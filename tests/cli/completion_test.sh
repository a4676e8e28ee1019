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

commands="groups dimensions from to connected design cases export summary import help"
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
# Dimension and group names of the data set the line names, escaped for the shell however the word began.
expect 'Sitting\ height' quendalrix-cli from --dimension 'Sitting\ h'
expect 'Sitting height' quendalrix-cli export --to out.csv from --dimension '"Sitting h'
expect 'Weight' quendalrix-cli connected --dimension Stature --connected We
expect 'Sitting\ height=' quendalrix-cli design --largest Stature=95 --largest Sitting
expect "" quendalrix-cli from --largest ""
expect 'US\ Army\ Male\ 1988 US\ Army\ Male\ 2012' quendalrix-cli to --group 'US\ Army\ M'
expect 'US\ Infant\ Boys US\ Infant\ Girls US\ Infants' quendalrix-cli --infant from --group US\ Inf
expect '17-58\ years 17-24\ years 25-34\ years 35-44\ years 45-58\ years' \
  quendalrix-cli from --group 'US\ Army\ Male\ 2012' --age ""
expect "" quendalrix-cli --data /nowhere from --dimension St
exit $((failures > 0))
