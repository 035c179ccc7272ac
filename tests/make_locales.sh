#!/bin/sh
# Makes the comma-decimal locales that the *_de_DE and *_fr_FR test entries
# run under, in the folder $1. Fails when they cannot be made: those entries
# must not pass under a locale that silently fell back to C.
set -eu
mkdir -p "$1"
for name in de_DE fr_FR; do
    localedef -i "$name" -f UTF-8 "$1/$name.UTF-8"
    point=$(LOCPATH="$1" LC_ALL="$name.UTF-8" locale decimal_point)
    if [ "$point" != "," ]; then
        echo "the locale $name.UTF-8 made in $1 gives the decimal point \"$point\"" >&2
        exit 1
    fi
done
