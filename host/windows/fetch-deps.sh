#!/bin/bash
# The sources and SDK the Windows build needs, each from its registry, into
# one folder that later builds reuse:
#   <out>/zstd/            zstd's source from Debian's source package (the
#                          version of the installed libzstd-dev when served);
#   <out>/nuget/           the WebView2 SDK from NuGet, at the version pinned
#                          in webview2-sdk.csproj (restored with dotnet).
# GoogleTest's source comes from Debian's googletest package (/usr/src).
set -euo pipefail
out=$(realpath -m "$1")
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"

if [ ! -f "$out/zstd/lib/zstd.h" ]; then
  apt="$out/apt"
  rm -rf "$apt" "$out/zstd"
  mkdir -p "$apt/lists/partial" "$apt/cache"
  # A private source list: the machine's own apt configuration is left alone.
  echo "deb-src http://deb.debian.org/debian bookworm main" > "$apt/sources.list"
  opts=(-q -o "Dir::Etc::SourceList=$apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
        -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache" -o APT::Sandbox::User=root)
  apt-get "${opts[@]}" update >/dev/null
  version=$(dpkg-query -W -f='${Version}' libzstd-dev 2>/dev/null || true)
  work="$apt/src"
  mkdir -p "$work"
  (cd "$work" && { [ -n "$version" ] && apt-get "${opts[@]}" source "libzstd=$version" >/dev/null 2>&1 \
                   || apt-get "${opts[@]}" source libzstd >/dev/null; })
  src=$(find "$work" -maxdepth 1 -type d -name 'libzstd-*' | head -1)
  [ -f "$src/lib/zstd.h" ] || { echo "error: Debian's zstd source did not unpack" >&2; exit 1; }
  mv "$src" "$out/zstd"
  rm -rf "$apt"
fi

if [ ! -f "$out/nuget/.restored" ] || [ "$here/webview2-sdk.csproj" -nt "$out/nuget/.restored" ]; then
  command -v dotnet >/dev/null || { echo "error: the .NET SDK (dotnet) restores the WebView2 SDK from NuGet; it is missing" >&2; exit 1; }
  rm -rf "$out/nuget"
  DOTNET_CLI_TELEMETRY_OPTOUT=1 DOTNET_NOLOGO=1 dotnet restore "$here/webview2-sdk.csproj" \
    --packages "$out/nuget" -p:BaseIntermediateOutputPath="$out/obj/" >/dev/null
  touch "$out/nuget/.restored"
fi
