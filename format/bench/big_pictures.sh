#!/usr/bin/env bash
# Peak memory and time of tavrin-jif converting and compressing 8000 × 8000 TIFF files of awkward layouts under a
# 64 MB budget, and of refusing a 234-byte TIFF that declares a 536 MB tile. Usage: big_pictures.sh TAVRIN-JIF
# [convert]: with "convert", the files are only converted.
set -euo pipefail
jif=$(realpath "$1")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
convert -size 8000x8000 gradient:navy-orange -attenuate 0.3 +noise uniform -depth 8 base.tif
tiffcp -p separate -r 8000 base.tif planar.tif
tiffcp -c jpeg -r 8000 base.tif jpeg.tif
tiffcp -c lzw -r 8000 base.tif lzw.tif
tiffcp -t -w 4096 -l 4096 base.tif tiles.tif
tiffcp -c lzw -t -w 4096 -l 4096 base.tif lzw_tiles.tif
# CMYK by hand: ImageMagick's default resource limits cannot hold two 8000 × 8000 pictures to convert one.
python3 - <<'PY'
import struct
side = 8000
entries = [(256, 4, side), (257, 4, side), (258, 3, 8), (259, 3, 1), (262, 3, 5), (273, 4, 8 + 2 + 10 * 12 + 4),
           (277, 3, 4), (278, 4, side), (279, 4, side * side * 4), (284, 3, 1)]
with open('cmyk_raw.tif', 'wb') as f:
    f.write(b'II*\0' + struct.pack('<IH', 8, len(entries)))
    for tag, kind, value in entries:
        f.write(struct.pack('<HHIHH' if kind == 3 else '<HHII', tag, kind, 1, *((value, 0) if kind == 3 else (value,))))
    f.write(struct.pack('<I', 0))
    rows = [bytes((x * 3 + y + c * 50) & 255 for x in range(side) for c in range(4)) for y in range(64)]
    for y in range(side):
        f.write(rows[y % 64])
PY
tiffcp -c lzw -r 4000 cmyk_raw.tif cmyk.tif  # tiffcp writes no strip over 256 MB
# One LZW tile of 21840 × 8192 RGB whose 20 bytes of data could never fill it.
python3 - <<'PY'
import struct
entries = [(256, 4, 21840), (257, 4, 8192), (258, 3, 8), (259, 3, 5), (262, 3, 2), (277, 3, 3), (284, 3, 1),
           (322, 4, 21840), (323, 4, 8192), (324, 4, 146), (325, 4, 20)]
body = b'II*\0' + struct.pack('<IH', 8, len(entries))
for tag, kind, value in entries:
    body += struct.pack('<HHIHH' if kind == 3 else '<HHII', tag, kind, 1, *((value, 0) if kind == 3 else (value,)))
body += struct.pack('<I', 0) + bytes([0x80] + [0] * 19)
open('forged.tif', 'wb').write(body.ljust(234, b'\0'))
PY
run() {  # label, tavrin-jif arguments; prints peak memory, wall time and CPU time (user + system)
  /usr/bin/time -v env TAVRIN_GLOBAL_HEAP=67108864 "$jif" "${@:2}" 2> time.log || true
  printf '%-22s %6d MB %8s %7.1f s CPU  %s\n' "$1" "$(awk '/Maximum resident/ {print int($6 / 1024)}' time.log)" \
    "$(awk '/Elapsed/ {print $8}' time.log)" "$(awk '/User time|System time/ {t += $4} END {print t}' time.log)" \
    "$(grep -v '^\s' time.log | head -1)"
}
for f in planar jpeg lzw tiles lzw_tiles cmyk; do
  run "convert $f" convert $f.tif out.bmp
  [ "${2:-}" = convert ] || run "compress $f" compress $f.tif out.jif
done
run "refuse forged" convert forged.tif out.bmp
