#!/bin/sh
# The folders' layers: each folder uses only the folders below it
# (platform <- scan <- report <- run <- {cli, app}); below the front ends only
# QtCore is used; only platform/ includes system headers; every TquorlForm
# member is defined in app/.
#
# Two views, since each catches what the other cannot:
# - the sources: every include of a project folder or a Qt module, in quotes
#   or angle brackets, and no include that climbs out of its folder ("../");
# - the built libraries (when given): no library leaves undefined a symbol
#   that a library above it defines, and none below the front ends one of
#   QtGui or QtWidgets. A forward-declared call or a Qt widget reached through
#   an include path this script does not know still fails here.
#
# Usage: check_layers.sh SOURCE_DIR QTCORE_INCLUDE_DIR
#            [BUILD_DIR QTGUI_LIBRARY QTWIDGETS_LIBRARY]
# BUILD_DIR holds each folder's library as <folder>/libpelnaro_<folder>.a.
set -u
source_dir=$1
qtcore=$2
libraries=${3:-}
qtgui=${4:-}
qtwidgets=${5:-}
status=0
folders="platform scan report run cli app"

fail() {
    echo "$1"
    status=1
}

allowed() {
    case $1 in
        platform) echo "platform" ;;
        scan) echo "platform scan" ;;
        report) echo "platform scan report" ;;
        run) echo "platform scan report run" ;;
        cli) echo "platform scan report run cli" ;;
        app) echo "platform scan report run app" ;;
    esac
}

is_front_end() {
    [ "$1" = cli ] || [ "$1" = app ]
}

# The sources, in one pass.
cd "$source_dir" || exit 1
qtcore_headers=$(mktemp)
ls "$qtcore" >"$qtcore_headers"
files=$(for folder in $folders; do ls "$folder"/*.h "$folder"/*.cpp 2>/dev/null; done)
# shellcheck disable=SC2086
awk -v qtcore_headers="$qtcore_headers" '
    BEGIN {
        while ((getline header < qtcore_headers) > 0) qtcore[header] = 1
        split("platform scan report run cli app", order, " ")
        for (i = 1; i <= 6; i++) project[order[i]] = 1
        uses["platform"] = " platform "
        uses["scan"] = " platform scan "
        uses["report"] = " platform scan report "
        uses["run"] = " platform scan report run "
        uses["cli"] = " platform scan report run cli "
        uses["app"] = " platform scan report run app "
        status = 0
    }
    function fail(text) { print FILENAME ":" FNR ": " text; status = 1 }
    FNR == 1 { folder = FILENAME; sub(/\/.*/, "", folder) }
    /^[ \t]*#[ \t]*include[ \t]*[<"]/ {
        line = $0
        sub(/^[^<"]*/, "", line)
        angle = substr(line, 1, 1) == "<"
        target = substr(line, 2)
        sub(/[>"].*/, "", target)
        if (target ~ /\.\.\//) fail("an include that leaves its folder: " target)
        top = target
        if (sub(/\/.*/, "", top) && (top in project) && index(uses[folder], " " top " ") == 0)
            fail(folder "/ may not include " top "/")
        if (folder != "cli" && folder != "app") {
            if (target ~ /^Qt[A-Za-z]*\// && top != "QtCore") fail(folder "/ may use only QtCore, not " top)
            if (angle && target ~ /^Q[A-Za-z]*$/ && !(target in qtcore))
                fail(folder "/ may use only QtCore, not <" target ">")
        }
        if (folder != "platform" && angle && target ~ /^((unistd|fcntl|dirent|poll|pwd|grp|termios|signal)\.h|sys\/|linux\/)/)
            fail("a system header outside platform/: <" target ">")
    }
    folder != "app" && /^[A-Za-z]/ && /(^|[^A-Za-z0-9_])TquorlForm::/ { fail("a TquorlForm member outside app/") }
    END { exit status }
' $files || status=1
rm -f "$qtcore_headers"
grep -q '"app/' main.cpp || fail "main.cpp: chooses no window"

# The built libraries.
if [ -n "$libraries" ]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    # Strong definitions only: inline functions and templates are defined,
    # weakly, in every library that uses them.
    for folder in $folders; do
        archive="$libraries/$folder/libpelnaro_$folder.a"
        if [ ! -e "$archive" ]; then
            fail "$archive: not built"
            continue
        fi
        nm -g --defined-only "$archive" 2>/dev/null | awk 'NF == 3 && $2 ~ /^[TDBR]$/ { print $3 }' | sort -u >"$work/$folder.defined"
        nm -u "$archive" 2>/dev/null | awk 'NF == 2 { print $2 }' | sort -u >"$work/$folder.undefined"
    done
    for library in "$qtgui" "$qtwidgets"; do
        [ -n "$library" ] && nm -D --defined-only "$library" | awk 'NF == 3 { sub(/@.*/, "", $3); print $3 }'
    done | sort -u >"$work/qtwidgets.defined"
    for folder in $folders; do
        [ -e "$work/$folder.undefined" ] || continue
        uses=$(allowed "$folder")
        for other in $folders; do
            case " $uses " in
                *" $other "*) continue ;;
            esac
            [ -e "$work/$other.defined" ] || continue
            comm -12 "$work/$folder.undefined" "$work/$other.defined" | c++filt | head -n 5 |
                while IFS= read -r symbol; do echo "libpelnaro_$folder.a uses $other/: $symbol"; done | grep . && status=1
        done
        if ! is_front_end "$folder" && [ -s "$work/qtwidgets.defined" ]; then
            comm -12 "$work/$folder.undefined" "$work/qtwidgets.defined" | c++filt | head -n 5 |
                while IFS= read -r symbol; do echo "libpelnaro_$folder.a uses QtGui or QtWidgets: $symbol"; done | grep . && status=1
        fi
    done
fi

[ $status -eq 0 ] && echo "layers hold"
exit $status
