#!/usr/bin/env bash
# Makes the pictures and the clip that the example applications use (ffmpeg's synthetic sources, so
# nothing here comes from elsewhere). Run from anywhere; writes next to this script.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$here"
ff="ffmpeg -hide_banner -loglevel error -y -bitexact"

# A 3-second clip, 160 x 120 at 25 frames a second, MJPEG, silent (the loop example runs on an MP4
# with sound in the tests as well).
$ff -f lavfi -i "testsrc=size=160x120:rate=25:duration=3" \
    -c:v mjpeg -q:v 31 -pix_fmt yuvj420p -an clip.avi

# A 128 x 128 tile that repeats without seams: a checkerboard of 16-pixel squares crossed by
# diagonal colour bands, so that a blur over it shows plainly.
$ff -f lavfi -i "color=black:size=128x128,format=rgb24" -frames:v 1 \
    -vf "geq=r='if(mod(floor(X/16)+floor(Y/16)\,2)\,235\,20)':g='128+100*sin(2*PI*(X+Y)/128)':b='if(mod(floor(X/16)+floor(Y/16)\,2)\,40\,220)'" \
    background.png

# The blur's mask: white where the blur shows (an ellipse), black where the background stays sharp.
$ff -f lavfi -i "color=black:size=80x60,format=gray" -frames:v 1 \
    -vf "geq=lum='if(lte(pow((X-39.5)/38\,2)+pow((Y-29.5)/28\,2)\,1)\,255\,0)'" \
    mask.png

# A second clip for the example that switches files: 2 seconds, another pattern, so that the
# switch shows in the picture and in "Video Total Time(".
$ff -f lavfi -i "smptebars=size=160x120:rate=25:duration=2" \
    -c:v mjpeg -q:v 31 -pix_fmt yuvj420p -an clip-b.avi
