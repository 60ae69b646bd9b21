# Installs the Debian packages the build, the game and the tests need (sourced).
BF_PACKAGES="cmake ninja-build g++ pkg-config libsdl2-dev libx11-dev libsdl2-ttf-dev fonts-dejavu-core fonts-wqy-microhei libgtest-dev libgmock-dev libbenchmark-dev fluidsynth fluid-soundfont-gm libpng-dev lincity-ng-data"
BF_TEST_PACKAGES="xvfb xdotool imagemagick clang"

bf_install() {
  local missing=""
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
  done
  [ -z "$missing" ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing:$missing"
  $sudo apt-get update -qq
  # sudo clears the environment: the setting goes through env.
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing
}
