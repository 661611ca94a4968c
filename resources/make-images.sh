#!/usr/bin/env bash
# Regenerates the main window's artwork next to this script:
#
#   background.bmp  440x110, 8 bits per pixel, BI_RGB, 256-entry grey palette.
#                   The window paints it unscaled at its client origin and the
#                   client area is only 415x100, so the right 25 and bottom 10
#                   pixels are never seen; all lettering stays inside 415x100.
#   idler.ico       four images in full colour with alpha: 32x32, 16x16 and
#                   48x48 as 32-bit bitmaps with a 1-bit mask (Windows XP
#                   reads them), and 256x256 as a PNG (Vista and later).
#
# Both outputs are committed, so a normal build never runs this script.
#
# Needs (Debian packages):
#   imagemagick         convert / identify (ImageMagick 6 command names)
#   fonts-dejavu-core   DejaVu Sans Bold
#   xxd                 hex to binary for the file writers below
#   coreutils, awk (mawk or gawk)
#
# ImageMagick does all the drawing. The two files are then packed by hand,
# headers written byte by byte below, so their layout never depends on how a
# given ImageMagick version picks depth and palette from the colours in use:
# the bitmap's palette is always the plain ramp (entry i = grey level i).

set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf

die() { echo "make-images.sh: $*" >&2; exit 1; }

command -v convert >/dev/null || die "convert not found (apt-get install imagemagick)"
convert -version | grep -q ImageMagick || die "'convert' is not ImageMagick"
command -v xxd >/dev/null || die "xxd not found (apt-get install xxd)"
[ -r "$font" ] || die "$font missing (apt-get install fonts-dejavu-core)"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# ---------------------------------------------------------------------------
# little-endian hex helpers for the file writers
le16() { printf '%02x%02x' $(($1 & 255)) $((($1 >> 8) & 255)); }
le32() {
    printf '%02x%02x%02x%02x' $(($1 & 255)) $((($1 >> 8) & 255)) \
        $((($1 >> 16) & 255)) $((($1 >> 24) & 255))
}

# ---------------------------------------------------------------------------
# Background banner

W=440 H=110          # bitmap size
VIS_W=415 VIS_H=100  # what the client area shows of it

