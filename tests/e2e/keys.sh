# Keys for the window tests, sourced by them: a key tapped, and a level's recorded solution played.
key() { xdotool keydown "$1"; sleep 0.05; xdotool keyup "$1"; }
# A level's recorded solution (arrows only), each move once the one before has landed: its recorded
# gap and more, since the window's clock is the wall's and a loaded machine (or a sanitizer build
# drawing a large screen) runs the game slower than the wall.
play_recording() {
  local file="$here/../../assets/levels/solutions/$1.txt" moves times lower
  local -a m t
  moves=$(sed -n 's/^moves: //p' "$file")
  times=$(sed -n 's/^times: //p' "$file")
  IFS=, read -ra m <<<"$moves"
  IFS=, read -ra t <<<"$times"
  for i in "${!m[@]}"; do
    ((i == 0)) || sleep "$(awk -v a="${t[i - 1]}" -v b="${t[i]}" 'BEGIN { print (b - a) / 1000 * 1.5 + 0.25 }')"
    lower="${m[i],,}"
    key "${lower^}"
  done
}
