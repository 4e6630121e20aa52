#!/usr/bin/env bash
# Writes the manual page erp-host.1 from what `erp-host help` prints, so the page never says
# other than the program:   manpage.sh ERP_HOST OUTPUT [VERSION]
set -euo pipefail
host="$1"; out="$2"; version="${3:-}"

# Text as roff reads it: backslashes, hyphens of options and lines starting with a dot escaped.
roff() { sed -e 's/\\/\\e/g' -e 's/-/\\-/g' -e "s/^[.']/\\\\\&&/"; }

help="$(QT_QPA_PLATFORM=offscreen "$host" help)"
tmp="$(mktemp "$(dirname "$out")/.erp-host.1.XXXXXX")"
trap 'rm -f "$tmp"' EXIT
{
  printf '.TH ERP\\-HOST 1 "" "erp-host %s" "User Commands"\n' "$version"
  printf '.SH NAME\nerp\\-host \\- the shipping and freight host: delivery maps and freight bills\n'
  printf '.SH SYNOPSIS\n.B erp\\-host\n.I COMMAND\n.RI [ ARGS ...]\n'
  printf '.SH DESCRIPTION\n'
  printf 'The host program of the shipping and freight library: it opens or creates the database,\n'
  printf 'loads the library and drives its delivery map and freight bills, in a window or headless.\n'
  printf '.SH COMMANDS\n'
  printf '%s\n' "$help" | awk '
    /^  [^ ]/ { sub(/^  /, ""); print "@TP@"; print; next }
    /^      / { sub(/^ +/, ""); print; next }' | roff | sed -e 's/^@TP@$/.TP/'
  printf '.SH FILES\n'
  printf '.TP\n.I ~/.local/share/erp\\-host/erp.db\nthe default database (created by \\fBinit\\-db\\fR or \\fBdemo\\fR)\n'
  printf '.TP\n.I ~/.config/erp\\-host/erp\\-host.ini\nthe window'"'"'s settings, the recent databases, the language and the printers\n'
  printf '.TP\n.I /usr/share/doc/erp\\-host/examples/expedicao.ini\nthe connection settings'"'"' documented defaults\n'
  printf '.SH ENVIRONMENT\n'
  printf '.TP\n.B ERP_DB\nthe database location when \\fB\\-\\-db\\fR is not given\n'
  printf '.TP\n.B ERP_CONFIG\nthe connection settings file the library reads when it connects by itself\n'
  printf '.TP\n.B CUPS_SERVER\nthe print scheduler that printer queues are taken from\n'
  printf '.SH EXIT STATUS\n0 on success, 1 when the work failed (the reason on standard error), 2 on bad arguments.\n'
} >"$tmp"
chmod 644 "$tmp"
mv "$tmp" "$out"
trap - EXIT
