#!/bin/sh
# Every translation in translations/ is complete for the window's texts as
# the sources hold them now: lupdate run on a copy adds no entry and leaves
# none unfinished or vanished. Arguments: the source folder, lupdate.
set -eu
source=$1
lupdate=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
status=0
for ts in "$source"/translations/*.ts; do
    copy="$out/$(basename "$ts")"
    cp "$ts" "$copy"
    (cd "$source" && "$lupdate" -silent -locations none -no-obsolete -I . app -ts "$copy")
    if ! cmp -s "$ts" "$copy"; then
        echo "$ts is not up to date with the sources: cmake --build BUILD --target update-translations"
        diff -u "$ts" "$copy" | head -40
        status=1
    fi
    if grep -n 'type="unfinished"\|type="vanished"\|type="obsolete"' "$copy"; then
        echo "$ts has entries without a translation"
        status=1
    fi
done
exit $status
