#!/usr/bin/env bash
# ImageMagick's figures for the same 6000 × 4000 files that format_bench reads and writes: the CPU time (user +
# system) of `convert` writing each file from a raw picture and reading it back to nothing, in megapixels per
# second, best of three. CPU time rather than wall time, so that a loaded machine says less about the figures;
# one thread, as FORMAT decodes on one.
set -euo pipefail
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export MAGICK_THREAD_LIMIT=1
convert -size 6000x4000 plasma:fractal -depth 8 "$dir/source.ppm"
mp=24
measure() {  # label, command
  local best=0 cpu
  for _ in 1 2 3; do
    /usr/bin/time -o "$dir/time" -f '%U %S' bash -c "$2" >/dev/null 2>&1
    cpu=$(awk '{print $1 + $2}' "$dir/time")
    if [ "$best" = 0 ] || [ "$(echo "$cpu < $best" | bc -l)" = 1 ]; then best=$cpu; fi
  done
  printf '%-22s %8.1f MP/s\n' "$1" "$(echo "$mp / $best" | bc -l)"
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
