# bash completion for pairvex: the switches after "/" or "-", in the case
# the user began to type them in, "--help" and "--version" after "--", and
# file names everywhere else.  A word that starts with "/" may be either a
# switch or an absolute path, so it gets both.

_pairvex()
{
    local cur=${COMP_WORDS[COMP_CWORD]}
    COMPREPLY=()
    case $cur in
    --*)
        mapfile -t COMPREPLY < <(compgen -W '--help --version' -- "$cur")
        return 0
        ;;
    -* | /*)
        local lead=${cur:0:1} typed=${cur:1} name
        for name in date time datetime size all v crlf debug h; do
            [[ $name == "${typed,,}"* ]] || continue
            # The case of the first letter typed, lower case before any.
            if [[ $typed == [A-Z]* ]]; then
                COMPREPLY+=("$lead${name^^}")
            else
                COMPREPLY+=("$lead$name")
            fi
        done
        [ "$lead" = - ] && return 0
        ;;
    esac
    local file
    while IFS= read -r file; do
        COMPREPLY+=("$file")
    done < <(compgen -f -- "$cur")
    compopt -o filenames 2>/dev/null
    return 0
}
complete -F _pairvex pairvex