# One word as a white-on-black mask, letters individually tilted and bounced
# off the baseline so it looks hand-sprayed rather than typeset.
#   spray_word TEXT POINTSIZE "ROTATIONS" "Y-OFFSETS" OUT
spray_word() {
    local text=$1 ps=$2 out=$5 i c
    local -a rots dys args=()
    read -r -a rots <<<"$3"
    read -r -a dys <<<"$4"
    for ((i = 0; i < ${#text}; i++)); do
        c=${text:i:1}
        args+=("(" -background black -fill white -font "$font" -pointsize "$ps"
            label:"$c" -trim +repage -bordercolor black -border 0x16
            -rotate "${rots[i]}" -gravity center -extent "x$((ps * 2))"
            -roll "+0+${dys[i]}" ")")
    done
    convert "${args[@]}" -background black -gravity center +smush -5 \
        -trim +repage "$out"
}

spray_word Quorvallianz 64 "-6 4 -3 6 -5 3 -2 5 -6 4 -4 3" \
    "0 4 -3 2 -4 2 -3 4 0 -3 3 -1" "$tmp/word.png"
spray_word 2k 64 "-8 6" "0 0" "$tmp/tag.png"

# Squeeze into place, slant, and lay both parts on the full-size canvas.
convert -size ${W}x${H} xc:black \
    \( "$tmp/word.png" -resize '290x62!' -background black -shear 12x0 \) \
    -geometry +12+15 -compose lighten -composite \
    \( "$tmp/tag.png" -resize 'x36' -background black -rotate -6 -shear 12x0 \) \
    -geometry +325+40 -compose lighten -composite \
    -threshold 50% "$tmp/mask.png"

# Layers, back to front.
convert "$tmp/mask.png" -morphology Dilate Disk:2 "$tmp/inner.png"   # dark line
convert "$tmp/mask.png" -morphology Dilate Disk:4.3 "$tmp/outer.png" # light rim

# 3-D block: the rim pushed down and to the right a pixel at a time.
ext=("$tmp/outer.png")
for k in 1 2 3 4 5 6; do
    ext+=("(" "$tmp/outer.png" -roll "+${k}+${k}" ")" -compose lighten -composite)
done
convert "${ext[@]}" "$tmp/block.png"

# Overspray: a soft haze around the piece plus scattered paint droplets.
convert "$tmp/block.png" -morphology Dilate Disk:6 -blur 0x7 "$tmp/haze.png"
convert -seed 2000 -size ${W}x${H} xc: +noise Random -channel G -separate \
    +channel "$tmp/haze.png" -compose multiply -composite \
    -threshold 62% "$tmp/dots.png"

# Letter fill: light at the top fading to mid grey, with a bright edge on the
# upper-left of every stroke and a darker one on the lower right.
convert -size ${W}x${H} gradient:'#f8f8f8-#505050' "$tmp/grad.png"
convert "$tmp/mask.png" \( "$tmp/mask.png" -roll +2+2 \) \
    -compose minus_src -composite "$tmp/shine.png"
convert "$tmp/mask.png" \( "$tmp/mask.png" -roll -2-2 \) \
    -compose minus_src -composite "$tmp/shade.png"

# A four-pointed glint centred on X,Y with arms R long, as -draw primitives.
sparkle() {
    local x=$1 y=$2 r=$3 d=$(($3 / 2))
    echo "line $((x - r)),$y $((x + r)),$y line $x,$((y - r)) $x,$((y + r))" \
        "line $((x - d)),$((y - d)) $((x + d)),$((y + d))" \
        "line $((x - d)),$((y + d)) $((x + d)),$((y - d))"
}

convert -size ${W}x${H} xc:black \
    \( -size ${W}x${H} xc:'#1e1e1e' \) "$tmp/haze.png" -compose over -composite \
    \( -size ${W}x${H} xc:'#6a6a6a' \) "$tmp/dots.png" -compose over -composite \
    \( -size ${W}x${H} gradient:'#484848-#202020' \) "$tmp/block.png" -compose over -composite \
    \( -size ${W}x${H} xc:'#c8c8c8' \) "$tmp/outer.png" -compose over -composite \
    \( -size ${W}x${H} xc:'#101010' \) "$tmp/inner.png" -compose over -composite \
    "$tmp/grad.png" "$tmp/mask.png" -compose over -composite \
    \( -size ${W}x${H} xc:'#707070' \) "$tmp/shade.png" -compose over -composite \
    \( -size ${W}x${H} xc:white \) "$tmp/shine.png" -compose over -composite \
    -stroke white -strokewidth 1 -draw "$(sparkle 31 16 7) $(sparkle 310 26 6) $(sparkle 390 44 5)" \
    -stroke none -fill black -draw "rectangle $VIS_W,0 $((W - 1)),$((H - 1))" \
    -draw "rectangle 0,$VIS_H $((W - 1)),$((H - 1))" \
    -colorspace Gray "$tmp/banner.png"

# Pack as a bottom-up 8-bit BMP whose palette entry i is grey level i, so the
# pixel bytes are simply the grey values.
[ $((W % 4)) -eq 0 ] || die "banner width must be a multiple of 4"
pixels=$((W * H))
offset=$((14 + 40 + 256 * 4))
{
    printf '424d'; le32 $((offset + pixels)); le32 0; le32 $offset
    le32 40; le32 $W; le32 $H; le16 1; le16 8
    le32 0                   # BI_RGB
    le32 $pixels
    le32 2835; le32 2835     # 72 dpi
    le32 256; le32 0         # colours used, all important
    for ((i = 0; i < 256; i++)); do printf '%02x%02x%02x00' $i $i $i; done
} | xxd -r -p >"$tmp/background.bmp"
convert "$tmp/banner.png" -flip -depth 8 gray:- >>"$tmp/background.bmp"
[ "$(stat -c %s "$tmp/background.bmp")" -eq $((offset + pixels)) ] ||
    die "background.bmp came out the wrong size"

# ---------------------------------------------------------------------------
# Icon

# icon_art SIZE OUT  -- the artwork with alpha.
# 32 px and up: a slanted white "B" with a drop shadow on a rounded blue tile
# and a little amber "z" for sleeping, drawn at each size (not scaled from
# another). 16x16 is drawn pixel by pixel instead: at that size an upright
# two-pixel-stroke "B" reads far better than any scaled glyph.
icon_art() {
    local s=$1 out=$2
    if [ "$s" -ge 32 ]; then
        # Every length of the 32 px drawing, grown to this size.
        px() { awk -v v="$1" -v s="$s" 'BEGIN { printf "%g", v * s / 32 }'; }
        convert -size "${s}x${s}" xc:none \
            -fill '#2a4470' -stroke '#86a8d8' -strokewidth "$(px 2)" \
            -draw "roundrectangle $(px 1),$(px 1) $(px 30),$(px 30) $(px 6),$(px 6)" \
            -stroke none \
            \( -background none -fill '#16243e' -font "$font" -pointsize "$(px 27)" \
                label:B -trim +repage -shear 10x0 \) \
            -gravity west -geometry "+$(px 6)+$(px 3)" -compose over -composite \
            \( -background none -fill white -font "$font" -pointsize "$(px 27)" \
                label:B -trim +repage -shear 10x0 \) \
            -gravity west -geometry "+$(px 4)+$(px 1)" -compose over -composite \
            \( -background none -fill '#ffd24a' -font "$font" -pointsize "$(px 11)" \
                label:z -trim +repage \) \
            -gravity northeast -geometry "+$(px 4)+$(px 4)" -compose over -composite \
            "$out"
    else
        cat >"$tmp/icon16.xpm" <<'XPM'
/* XPM */
static char *icon16[] = {
"16 16 5 1",
"  c None",
"o c #86a8d8",
"n c #2a4470",
"s c #16243e",
"W c #ffffff",
" oooooooooooooo ",
"onnnnnnnnnnnnnno",
"onnnnnnnnnnnnnno",
"onnWWWWWWnnnnnno",
"onnWWssWWWnnnnno",
"onnWWsnnWWsnnnno",
"onnWWsnWWWsnnnno",
"onnWWWWWWssnnnno",
"onnWWsssWWnnnnno",
"onnWWsnnnWWnnnno",
"onnWWsnnnWWsnnno",
"onnWWsnnWWWsnnno",
"onnWWWWWWWssnnno",
"onnnsssssssnnnno",
"onnnnnnnnnnnnnno",
" oooooooooooooo "};
XPM
        convert "$tmp/icon16.xpm" "$out"
    fi
}

# icon_entry SIZE  -- hex of one image as Windows XP reads it:
# BITMAPINFOHEADER, 32 bits a pixel (blue, green, red, alpha; bottom row
# first), then the 1-bit AND mask (set where the pixel is mostly
# transparent, for whatever draws without alpha).
icon_entry() {
    local s=$1
    icon_art "$s" "$tmp/icon$s.png"
    convert "$tmp/icon$s.png" -alpha extract -threshold 50% -negate \
        -depth 8 gray:"$tmp/and$s.raw"
    convert "$tmp/icon$s.png" -flip -depth 8 bgra:"$tmp/bgra$s.raw"
    le32 40; le32 "$s"; le32 $((s * 2)); le16 1; le16 32; le32 0
    le32 $((s * s * 4 + s * ((s + 31) / 32) * 4)); le32 0; le32 0; le32 0; le32 0
    xxd -p "$tmp/bgra$s.raw"
    od -An -v -tu1 "$tmp/and$s.raw" | awk -v s="$s" '
        { for (i = 1; i <= NF; i++) msk[n++] = ($i > 127) }
        END {
            # 1 bit per pixel, bottom row first, rows padded to 4 bytes.
            for (y = s - 1; y >= 0; y--) {
                bytes = 0
                for (x = 0; x < s; x += 8) {
                    b = 0
                    for (j = 0; j < 8; j++) b = b * 2 + (x + j < s ? msk[y * s + x + j] : 1)
                    printf "%02x", b; bytes++
                }
                for (; bytes % 4; bytes++) printf "00"
            }
        }'
}

# 16, 32 and 48 px as bitmaps (every Windows from XP on), 256 px as a PNG
# (Vista and later; XP passes over it). The 32 px image comes first: the
# one a program's icon resource is checked against.
sizes=(32 16 48 256)
for s in 32 16 48; do icon_entry "$s" | tr -d '\n ' >"$tmp/e$s.hex"; done
icon_art 256 "$tmp/icon256.png"
convert "$tmp/icon256.png" -define png:exclude-chunks=date,time -strip \
    PNG32:"$tmp/i256.png"
xxd -p "$tmp/i256.png" | tr -d '\n' >"$tmp/e256.hex"
{
    le16 0; le16 1; le16 ${#sizes[@]}      # ICONDIR: an icon, four images
    offset=$((6 + ${#sizes[@]} * 16))
    for s in "${sizes[@]}"; do
        len=$(($(wc -c <"$tmp/e$s.hex") / 2))
        # width, height (0 for 256), colour count, reserved, planes, bits, size, offset
        printf '%02x%02x0000' $((s & 255)) $((s & 255)); le16 1; le16 32; le32 "$len"; le32 "$offset"
        offset=$((offset + len))
    done
    for s in "${sizes[@]}"; do cat "$tmp/e$s.hex"; done
} | tr -d '\n' | xxd -r -p >"$tmp/idler.ico"

cp "$tmp/background.bmp" "$here/background.bmp"
cp "$tmp/idler.ico" "$here/idler.ico"
echo "wrote $here/background.bmp and $here/idler.ico"
