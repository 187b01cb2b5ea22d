#!/usr/bin/env bash
# Checks the formatting of every C++ file (clang-format with the repository's .clang-format) and
# every shell script (shellcheck, warnings and errors) of the repository: the files git tracks and
# new ones it does not ignore, so nothing under build*/ or another ignored folder. Prints what it
# finds and ends with 1 when it finds anything, 0 when all is clean. Usable from anywhere:
#   tests/check_style.sh
# CLANG_FORMAT names another clang-format (clang-format-14, say); the tree is formatted with
# Debian 12's clang-format 14.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
clangFormat=${CLANG_FORMAT:-clang-format}

if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "check_style: not a git work tree; the files to check are the ones git knows" >&2
    exit 1
fi
missing=0
for tool in "$clangFormat" shellcheck; do
    if ! command -v "$tool" >/dev/null; then
        echo "check_style: $tool is not installed (./deps.sh test installs it)" >&2
        missing=1
    fi
done
[ "$missing" -eq 0 ] || exit 1

# The files git tracks or would track, that are there.
files=()
while IFS= read -r -d '' file; do
    [ -f "$file" ] && [ ! -L "$file" ] && files+=("$file")
done < <(git ls-files -z --cached --others --exclude-standard | sort -zu)

cppFiles=()
scriptFiles=()
shebang='^#![[:space:]]*(/usr/bin/env[[:space:]]+)?([^[:space:]]*/)?(ba)?sh([[:space:]]|$)'
for file in "${files[@]}"; do
    case "$file" in
    *.cpp | *.cc | *.cxx | *.c++ | *.h | *.hh | *.hpp | *.hxx | *.inl | *.ipp) cppFiles+=("$file") ;;
    *.sh | *.bash | *.sh.in) scriptFiles+=("$file") ;;
    *)
        # A script without the extension: a shebang of sh or bash on its first line.
        if IFS= read -r -n 200 first <"$file" 2>/dev/null && [[ $first =~ $shebang ]]; then
            scriptFiles+=("$file")
        fi
        ;;
    esac
done

status=0
log=$(mktemp "${TMPDIR:-/tmp}/lumaveth-check-style.XXXXXX")
trap 'rm -f "$log"' EXIT

# clang-format: every file it would change, with its first places.
if [ ${#cppFiles[@]} -gt 0 ]; then
    "$clangFormat" --dry-run -Werror "${cppFiles[@]}" >"$log" 2>&1
    formatRc=$?
    mapfile -t badCpp < <(grep -oE '^[^:[:space:]][^:]*:[0-9]+:[0-9]+: (warning|error):' "$log" |
        cut -d: -f1 | sort -u)
    if [ "$formatRc" -ne 0 ] || [ ${#badCpp[@]} -gt 0 ]; then
        status=1
        echo "clang-format ($("$clangFormat" --version | head -n 1)): ${#badCpp[@]} of ${#cppFiles[@]} C++ files are not formatted:"
        printf '  %s\n' "${badCpp[@]}"
        head -n 60 "$log"
        [ "$(wc -l <"$log")" -gt 60 ] && echo "  ... ($(wc -l <"$log") lines in all)"
        echo "Format them with: clang-format -i FILE..."
    fi
fi

# Scripts: shellcheck's warnings and errors, following sourced files from the repository's root.
if [ ${#scriptFiles[@]} -gt 0 ]; then
    if ! shellcheck -x -S warning "${scriptFiles[@]}" >"$log" 2>&1; then
        status=1
        count=$(grep -cE ' SC[0-9]+ \((error|warning)\):' "$log")
        echo "shellcheck ($(shellcheck --version | sed -n 's/^version: //p')): $count findings at warning level over ${#scriptFiles[@]} scripts:"
        cat "$log"
    fi
fi

[ "$status" -eq 0 ] && echo "check_style: ${#cppFiles[@]} C++ files formatted, ${#scriptFiles[@]} scripts without shellcheck warnings"
exit "$status"
