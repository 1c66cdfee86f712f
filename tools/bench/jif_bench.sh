#!/usr/bin/env bash
# Benchmark (not a test): tavrin-jif against cjpeg/djpeg on the same pictures, rate against distortion: bits per
# pixel and PSNR for each level, beside the reference library at the quality the level stands for
# (quality = 101 - level), with the same chroma sampling. Speed is codec_speed.py's.
# Usage: tools/bench/jif_bench.sh [BUILD_DIR]   (default build/release; needs cjpeg, djpeg, ImageMagick)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build/release}
tool=$build/bin/tavrin-jif
for program in "$tool" cjpeg djpeg convert compare python3; do
  command -v "$program" >/dev/null || { echo "jif_bench: $program is missing" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Pictures: a seeded plasma (photo-like noise and gradients), an illustration and a graphic from ImageMagick's
# built-in images.
convert -seed 7 -size 2048x1536 plasma:fractal -blur 0x1.5 "$work/plasma.ppm"
convert wizard: -resize 300% "$work/wizard.ppm"
convert logo: "$work/logo.ppm"
# Grey copies show the level tables without the colour conversion in between.
convert "$work/plasma.ppm" -colorspace gray -depth 8 "$work/plasma-grey.pgm"
convert "$work/wizard.ppm" -colorspace gray -depth 8 "$work/wizard-grey.pgm"
pixels() { identify -format '%[fx:w*h]' "$1"; }

# ---- Rate-distortion ----------------------------------------------------------------------------------------
psnr() { compare -metric PSNR "$1" "$2" null: 2>&1 || true; }
bpp() { python3 -c "print(f'{$(stat -c %s "$1")*8/$(pixels "$2"):.3f}')"; }

for picture in plasma.ppm wizard.ppm logo.ppm plasma-grey.pgm wizard-grey.pgm; do
  samplings="1x1 2x2"
  [[ $picture == *.pgm ]] && samplings=1x1
  for sampling in $samplings; do
    echo "Rate-distortion, $picture, luminance sampling $sampling: bits per pixel / PSNR (dB)"
    printf '%6s %8s | %7s %8s | %7s %8s\n' level quality "jif bpp" "jif dB" "ref bpp" "ref dB"
    for level in 1 5 10 20 30 40 50 60 70 80 90 95 100; do
      quality=$((101 - level))
      src=$work/$picture
      "$tool" compress --level "$level" --sampling "$sampling" "$src" "$work/rd.jif"
      "$tool" decompress "$work/rd.jif" "$work/rd-jif.pnm"
      cjpeg -quality "$quality" -sample "$sampling" -outfile "$work/rd.jpg" "$src" 2>/dev/null
      djpeg -outfile "$work/rd-ref.pnm" "$work/rd.jpg"
      printf '%6s %8s | %7s %8s | %7s %8s\n' "$level" "$quality" \
        "$(bpp "$work/rd.jif" "$src")" "$(psnr "$src" "$work/rd-jif.pnm")" \
        "$(bpp "$work/rd.jpg" "$src")" "$(psnr "$src" "$work/rd-ref.pnm")"
    done
    echo
  done
done
