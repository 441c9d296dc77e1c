# Bash completion for zandrift: its options, .P files, and after --apply
# the JSON document.
_zandrift()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    local prev=${COMP_WORDS[COMP_CWORD-1]}
    case $prev in
    -o)
        COMPREPLY=($(compgen -f -- "$cur"))
        return
        ;;
    --apply)
        COMPREPLY=($(compgen -f -X '!*.[jJ][sS][oO][nN]' -- "$cur") $(compgen -d -- "$cur"))
        return
        ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W '-v -o -sc -so -sl -sm -sn -sv -ss -sw -h
            --json --dot --basic --vars --scan --check --apply --help
            --version' -- "$cur"))
        return
    fi
    COMPREPLY=($(compgen -f -X '!*.[pP]' -- "$cur") $(compgen -d -- "$cur"))
}
complete -o filenames -F _zandrift zandrift
