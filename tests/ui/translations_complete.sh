#!/usr/bin/env bash
# Every text of the windows that goes through tr() or translate() has a German translation: the texts are
# gathered from the sources (as scripts/update-translations does) into a copy of the committed
# translation source, which must then hold no unfinished and no vanished message.
#   translations_complete.sh <repository>
set -euo pipefail
repository=$1
lupdate=$(command -v lupdate || true)
[[ -n "$lupdate" ]] || lupdate=/usr/lib/qt6/bin/lupdate
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
faults=0
for committed in "$repository"/translations/*.ts; do
  copy="$work/$(basename "$committed")"
  cp "$committed" "$copy"
  (cd "$repository" && "$lupdate" -silent -locations none -I src src/ui -ts "$copy")
  # An entry lupdate leaves unfinished is a text without translation; a vanished one a translation of a
  # text the program no longer has (the committed file is out of date).
  missing=$(python3 - "$copy" <<'PY'
import sys, xml.etree.ElementTree as ET
for context in ET.parse(sys.argv[1]).getroot().iter("context"):
    name = context.find("name").text
    for message in context.iter("message"):
        translation = message.find("translation")
        kind = translation.get("type")
        if kind in ("unfinished", "vanished", "obsolete") or not (translation.text or "").strip():
            print(f"{name}: {message.find('source').text!r} ({kind or 'empty'})")
PY
)
  if [[ -n "$missing" ]]; then
    echo "$(basename "$committed"): texts without a translation (run scripts/update-translations and translate them):" >&2
    echo "$missing" >&2
    faults=$((faults + 1))
  fi
done
exit $((faults > 0))
