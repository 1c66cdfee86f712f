#!/usr/bin/env bash
# ImageMagick's figures for the same 6000 × 4000 files that format_bench reads and writes: the time of
# `convert` writing each file from a raw picture and reading it back to nothing, in megapixels per second.
set -euo pipefail
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
convert -size 6000x4000 plasma:fractal -depth 8 "$dir/source.ppm"
mp=24
measure() {  # label, command
  local start end
  start=$(date +%s.%N)
  eval "$2" >/dev/null 2>&1
  end=$(date +%s.%N)
  printf '%-22s %8.1f MP/s\n' "$1" "$(echo "$mp / ($end - $start)" | bc -l)"
}
both() {  # label, writing options and output
  measure "write $1" "convert $dir/source.ppm $2"
  measure "read $1" "convert ${2##* } -depth 8 ppm:/dev/null"
}
both bmp_24 "BMP3:$dir/x.bmp"
both pcx_24 "PCX:$dir/x.pcx"
both tga_24 "TGA:$dir/x.tga"
both tga_rle_24 "-compress RLE TGA:$dir/y.tga"
both tiff_24 "-compress none TIFF:$dir/x.tif"
both tiff_lzw_24 "-compress lzw TIFF:$dir/y.tif"
both tiff_packbits_24 "-compress rle TIFF:$dir/z.tif"
both tiff_ccitt_1 "-type bilevel -depth 1 -compress group4 TIFF:$dir/g.tif"
both gif_8 "-colors 256 GIF:$dir/x.gif"
