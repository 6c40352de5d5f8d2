# Shared by the scripts in tools/: the source root, the Debian packages each
# kind of build needs, and their installer. Sourced, not run.

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

build_packages=(
    build-essential cmake ninja-build ccache pkg-config lld
    qt6-base-dev qt6-base-dev-tools libqt6websockets6-dev libqt6svg6-dev libqt6sql6-sqlite
    libgl-dev libspdlog-dev libfmt-dev libssl-dev zlib1g-dev libzip-dev libsqlite3-dev openssl
    qtkeychain-qt6-dev unicode-data bzip2
    python3 python3-fonttools fonts-dejavu-core fonts-wqy-microhei fontconfig
)
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev qt6-charts-dev)
# The sanitizer and fuzzing builds only (tools/sanitize, tools/fuzz).
clang_packages=(clang-14 lld-14 libclang-rt-14-dev)

install_missing() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    ((${#missing[@]} == 0)) && return 0
    local sudo=()
    ((EUID == 0)) || sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
