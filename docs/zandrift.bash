# Bash completion for zandrift: its options, .P files and tapes (.81, .P81,
# TZX, WAV), after --apply the JSON document, after --program "all", after
# --rate the usual rates, and after --scan only files and folders, of any
# name, as a walk scans every file whatever its name.  Each name is one
# word, also one with spaces, such as "Name (1982)(Maker).p".

# Names of files that match one of the patterns given, and folders, as
# COMPREPLY; any file without a pattern.
_zandrift_files()
{
    local pattern
    if [[ $# -gt 0 ]]; then
        mapfile -t COMPREPLY < <(for pattern in "$@"; do
            compgen -f -X "!$pattern" -- "$cur"
        done; compgen -d -- "$cur")
    else
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
    fi
}

# The programs zandrift reads: .P files and tapes.
_zandrift_inputs()
{
    _zandrift_files '*.[pP]' '*.81' '*.[pP]81' '*.[tT][zZ][xX]' '*.[wW][aA][vV]'
}

_zandrift()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=${COMP_WORDS[COMP_CWORD-1]}
    local i
    COMPREPLY=()
    for ((i = 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
        -o | --apply | --program | --name | --rate) ((i++)) ;;   # the option's value
        --scan)   # every word after it is a file or folder name
            _zandrift_files
            return
            ;;
        esac
    done
    case $prev in
    -o)
        _zandrift_files
        return
        ;;
    --apply)
        _zandrift_files '*.[jJ][sS][oO][nN]'
        return
        ;;
    --program)
        mapfile -t COMPREPLY < <(compgen -W 'all' -- "$cur")
        return
        ;;
    --rate)
        mapfile -t COMPREPLY < <(compgen -W '22050 44100 48000' -- "$cur")
        return
        ;;
    --name)
        return
        ;;
    esac
    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W '-v -o -sc -so -sl -sm -sn -sv -ss -sw -h
            --json --dot --basic --vars --scan --check --apply --convert
            --program --name --rate --help --version' -- "$cur")
        return
    fi
    _zandrift_inputs
}
complete -o filenames -F _zandrift zandrift
