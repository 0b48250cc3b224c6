# bash completion for lumenfold-render: option names from its --help, what
# each option takes from the argument --help names (FILE.png, NAME=VALUE,
# PATH.vst3, ...), parameter titles and list items from --list, preset names
# from --list-presets, and audio files as operands. It asks the tool as typed
# (or the one on PATH), so new options and presets need no edit here.
# bash-completion loads it from share/bash-completion/completions on first use.

# The tool the line runs: as typed when it is a path, else from PATH.
_lumenfold_render_tool() {
  local typed
  _lumenfold_render_plain "${COMP_WORDS[0]}"
  typed=$REPLY
  # A typed "~/" is the home folder, as bash would have it.
  # shellcheck disable=SC2088
  [[ $typed == "~/"* ]] && typed=$HOME/${typed#"~/"}
  if [[ $typed == */* && -x $typed ]]; then
    REPLY=$typed
  else
    REPLY=lumenfold-render
  fi
}

# A word as bash would pass it on: quotes and backslashes taken away.
_lumenfold_render_plain() {
  local raw=$1 out="" quote="" c i
  for ((i = 0; i < ${#raw}; i++)); do
    c=${raw:i:1}
    if [[ -n $quote ]]; then
      if [[ $c == "$quote" ]]; then
        quote=""
      elif [[ $quote == '"' && $c == \\ ]]; then
        i=$((i + 1))
        out+=${raw:i:1}
      else
        out+=$c
      fi
    elif [[ $c == '"' || $c == "'" ]]; then
      quote=$c
    elif [[ $c == \\ ]]; then
      i=$((i + 1))
      out+=${raw:i:1}
    else
      out+=$c
    fi
  done
  REPLY=$out
}

# Bash cuts "--set Rate=2" into "Rate", "=", "2" ('=' and ':' are in
# COMP_WORDBREAKS): the words rejoined, in _lumenfold_render_words, and the
# cursor's word's index among them in _lumenfold_render_cword.
_lumenfold_render_rejoin() {
  local i word glue=0
  _lumenfold_render_words=()
  _lumenfold_render_cword=0
  for ((i = 0; i < ${#COMP_WORDS[@]}; i++)); do
    word=${COMP_WORDS[i]}
    if ((i > 0)) && [[ $glue == 1 || $word =~ ^[=:]+$ ]]; then
      _lumenfold_render_words[-1]+=$word
      [[ $word =~ ^[=:]+$ ]] && glue=1 || glue=0
    else
      _lumenfold_render_words+=("$word")
      glue=0
    fi
    ((i == COMP_CWORD)) && _lumenfold_render_cword=$((${#_lumenfold_render_words[@]} - 1))
  done
  if ((COMP_CWORD >= ${#COMP_WORDS[@]})); then
    _lumenfold_render_words+=("")
    _lumenfold_render_cword=$((${#_lumenfold_render_words[@]} - 1))
  fi
}

# The options --help lists, one "NAME ARGUMENT" line each (ARGUMENT empty for
# a flag): the lines that start with two spaces and a dash.
_lumenfold_render_options() {
  "$1" --help 2>/dev/null | sed -n 's/^  \(-[^ ]*\)\( \([^ ]*\)\)\{0,1\}.*/\1 \3/p'
}

# The --list table's titles, or, given a title, that list parameter's items:
# one per line, read by the header's columns ("title", "range or items").
_lumenfold_render_parameters() {
  local tool=$1 title=$2
  shift 2
  "$tool" "$@" --list 2>/dev/null | awk -v wanted="$title" '
    function trim(s) { sub(/^ +/, "", s); sub(/ +$/, "", s); return s }
    !header { if (index($0, " range or items")) { header = 1; t = index($0, " title") + 1
                u = index($0, " units") + 1; r = index($0, " range or items") + 1; d = index($0, " default") + 1 }
              next }
    { name = trim(substr($0, t, u - t)); items = trim(substr($0, r, d - r))
      if (wanted == "") { print name; next }
      if (name == wanted && index(items, ", ")) { n = split(items, each, ", "); for (i = 1; i <= n; i++) print each[i] } }'
}

# Files for an argument: directories (to go down into), and files whose
# names end in one of the given extensions (any file without one).
_lumenfold_render_files() {
  local cur=$1 name lower extension
  shift
  while IFS= read -r name; do
    if [[ -d $name || $# -eq 0 ]]; then
      printf '%s\n' "$name"
      continue
    fi
    lower=${name,,}
    for extension; do
      [[ $lower == *."$extension" ]] && printf '%s\n' "$name" && break
    done
  done < <(compgen -f -- "$cur")
}

_lumenfold_render() {
  local tool cword raw cur previous=""
  _lumenfold_render_tool
  tool=$REPLY
  _lumenfold_render_rejoin
  cword=$_lumenfold_render_cword
  raw=${_lumenfold_render_words[cword]}
  _lumenfold_render_plain "$raw"
  cur=$REPLY
  ((cword > 1)) && _lumenfold_render_plain "${_lumenfold_render_words[cword - 1]}" && previous=$REPLY

  # --plugin given earlier on the line is the plug-in the titles come from;
  # after "--", only operands.
  local plugin=() i ended=0
  for ((i = 1; i < cword; i++)); do
    _lumenfold_render_plain "${_lumenfold_render_words[i]}"
    [[ $REPLY == -- ]] && ended=1
    if [[ $REPLY == --plugin ]] && ((i + 1 < cword)); then
      _lumenfold_render_plain "${_lumenfold_render_words[i + 1]}"
      # shellcheck disable=SC2088
      [[ $REPLY == "~/"* ]] && REPLY=$HOME/${REPLY#"~/"}
      plugin=(--plugin "$REPLY")
    fi
  done

  local candidates=() kind=operand name argument
  if ((!ended)) && [[ -n $previous ]]; then
    while read -r name argument; do
      [[ $name == "$previous" && -n $argument ]] || continue
      case $previous:$argument in
        --preset:*) kind=preset ;;
        *:*=VALUE) kind=assignment ;;
        *:*=FILE) kind=assignmentFile ;;
        *:*.png) kind=png ;;
        *:*.vst3) kind=bundle ;;
        *:*FILE*) kind="file" ;;
        *:OUTPUT) kind=operand ;;
        *) kind=none ;;
      esac
    done < <(_lumenfold_render_options "$tool")
  fi
  if [[ $kind == operand && $ended == 0 && $cur == -* ]]; then
    kind=option
  fi
  if [[ $kind == assignmentFile && $cur != *=* ]]; then
    kind=assignment
  fi

  local files=0
  case $kind in
    option)
      while read -r name argument; do [[ $name == "$cur"* ]] && candidates+=("$name"); done \
        < <(_lumenfold_render_options "$tool") ;;
    assignment)
      if [[ $cur == *=* ]]; then
        while IFS= read -r name; do
          [[ ${cur%%=*}=$name == "$cur"* ]] && candidates+=("${cur%%=*}=$name")
        done < <(_lumenfold_render_parameters "$tool" "${cur%%=*}" "${plugin[@]}")
      else
        while IFS= read -r name; do
          [[ -n $name && $name= == "$cur"* ]] && candidates+=("$name=")
        done < <(_lumenfold_render_parameters "$tool" "" "${plugin[@]}")
      fi ;;
    assignmentFile)
      mapfile -t candidates < <(_lumenfold_render_files "${cur#*=}")
      files=1 ;;
    preset)
      while IFS= read -r name; do
        name=${name%%  *}
        [[ -n $name && $name == "$cur"* ]] && candidates+=("$name")
      done < <("$tool" "${plugin[@]}" --list-presets 2>/dev/null) ;;
    png) mapfile -t candidates < <(_lumenfold_render_files "$cur" png); files=1 ;;
    bundle) mapfile -t candidates < <(compgen -d -- "$cur"); files=1 ;;
    file) mapfile -t candidates < <(_lumenfold_render_files "$cur"); files=1 ;;
    operand) mapfile -t candidates < <(_lumenfold_render_files "$cur" wav aif aiff flac ogg); files=1 ;;
  esac

  # Hand readline the text it replaces: after an opening quote, the plain
  # candidate; in quotes closed already, the whole word, quoted again;
  # unquoted, the candidate escaped, from past the last '=' (bash's word
  # starts there). File names readline quotes itself.
  COMPREPLY=()
  local candidate quote="" closed=0
  [[ $raw == [\"\']* ]] && quote=${raw:0:1}
  [[ -n $quote && ${#raw} -gt 1 && $raw == *"$quote" ]] && closed=1
  for candidate in "${candidates[@]}"; do
    if ((files)); then
      if [[ $kind == assignmentFile && -n $quote ]]; then
        candidate=${cur%%=*}=$candidate
      fi
    elif ((closed)); then
      candidate=$quote$candidate$quote
    elif [[ -z $quote ]]; then
      printf -v candidate '%q' "$candidate"
      [[ $raw == *=* ]] && candidate=${candidate#*=}
    fi
    COMPREPLY+=("$candidate")
  done
  ((files)) && compopt -o filenames 2>/dev/null
  [[ ${candidates[0]-} == *= ]] && compopt -o nospace 2>/dev/null
  return 0
}
complete -F _lumenfold_render lumenfold-render
