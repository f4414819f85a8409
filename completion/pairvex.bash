# bash completion for pairvex: the switches after "/" or "-", with the
# lead and in the case the user began to type them in, "--help" and
# "--version" after "--", and file names everywhere else, every word after
# a word "--" included.  A word that
# starts with "/" is a switch while it begins one (the menu then shows
# switches only, as typed: /DATE, not DATE) and a path once it cannot
# (/us, /tmp/).  Any name the shell can type is completed whole, a ":" or
# "=" in it included, though bash splits words there (COMP_WORDBREAKS),
# and a quote or a backslash too: the names are found from the word as
# the shell reads it, its quotes taken away.  The user's shell options
# (nocasematch, nullglob, dotglob...) are left as they were.
# The file needs nothing of the bash-completion package: it works sourced
# on its own as well.

# _pairvex_value WORD: sets value to the word as the shell reads it, its
# quotes and backslashes taken away, and kept to the length of the part
# of value that bash keeps on the line, before what it replaces: up to the
# word's last ":" or "=" that bash breaks words at (COMP_WORDBREAKS) and
# that stands outside quotes, unescaped; or, when the word ends inside
# quotes, up to the quote that opened them, where readline begins the
# text it replaces ('John'\''s r: what follows "John'").  0 when there is
# none.
_pairvex_value()
{
    local word=$1 i c quote= opened=0
    value= kept=0
    for ((i = 0; i < ${#word}; i++)); do
        c=${word:i:1}
        if [[ $quote == "'" ]]; then
            [[ $c == "'" ]] && quote= || value+=$c
        elif [[ $c == '\' && ( -z $quote || ${word:i+1:1} == [\\\$\`\"] ) ]]; then
            ((i++))
            value+=${word:i:1}
        elif [[ $quote == '"' ]]; then
            [[ $c == '"' ]] && quote= || value+=$c
        elif [[ $c == [\'\"] ]]; then
            quote=$c
            opened=${#value}
        else
            value+=$c
            [[ $c == [:=] && $COMP_WORDBREAKS == *"$c"* ]] && kept=${#value}
        fi
    done
    if [[ -n $quote ]]; then
        kept=$opened
    fi
}

# _pairvex_names VALUE: sets replies to the file names that begin with VALUE
# (the word with its quotes taken away), as the file system holds them: a
# name is read literally, its *, ? and [ included; a "~" at its start is
# left to compgen, which knows the users' folders.  Names that begin with
# a dot only when VALUE's last component does, as bash's own completion
# offers them.
_pairvex_names()
{
    replies=()
    if [[ $1 == '~'* ]]; then
        mapfile -t replies < <(compgen -f -- "$1")
        return
    fi
    local options
    options=$(shopt -p nullglob failglob nocaseglob globskipdots 2>/dev/null)
    shopt -s nullglob
    shopt -u failglob nocaseglob
    shopt -s globskipdots 2>/dev/null
    replies=("$1"*)
    eval "$options"
}

_pairvex()
{
    # Every match below is exact, whatever the user set.
    local restore
    restore=$(shopt -p nocasematch)
    shopt -u nocasematch
    _pairvex_complete
    eval "$restore"
    return 0
}

# _pairvex_complete: the work of _pairvex, with nocasematch off.
_pairvex_complete()
{
    local cur=${COMP_WORDS[COMP_CWORD]} i=$COMP_CWORD
    local line=${COMP_LINE:0:COMP_POINT} piece joined
    # The word as typed: bash splits "a:b" into "a", ":" and "b"; the
    # pieces written together, with no blank between them, are one word.
    while ((i > 1)); do
        joined=${COMP_WORDS[i]}
        piece=${COMP_WORDS[i - 1]}
        [[ -n $joined && -z ${joined//[:=]/} ]] || [[ -n $piece && -z ${piece//[:=]/} ]] || break
        [[ $line == *"$piece$cur" ]] || break
        cur=$piece$cur
        ((i--))
    done

    local replies=() lead=${cur:0:1} typed=${cur:1} name names_only=0 j
    # After "--" every word is a file name, whatever it begins with.
    for ((j = 1; j < i; j++)); do
        [[ ${COMP_WORDS[j]} == -- ]] && names_only=1 && break
    done
    case $names_only$cur in
    1*) ;;
    0--*)
        for name in --help --version; do
            [[ $name == "$cur"* ]] && replies+=("$name")
        done
        ;;
    0-* | 0/*)
        for name in date time datetime size all v crlf debug h; do
            [[ $name == "${typed,,}"* ]] || continue
            # The case of the first letter typed, lower case before any.
            if [[ $typed == [A-Z]* ]]; then
                replies+=("$lead${name^^}")
            else
                replies+=("$lead$name")
            fi
        done
        ;;
    esac
    # What bash replaces is what follows the word's last ":" or "=" that it
    # breaks words at, unquoted.
    local value kept
    _pairvex_value "$cur"
    # File names: any word but a switch's.  A word that starts with "-" is
    # a switch to pairvex, unless a "--" came before it.
    if ((${#replies[@]} == 0)) && [[ $names_only == 1 || $cur != -* ]]; then
        _pairvex_names "$value"
        # Names as names: quoted where the shell needs it, "/" after a
        # directory, and the menu showing what follows the last "/".
        compopt -o filenames 2>/dev/null
    fi
    if ((kept > 0)); then
        COMPREPLY=("${replies[@]#"${value:0:kept}"}")
    else
        COMPREPLY=("${replies[@]}")
    fi
}
complete -F _pairvex pairvex
