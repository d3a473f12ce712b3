#!/usr/bin/env bash
# Builds the plug-in in Release and installs the VST3 bundle into ~/.vst3.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"

build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
    -DNOTELOFT_BUILD_TESTS=OFF -DNOTELOFT_BUILD_BENCHMARKS=OFF -DNOTELOFT_BUILD_TOOLS=OFF
cmake --build "$build" --target Noteloft_VST3

bundle="$build/Noteloft_artefacts/Release/VST3/Noteloft.vst3"
dest="$HOME/.vst3"
mkdir -p "$dest"
rm -rf "$dest/Noteloft.vst3"
cp -R "$bundle" "$dest/"
cmake -DMODULE="$dest/Noteloft.vst3/Contents/x86_64-linux/Noteloft.so" -P "$root/cmake/CheckShippedModule.cmake"
echo "Installed $dest/Noteloft.vst3"
