#!/bin/sh
# Builds the Debian package of the build folder $1 into a temporary folder and
# checks the dependencies it declares: those found from the program's libraries
# and those loaded at run time, which no library names; and the files Debian
# expects: the man page gzipped, of this version, with every option of --help,
# and the copyright file. Exit 77: skipped.
set -eu
build=$1
for tool in cpack dpkg-deb; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is missing (Debian packages cmake and dpkg-dev; scripts/install-deps installs them)"
        exit 77
    fi
done
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1; then
    cat "$out/cpack.log"
    exit 1
fi
deb=$(ls "$out"/pelnaro_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
status=0
# Whole entries, alternatives included, as apt reads them.
entries=$(printf '%s\n' "$depends" | sed 's/, */\n/g')
for needed in "qt6-qpa-plugins" "fonts-ipafont-gothic | fonts-noto-cjk" "qt6-translations-l10n"; do
    if ! printf '%s\n' "$entries" | grep -qxF "$needed"; then
        echo "missing from Depends: $needed"
        status=1
    fi
done
# From the program's libraries (dpkg-shlibdeps, or the list CMakeLists.txt gives without it), with a version.
if ! printf '%s\n' "$entries" | grep -q '^libqt6widgets6 (>= '; then
    echo "missing from Depends: libqt6widgets6 with its version"
    status=1
fi
if ! dpkg-deb -c "$deb" | grep -q ' \./usr/bin/pelnaro$'; then
    echo "the package holds no usr/bin/pelnaro"
    status=1
fi
# The man page gzipped (Debian's policy), of this version, its options the program's own.
page=$out/pelnaro.1
if ! dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/man/man1/pelnaro.1.gz >"$page.gz" 2>/dev/null; then
    echo "the package holds no usr/share/man/man1/pelnaro.1.gz"
    status=1
elif ! gzip -dc "$page.gz" >"$page"; then
    echo "usr/share/man/man1/pelnaro.1.gz is not gzipped"
    status=1
else
    version=$(dpkg-deb -f "$deb" Version)
    if ! grep -q "^\.TH PELNARO 1 .* \"pelnaro $version\" " "$page"; then
        echo "the man page is not of version $version: $(grep '^\.TH' "$page")"
        status=1
    fi
    # The page's OPTIONS without the fonts and escapes: one line of names per option.
    sed -n '/^\.SH OPTIONS$/,/^\.SH /p' "$page" | sed -e 's/\\-/-/g' -e 's/\\f[BIR]//g' >"$page.options"
    for option in $("$build/pelnaro" --help | sed -n 's/^  \(-[a-zA-Z], \)\{0,1\}\(--[a-z-]*\).*/\2/p'); do
        if ! grep -q -- "^\(-[a-zA-Z], \)\{0,1\}$option\( \|$\)" "$page.options"; then
            echo "the man page's OPTIONS lack $option, which --help lists"
            status=1
        fi
    done
fi
if dpkg-deb -c "$deb" | grep -q ' \./usr/share/man/man1/pelnaro\.1$'; then
    echo "the package holds the man page uncompressed too"
    status=1
fi
if ! dpkg-deb -c "$deb" | grep -q ' \./usr/share/doc/pelnaro/copyright$'; then
    echo "the package holds no usr/share/doc/pelnaro/copyright"
    status=1
fi
exit $status
