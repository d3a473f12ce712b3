#!/usr/bin/env bash
# Installs everything a fresh Debian 12 machine needs to build, test and
# benchmark the plug-in, and fetches JUCE 8 from Debian's source package into
# .deps/ (git-ignored). Safe to run again: a second run does nothing.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
deps="$root/.deps"
debian_dir="$deps/juce-debian" # Debian's source, never changed
juce_dir="$deps/juce"          # the tree the build uses: Debian's source and our patches
stamp="$deps/.setup-done"

packages=(
    build-essential cmake ninja-build pkg-config git ca-certificates dpkg-dev patch
    clang llvm libclang-rt-14-dev
    libfreetype-dev libfontconfig-dev libx11-dev libxrandr-dev libxinerama-dev
    libxcursor-dev libxext-dev libxcomposite-dev libasound2-dev
    libpng-dev libjpeg-dev libgif-dev zlib1g-dev rapidjson-dev libpixman-1-dev
    xvfb xauth
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    fonts-gnutypewriter
)

have_all_packages() {
    local p
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || return 1
    done
}

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Our few changes to JUCE, each one patch file in patches/, applied in order
# to a fresh copy of Debian's source. The tree records which patch files it
# was made with and is made afresh whenever they differ, so a patch that was
# added, changed or removed never meets a tree patched with the old set.
prepare_juce() {
    local wanted p
    wanted="$(
        for p in "$root"/patches/*.patch; do
            [ -e "$p" ] || continue
            basename "$p"
            cat "$p"
        done | sha256sum | cut -d' ' -f1
    )"
    if [ -f "$juce_dir/CMakeLists.txt" ] && [ "$(cat "$juce_dir/.noteloft-patches" 2>/dev/null)" = "$wanted" ]; then
        return 0
    fi

    echo "setup: preparing JUCE with the patches in patches/"
    rm -rf "$juce_dir" "$juce_dir.new"
    cp -r "$debian_dir" "$juce_dir.new"
    for p in "$root"/patches/*.patch; do
        [ -e "$p" ] || continue
        echo "setup: applying $(basename "$p")"
        patch -d "$juce_dir.new" -p1 -N -s -f < "$p"
    done
    echo "$wanted" > "$juce_dir.new/.noteloft-patches"
    mv "$juce_dir.new" "$juce_dir"
}

if [ -f "$stamp" ] && [ -f "$debian_dir/CMakeLists.txt" ] && have_all_packages; then
    prepare_juce
    exit 0
fi

if ! have_all_packages; then
    echo "setup: installing Debian packages"
    as_root apt-get update -qq
    DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -qq --no-install-recommends "${packages[@]}"
fi

if [ ! -f "$debian_dir/CMakeLists.txt" ]; then
    echo "setup: fetching JUCE from Debian's juce source package (trixie)"
    mkdir -p "$deps"

    # The Debian mirror this machine already uses, read from its own sources.
    mirror="$(
        { grep -hs '^URIs:' /etc/apt/sources.list.d/*.sources || true; } | awk '{print $2}'
        { grep -hs '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list || true; } |
            awk '{for (i=2;i<=NF;i++) if ($i ~ /^[a-z]+:\/\//) {print $i; break}}'
    )"
    mirror="$(printf '%s\n' "$mirror" | grep -v -- '-security' | grep -i 'debian' | head -n 1 || true)"
    if [ -z "$mirror" ]; then
        echo "setup: no Debian mirror found in this machine's apt sources" >&2
        exit 1
    fi

    # A private apt configuration: its own sources list, lists and cache.
    apt_root="$deps/apt"
    mkdir -p "$apt_root/lists/partial" "$apt_root/cache/archives/partial" "$apt_root/sources.list.d"
    keyring=/usr/share/keyrings/debian-archive-keyring.gpg
    printf 'deb-src [signed-by=%s] %s trixie main\n' "$keyring" "$mirror" > "$apt_root/sources.list"
    apt_opts=(
        -o "Dir::Etc::SourceList=$apt_root/sources.list"
        -o "Dir::Etc::SourceParts=$apt_root/sources.list.d"
        -o "Dir::State::Lists=$apt_root/lists"
        -o "Dir::Cache=$apt_root/cache"
        -o "Dir::State::Status=/var/lib/dpkg/status"
        -o "APT::Sandbox::User=root"
    )
    apt-get "${apt_opts[@]}" update -qq

    version="$(apt-cache "${apt_opts[@]}" showsrc juce 2>/dev/null | awk '/^Version:/ {print $2; exit}')"
    upstream="${version#*:}"
    upstream="${upstream%%-*}"
    case "$upstream" in
        8.0.*) ;;
        *) echo "setup: Debian's juce source package is at '$version', not JUCE 8.0.x; stopping" >&2; exit 1 ;;
    esac

    work="$(mktemp -d "$deps/src.XXXXXX")"
    # apt verifies every downloaded file against the signed release files.
    (cd "$work" && apt-get "${apt_opts[@]}" source -qq "juce=$version")
    src="$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'juce-*' | head -n 1)"
    if [ -z "$src" ] || [ ! -f "$src/CMakeLists.txt" ]; then
        echo "setup: unpacking juce $version failed" >&2
        exit 1
    fi
    rm -rf "$debian_dir"
    echo "$version" > "$src/.debian-version"
    mv "$src" "$debian_dir"
    rm -rf "$work"
fi

prepare_juce

touch "$stamp"
echo "setup: done (JUCE $(cat "$juce_dir/.debian-version"))"
