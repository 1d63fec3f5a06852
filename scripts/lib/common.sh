# Shared by scripts/run, scripts/test and scripts/install.
# shellcheck shell=bash

QUARNELL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

BUILD_PACKAGES=(cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libcups2-dev libgtest-dev libgmock-dev libbenchmark-dev)
RUN_PACKAGES=(xvfb xauth fontconfig fonts-dejavu-core fonts-liberation)
# The fuzz targets: clang with libFuzzer and the sanitizer runtimes, and the
# symbolizer for readable sanitizer reports.
FUZZ_PACKAGES=(cmake ninja-build clang libclang-rt-14-dev llvm)
TEST_PACKAGES=(cups-daemon cups-client cups-ipp-utils dbus-daemon poppler-utils desktop-file-utils
  xvfb xauth fontconfig fonts-dejavu-core fonts-liberation
  clang-format locales)
TIDY_PACKAGES=(clang-tidy)
# The core and its tests for Windows: the mingw-w64 cross compilers (the
# posix-thread ones), GoogleTest's sources to build for that target, and Wine
# to run the tests.
WINDOWS_PACKAGES=(cmake ninja-build g++-mingw-w64-x86-64-posix googletest wine wine64)
# The benchmarks: the start-up one runs on a private X server with a window
# manager, the driver path's on a private CUPS server.
BENCH_PACKAGES=(xvfb xauth openbox cups-daemon cups-client fontconfig fonts-dejavu-core fonts-liberation)
# scripts/coverage: lcov reads the counts gcov writes.
COVERAGE_PACKAGES=(lcov)

# The comma-decimal locale that shows a number written through the locale.
TEST_LOCALE=de_DE.UTF-8

# Installs the named Debian packages that are missing: with apt-get when root,
# otherwise prints the one command to run and fails.
ensure_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq </dev/null
    apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
  else
    echo "These packages are missing. Install them with:" >&2
    echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
}

# Parallel jobs for builds and test runs: QUARNELL_JOBS, else every core.
QUARNELL_JOBS=${QUARNELL_JOBS:-$(nproc)}

# Ends the run at once with a clear message when the disk under build/ has less
# than $1 MiB free: a build that fills the disk half-way fails with a compiler's
# "No space left on device" far from the cause.
require_free_space() {
  local need_mib=$1
  local dir="$QUARNELL_ROOT/build"
  mkdir -p "$dir"
  local have_mib
  have_mib=$(df -Pm "$dir" | awk 'NR == 2 { print $4 }')
  if [ -n "$have_mib" ] && [ "$have_mib" -lt "$need_mib" ]; then
    echo "$(basename "$0"): needs about $need_mib MiB free under \"$dir\", which has $have_mib MiB;" \
      "free some space (old build/ folders, fresh clones in the temporary folder) and run it again" >&2
    exit 1
  fi
}

# Removes a preset's build folder once its tests have passed, so that the whole
# run needs the space of one or two builds at a time, not of all of them.
# QUARNELL_KEEP_BUILDS=1 keeps every folder.
release_build() {
  if [ "${QUARNELL_KEEP_BUILDS:-0}" != 1 ]; then rm -rf "$QUARNELL_ROOT/build/$1"; fi
}

# Configures and builds one preset; FRESH=1 removes its build folder first.
build_preset() {
  local preset=$1
  local dir="$QUARNELL_ROOT/build/$preset"
  if [ "${FRESH:-0}" = 1 ]; then rm -rf "$dir"; fi
  cmake --preset "$preset" -S "$QUARNELL_ROOT" >/dev/null
  cmake --build --preset "$preset" -j "$QUARNELL_JOBS"
}

# Generates TEST_LOCALE when it is missing and we are root; otherwise leaves it
# (the test that needs it then skips with a message).
ensure_test_locale() {
  if locale -a 2>/dev/null | grep -qix "${TEST_LOCALE/UTF-8/utf8}"; then return 0; fi
  if [ "$(id -u)" -ne 0 ] || [ ! -f /etc/locale.gen ]; then
    echo "The locale $TEST_LOCALE is not installed: the locale test will skip." >&2
    return 0
  fi
  echo "Generating the locale $TEST_LOCALE"
  if grep -q "^# *$TEST_LOCALE UTF-8" /etc/locale.gen; then
    sed -i "s/^# *\($TEST_LOCALE UTF-8\)/\1/" /etc/locale.gen
  elif ! grep -q "^$TEST_LOCALE UTF-8" /etc/locale.gen; then
    echo "$TEST_LOCALE UTF-8" >>/etc/locale.gen
  fi
  locale-gen >/dev/null
}

# Makes the Wine prefix of a Windows build folder when it is missing (once, a
# few seconds), so that parallel tests do not race to make it.
ensure_wine_prefix() {
  local prefix=$1
  [ -f "$prefix/system.reg" ] && return 0
  WINEPREFIX="$prefix" "$QUARNELL_ROOT/scripts/lib/wine-run" wineboot --init >/dev/null 2>&1 || true
  WINEPREFIX="$prefix" wineserver --wait 2>/dev/null || true
  [ -f "$prefix/system.reg" ] || { echo "Cannot make the Wine prefix \"$prefix\"" >&2; return 1; }
}
