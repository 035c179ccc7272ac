#!/bin/sh
# Makes the comma-decimal locales that the *_de_DE, *_fr_FR and *_fr_FR_latin1
# test entries run under, in the folder $1: the UTF-8 ones and French in its
# 8-bit character set. Fails when they cannot be made: those entries must not
# pass under a locale that silently fell back to C.
set -eu
mkdir -p "$1"
for locale in de_DE.UTF-8 fr_FR.UTF-8 fr_FR.ISO-8859-1; do
    localedef -i "${locale%%.*}" -f "${locale#*.}" "$1/$locale"
    point=$(LOCPATH="$1" LC_ALL="$locale" locale decimal_point)
    charmap=$(LOCPATH="$1" LC_ALL="$locale" locale charmap)
    if [ "$point" != "," ] || [ "$charmap" != "${locale#*.}" ]; then
        echo "the locale $locale made in $1 gives the decimal point \"$point\" in $charmap" >&2
        exit 1
    fi
done
