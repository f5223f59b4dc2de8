#!/usr/bin/env bash
# Proves that the Windows desktop backend and the plain C++ it rests on compile for Windows,
# with the MinGW-w64 cross compiler and warnings as errors. Objects go to a temporary folder
# and are bundled into a static library there, so the link inputs are checked as well.
set -euo pipefail
cd "$(dirname "$0")/.."
compiler=${VN_MINGW_CXX:-x86_64-w64-mingw32-g++-posix}
archiver=${VN_MINGW_AR:-x86_64-w64-mingw32-ar}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# The key sender wipes secrets with libsodium, which the Debian cross toolchain does not ship;
# it is the one desktop source left to the native build.
sources=(send/win32/*.cpp send/language/*.cpp)
for source in send/desktop/*.cpp; do
    [ "$source" = send/desktop/KeystrokeSender.cpp ] || sources+=("$source")
done

objects=()
for source in "${sources[@]}"; do
    object="$out/$(echo "$source" | tr / _).o"
    "$compiler" -std=c++20 -Wall -Wextra -Wpedantic -Wshadow -Werror -O1 -I. \
        -DWIN32_LEAN_AND_MEAN -DNOMINMAX -c "$source" -o "$object"
    objects+=("$object")
done
"$archiver" rcs "$out/libvn_send_win32.a" "${objects[@]}"
echo "Windows backend compiled: ${#sources[@]} sources"
