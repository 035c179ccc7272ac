#!/bin/sh
# The docs against what they describe: the README's two set-up commands
# first, the second the very command CI runs (.ci/run), and every relative
# link of the Markdown pages leading to a file, and to a heading there where
# it names one (headings made into anchors as GitHub makes them, for ASCII).
set -eu
source=$1
cd "$source"
status=0

# The fenced blocks of a page, each as one line: "<first line of block>".
blocks() {
    awk '/^```/ { if (inside) { inside = 0 } else { inside = 1; count++; getline; print count ": " $0 } }' "$1"
}
start_command='./scripts/install-deps && cmake -S . -B build -G Ninja && cmake --build build --target pelnaro && ./build/pelnaro'
test_command=$(grep -v '^#' .ci/run | grep -v '^set \|^cd ' | sed '/^$/d' | tail -1)
if [ "$(blocks README.md | sed -n 1p)" != "1: $start_command" ]; then
    echo "README.md: the first code block is not the start command: $(blocks README.md | sed -n 1p)"
    status=1
fi
if [ "$(blocks README.md | sed -n 2p)" != "2: $test_command" ]; then
    echo "README.md: the second code block is not .ci/run's command ($test_command): $(blocks README.md | sed -n 2p)"
    status=1
fi

# A page's anchors: its headings outside code blocks, lower case, ASCII
# letters, digits, blanks, "-" and "_" kept, blanks made "-".
anchors() {
    awk '/^```/ { inside = !inside; next } !inside && /^#+ / { sub(/^#+ /, ""); print }' "$1" |
        LC_ALL=C tr 'A-Z' 'a-z' | LC_ALL=C sed -e 's/[^a-z0-9 _-]//g' -e 's/ /-/g'
}
# A page's links outside code blocks and inline code: the targets of "](...)".
links() {
    awk '/^```/ { inside = !inside; next } !inside { gsub(/`[^`]*`/, ""); print }' "$1" |
        grep -o '\]([^)]*)' | sed -e 's/^](//' -e 's/)$//' -e 's/ .*//' || true
}
for page in README.md CONTRIBUTING.md CHANGELOG.md docs/*.md; do
    folder=$(dirname "$page")
    for link in $(links "$page"); do
        case $link in
            http://* | https://* | mailto:*) continue ;;
        esac
        file=${link%%#*}
        anchor=
        case $link in *'#'*) anchor=${link#*#} ;; esac
        target=$page
        if [ -n "$file" ]; then
            target=$folder/$file
            if [ ! -e "$target" ]; then
                echo "$page: a link to $link, which is not there"
                status=1
                continue
            fi
        fi
        if [ -n "$anchor" ] && ! anchors "$target" | grep -qxF -- "$anchor"; then
            echo "$page: a link to $link, whose heading $target does not have"
            status=1
        fi
    done
done
exit $status
