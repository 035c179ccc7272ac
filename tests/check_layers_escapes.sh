#!/bin/sh
# Shows that the layer check fails on every way scan/ could reach a folder
# above it: includes of run/ in quotes, in angle brackets and through "../",
# a Qt widget header, a call into run/ declared by hand and a call into
# QtWidgets, the last two put into a copy of the built scan library. Also
# that scan's include path does not find run/ at all, and that the check
# passes on the unchanged copies.
# Usage: check_layers_escapes.sh SOURCE_DIR QTCORE_INCLUDE_DIR BUILD_DIR QTGUI_LIBRARY QTWIDGETS_LIBRARY
set -u
source_dir=$1
qtcore=$2
build_dir=$3
qtgui=$4
qtwidgets=$5
check="$source_dir/tests/check_layers.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
folders="platform scan report run cli app"

copy_sources() {
    rm -rf "$work/src"
    mkdir -p "$work/src"
    for folder in $folders; do
        cp -R "$source_dir/$folder" "$work/src/"
    done
    cp "$source_dir/main.cpp" "$work/src/"
}

copy_libraries() {
    rm -rf "$work/build"
    for folder in $folders; do
        mkdir -p "$work/build/$folder"
        cp "$build_dir/$folder/libpelnaro_$folder.a" "$work/build/$folder/"
    done
}

expect() {
    # expect pass|fail WHAT SOURCE BUILD
    outcome=pass
    if sh "$check" "$3" "$qtcore" ${4:+"$4" "$qtgui" "$qtwidgets"} >"$work/out" 2>&1; then :; else outcome=fail; fi
    if [ "$outcome" = "$1" ]; then
        echo "ok: $2 ($outcome)"
    else
        echo "WRONG: $2: the check should $1, it did not:"
        cat "$work/out"
        status=1
    fi
}

copy_sources
copy_libraries
expect pass "the unchanged sources and libraries" "$work/src" "$work/build"

for line in '#include "../run/ScanRun.h"' '#include "run/ScanRun.h"' '#include <run/ScanRun.h>' \
    '#include <QtWidgets/QWidget>' '#include <QWidget>' '#  include "../app/TquorlForm.h"'; do
    copy_sources
    printf '%s\n' "$line" >>"$work/src/scan/FolderWalker.cpp"
    expect fail "scan/ with $line" "$work/src"
done

# A call into a library above, as the linker sees it: an undefined symbol.
run_symbol=$(nm -g --defined-only "$build_dir/run/libpelnaro_run.a" | awk 'NF == 3 && $2 == "T" { print $3; exit }')
for symbol in "$run_symbol" _ZN7QWidget4showEv; do
    copy_libraries
    printf '\t.text\n\t.globl pelnaro_layer_escape\npelnaro_layer_escape:\n\tcall %s\n' "$symbol" >"$work/escape.s"
    cc -c "$work/escape.s" -o "$work/escape.o" && ar rc "$work/build/scan/libpelnaro_scan.a" "$work/escape.o"
    expect fail "libpelnaro_scan.a calling $(echo "$symbol" | c++filt)" "$source_dir" "$work/build"
done

# The include path itself: from scan/, run/ is not there to be found.
if printf '#include "run/ScanRun.h"\n' | LC_ALL=C c++ -fsyntax-only -I "$build_dir/layers/pelnaro_scan" -x c++ - \
    >"$work/out" 2>&1; then
    echo "WRONG: scan's include path finds run/ScanRun.h"
    status=1
elif grep -q 'No such file' "$work/out"; then
    echo "ok: scan's include path does not find run/ScanRun.h"
else
    cat "$work/out"
    status=1
fi
exit $status
