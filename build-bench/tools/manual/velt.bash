# bash completion for velt, made from its help texts (tools/velt/help.cpp).
_velt() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} words
  if [ "$COMP_CWORD" -eq 1 ]; then
    COMPREPLY=($(compgen -W "info ext record dump scan help -h --help -V --version" -- "$cur"))
    return
  fi
  case ${COMP_WORDS[1]} in
    info)
      words="--json -h --help" ;;
    ext)
      words="--json -h --help" ;;
    record)
      words="--json --ext -h --help" ;;
    dump)
      words="-h --help" ;;
    scan)
      case $prev in -j|--jobs) compopt +o default 2>/dev/null; return ;; esac
      words="--json -v --verbose --unique -j --jobs --progress --no-progress -h --help" ;;
    help)
      [ "$COMP_CWORD" -eq 2 ] && COMPREPLY=($(compgen -W "info ext record dump scan" -- "$cur"))
      return ;;
    *) return ;;
  esac
  # Options after a dash; otherwise files and folders (complete -o default).
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$words" -- "$cur"))
  fi
}
complete -o default -F _velt velt
