#!/usr/bin/env bash
# Builds the readers' fuzzers with clang, seeds each from small files of its format and runs each for a bounded
# time (FUZZ_SECONDS, default 60). Any crash is copied to tests/fixtures/ under the reader's name.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$root/build/format-fuzz
seconds=${FUZZ_SECONDS:-60}
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVRIN_FUZZ=ON \
  -DTAVRIN_FOLDERS=format >/dev/null
cmake --build "$build" -j2 --target fuzz_bmp fuzz_pcx fuzz_tga fuzz_tiff fuzz_gif >/dev/null

seeds=$build/seeds
rm -rf "$seeds" && mkdir -p "$seeds"/{bmp,pcx,tga,tiff,gif}
convert -size 23x11 gradient:red-blue -fill white -draw "circle 8,5 4,4" "$seeds/source.ppm"
src=$seeds/source.ppm
convert "$src" BMP3:"$seeds/bmp/24.bmp"
convert "$src" -colors 16 -compress RLE BMP3:"$seeds/bmp/rle.bmp"
convert "$src" -colors 60 -type palette -compress RLE BMP3:"$seeds/bmp/rle8.bmp"
convert "$src" -define bmp:subtype=RGB565 BMP:"$seeds/bmp/565.bmp"
convert "$src" BMP2:"$seeds/bmp/os2.bmp"
convert "$src" PCX:"$seeds/pcx/24.pcx"
convert "$src" -colors 60 -type palette PCX:"$seeds/pcx/8.pcx"
convert "$src" TGA:"$seeds/tga/24.tga"
convert "$src" -compress RLE TGA:"$seeds/tga/rle.tga"
convert "$src" -colors 60 -type palette -compress RLE TGA:"$seeds/tga/mapped.tga"
convert "$src" -colors 60 GIF:"$seeds/gif/a.gif"
convert "$src" -colors 7 -interlace GIF GIF:"$seeds/gif/i.gif"
convert "$src" -compress lzw TIFF:"$seeds/tiff/lzw.tif"
convert "$src" -type bilevel -depth 1 -compress group4 TIFF:"$seeds/tiff/g4.tif"
convert "$src" -colors 16 -type palette -compress rle TIFF:"$seeds/tiff/pal.tif"
convert "$src" -define tiff:tile-geometry=16x16 -compress zip TIFF:"$seeds/tiff/tiles.tif"
convert "$src" -compress jpeg TIFF:"$seeds/tiff/jpeg.tif"

for name in bmp pcx tga tiff gif; do
  work=$build/work-$name
  mkdir -p "$work/corpus"
  (cd "$work" && "$build/bin/fuzz_$name" -max_total_time="$seconds" -rss_limit_mb=1024 -timeout=10 \
     -print_final_stats=1 "$work/corpus" "$seeds/$name" 2>&1 | tail -4) || true
  for crash in "$work"/crash-* "$work"/timeout-* "$work"/oom-*; do
    [ -e "$crash" ] || continue
    cp "$crash" "$here/../tests/fixtures/${name}-$(basename "$crash")"
    echo "kept $(basename "$crash") for $name"
  done
done
