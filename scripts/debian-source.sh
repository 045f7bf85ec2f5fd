# Getting Debian's source packages, for the scripts that build libraries from
# them (scripts/web-setup, scripts/box2d-native). Sourced; the caller defines
# say() for its messages. The sources are fetched with `apt-get source` (a
# deb-src line is added to apt's sources when there is none, as root) and
# never enter the repository.

# apt needs deb-src entries to fetch sources. Debian's deb822 file is copied
# with its type changed; a one-line sources.list gets its deb-src twins.
# Returns non-zero, having said why, when it cannot.
ensure_deb_src() {
    if apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package:'; then return; fi
    if [ "$(id -u)" -ne 0 ]; then
        say "apt has no deb-src entries; as root, this script adds them"
        return 1
    fi
    local added=0
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
            > /etc/apt/sources.list.d/glowwood-deb-src.sources
        added=1
    fi
    if [ -f /etc/apt/sources.list ] && grep -q '^deb ' /etc/apt/sources.list; then
        grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' \
            > /etc/apt/sources.list.d/glowwood-deb-src.list
        added=1
    fi
    [ $added -eq 1 ] || { say "found no Debian entry in apt's sources to add deb-src for"; return 1; }
    say "added deb-src entries; updating apt's lists"
    apt-get update -qq || { say "apt-get update failed"; return 1; }
}

# The versions of a source package that apt knows, newest first.
source_versions() {
    apt-cache showsrc --only-source "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -u -r -V
}

# upstream version without the epoch and Debian revision: 1:1.2.13.dfsg-1 -> 1.2.13.dfsg
upstream() { local v=${1#*:}; echo "${v%-*}"; }

# fetch NAME VERSION DIR: unpacks the source package into DIR/src.
fetch() {
    local name=$1 version=$2 dir=$3 tmp
    tmp=$(mktemp -d "$(dirname "$dir")/.fetch-XXXXXX")
    if ! (cd "$tmp" && apt-get source -qq --only-source "$name=$version" >/dev/null 2>&1); then
        rm -rf "$tmp"
        return 1
    fi
    local unpacked
    unpacked=$(find "$tmp" -mindepth 1 -maxdepth 1 -type d | head -1)
    rm -rf "$dir/src"
    mkdir -p "$dir"
    mv "$unpacked" "$dir/src"
    rm -rf "$tmp"
}
