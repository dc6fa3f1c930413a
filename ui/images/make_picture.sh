#!/bin/sh
# Draws the program's picture (splash window and About panel): a pie split
# into shares beside a stack of coins, with the program's name below.
# Output: quorvane.jpg, 413 x 348, baseline JPEG. Needs ImageMagick's convert.
set -eu
cd "$(dirname "$0")"
CONVERT=/usr/bin/convert
[ -x "$CONVERT" ] || CONVERT=convert

W=413
H=348
FONT_BOLD=DejaVu-Sans-Bold
FONT=DejaVu-Sans

$CONVERT -size ${W}x${H} gradient:'#0b2a5b'-'#1f6f8b' \
  \( -size ${W}x${H} xc:none \
     -fill '#ffffff18' -draw "circle 330,60 330,190" \
     -fill '#ffffff10' -draw "circle 60,300 60,400" \) -composite \
  -stroke '#0b2a5b' -strokewidth 3 \
  -fill '#f2b134' -draw "path 'M 150,130 L 150,40 A 90,90 0 0,1 236.6,152.5 Z'" \
  -fill '#e4572e' -draw "path 'M 150,130 L 236.6,152.5 A 90,90 0 0,1 88.4,195.8 Z'" \
  -fill '#76b041' -draw "path 'M 150,130 L 88.4,195.8 A 90,90 0 0,1 150,40 Z'" \
  -fill '#ffffff' -stroke '#0b2a5b' -strokewidth 2 -draw "circle 150,130 150,118" \
  -stroke '#8a5a00' -strokewidth 2 -fill '#ffd75e' \
  -draw "ellipse 310,196 38,11 0,360" -draw "rectangle 272,184 348,196" \
  -draw "ellipse 310,184 38,11 0,360" -draw "rectangle 272,172 348,184" \
  -draw "ellipse 310,172 38,11 0,360" -draw "rectangle 272,160 348,172" \
  -draw "ellipse 310,160 38,11 0,360" -draw "rectangle 272,148 348,160" \
  -draw "ellipse 310,148 38,11 0,360" \
  -stroke none -fill '#ffd75e' \
  -draw "rectangle 273,149 347,195" \
  -stroke '#8a5a00' -strokewidth 2 -fill none \
  -draw "line 272,148 272,196" -draw "line 348,148 348,196" \
  -draw "ellipse 310,160 38,11 0,180" -draw "ellipse 310,172 38,11 0,180" \
  -draw "ellipse 310,184 38,11 0,180" -draw "ellipse 310,196 38,11 0,180" \
  -fill '#ffe58a' -draw "ellipse 310,148 38,11 0,360" \
  -stroke none -fill '#8a5a00' -font $FONT_BOLD -pointsize 14 -draw "text 305,153 '\$'" \
  -fill '#ffd75e' -stroke '#8a5a00' -strokewidth 2 -draw "ellipse 360,104 20,20 0,360" \
  -stroke none -fill '#8a5a00' -pointsize 18 -draw "text 354,111 '\$'" \
  -fill '#00000055' -font $FONT_BOLD -pointsize 50 -draw "text 59,287 'Quorvane'" \
  -fill '#ffffff' -draw "text 56,284 'Quorvane'" \
  -fill '#cfe6f3' -font $FONT -pointsize 15 -draw "text 78,312 'splits amounts among agents'" \
  -fill '#f2b134' -pointsize 12 -draw "text 354,336 'V1.01'" \
  -strip -interlace none -quality 90 -sampling-factor 2x2,1x1,1x1 \
  quorvane.jpg
