# Bash completion for zandrift: its options, .P files, after --apply the
# JSON document, and after --scan only files.  Each name is one word, also
# one with spaces, such as "Name (1982)(Maker).p".

# Names of files that match the pattern $1, and folders, as COMPREPLY; any
# file without a pattern.
_zandrift_files()
{
    if [[ -n ${1:-} ]]; then
        mapfile -t COMPREPLY < <(compgen -f -X "!$1" -- "$cur"; compgen -d -- "$cur")
    else
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
    fi
}

_zandrift()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=${COMP_WORDS[COMP_CWORD-1]}
    local i
    COMPREPLY=()
    for ((i = 1; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
        -o | --apply) ((i++)) ;;   # the option's value
        --scan)   # every word after it is a file name
            _zandrift_files '*.[pP]'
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
    esac
    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W '-v -o -sc -so -sl -sm -sn -sv -ss -sw -h
            --json --dot --basic --vars --scan --check --apply --help
            --version' -- "$cur")
        return
    fi
    _zandrift_files '*.[pP]'
}
complete -o filenames -F _zandrift zandrift
