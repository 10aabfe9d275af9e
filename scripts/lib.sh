# Shared by the scripts: the Wine environment of the project's prefix.
# shellcheck shell=bash
: "${PELORIN_WINEPREFIX:=${XDG_CACHE_HOME:-$HOME/.cache}/pelorin/wine}"
export WINEPREFIX="$PELORIN_WINEPREFIX" WINEARCH=win32 WINEDEBUG=-all

# Makes the named executables run inside one Wine virtual desktop. Without a window manager
# (as on Xvfb) Wine waits up to two seconds for every top-level window it hides; inside a
# virtual desktop it does not, and the desktop draws title bars for screenshots.
pelorin_virtual_desktop() {
  local reg
  reg="$(mktemp --suffix=.reg)"
  {
    echo 'REGEDIT4'
    echo
    echo '[HKEY_CURRENT_USER\Software\Wine\Explorer\Desktops]'
    echo '"Pelorin"="1280x1024"'
    local exe
    for exe in "$@"; do
      echo
      echo "[HKEY_CURRENT_USER\\Software\\Wine\\AppDefaults\\$(basename "$exe")\\Explorer]"
      echo '"Desktop"="Pelorin"'
    done
  } > "$reg"
  wine regedit /S "$(winepath -w "$reg" 2>/dev/null)" >/dev/null 2>&1 || true
  rm -f "$reg"
}

# Builds one program of the build quietly (setup and configure first) and prints its path:
#   exe="$(pelorin_build_program app/check_tips.exe check_tips)"
pelorin_build_program() {
  local root build log
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  build="${PELORIN_BUILD_DIR:-$root/build}"
  log="$(mktemp)"
  if ! { "$root/scripts/setup" && cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
           -DCMAKE_BUILD_TYPE=Release && cmake --build "$build" --target "$2" -j"$(nproc)"; } >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    return 1
  fi
  rm -f "$log"
  echo "$build/$1"
}

# Runs a Windows program of the build on a private Xvfb inside the virtual desktop and ends the
# prefix's Wine server with it, so that the next run on another display starts afresh (a server
# left behind holds a desktop on a display that is gone). Returns the program's exit code.
pelorin_headless_run() {
  local exe="$1"
  shift
  pelorin_virtual_desktop "$exe"
  # A server left by an earlier run (of xrun, say) is ended first: the prefix is never used on two
  # displays at once.
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  local rc=0
  timeout 900 xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" bash -c \
    'wine "$@"; rc=$?; wineserver -k 2>/dev/null; exit $rc' pelorin "$exe" "$@" \
    2> >(grep -v '^X connection to' >&2) || rc=$?
  return $rc
}
