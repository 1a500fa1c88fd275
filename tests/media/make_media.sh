#!/usr/bin/env bash
# Makes the tiny clips the tests play. Run from anywhere; writes next to this script.
# Every clip is synthetic (ffmpeg's test sources), a few seconds long and well under 300 KB.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
cd "$here"
ff="ffmpeg -hide_banner -loglevel error -y -bitexact"

# 320 x 240, 25 fps, 2 s of MJPEG with 8 kHz mono PCM.
$ff -f lavfi -i "testsrc=size=320x240:rate=25:duration=2" \
    -f lavfi -i "sine=frequency=440:sample_rate=8000:duration=2" \
    -c:v mjpeg -q:v 31 -pix_fmt yuvj420p -c:a pcm_s16le -ac 1 \
    video_audio_320x240.avi

# The same picture without a sound track.
$ff -f lavfi -i "testsrc=size=320x240:rate=25:duration=2" \
    -c:v mjpeg -q:v 31 -pix_fmt yuvj420p -an \
    video_only_320x240.avi

# 1 s of 8 kHz mono PCM.
$ff -f lavfi -i "sine=frequency=440:sample_rate=8000:duration=1" \
    -c:a pcm_s16le -ac 1 audio_only_1s.wav

# Bytes no filter renders, under a media extension: a fixed pseudo-random pattern, not a RIFF file.
awk 'BEGIN { srand(7); for (i = 0; i < 4096; i++) printf "%c", 65 + int(rand() * 26) }' > not_media.avi

# Eight small silent clips, one for each video object of the many-objects run (tests/stress/many.json):
# 128 x 96, 10 fps, 2 s of MJPEG, each from another of ffmpeg's synthetic sources so that every
# object plays a clip of its own.
many_sources=(
  "testsrc=size=128x96:rate=10"
  "testsrc2=size=128x96:rate=10"
  "smptebars=size=128x96:rate=10"
  "rgbtestsrc=size=128x96:rate=10"
  "mandelbrot=size=128x96:rate=10"
  "life=size=128x96:rate=10:seed=7:mold=10:life_color=#00ff00:death_color=#400000"
  "yuvtestsrc=size=128x96:rate=10"
  "smptehdbars=size=128x96:rate=10"
)
for i in "${!many_sources[@]}"; do
  $ff -f lavfi -i "${many_sources[$i]}" -frames:v 20 \
      -c:v mjpeg -q:v 31 -pix_fmt yuvj420p -an "many_$((i + 1)).avi"
done

# ISO media clips (H.264 video, AAC sound), which a stock Windows opens only through Media Foundation.
# Each is 2 s at 25 fps (unless said): the top three quarters (rounded down to an even row) red on the
# left half and blue on the right, the bottom quarter black with a white bar a tenth of the width wide
# (to an even column) whose left edge moves right by 0.45 of the width each second (x = 0 on the first
# frame), so that a test can tell both the picture and the frame.
iso_picture() {
  local w=$1 h=$2 rate=${3:-25} top=$(($2 * 3 / 8 * 2))
  local band=$(($2 - top))
  echo "color=c=0xFF0000:s=$((w / 2))x${top}:r=${rate}:d=2[left];" \
       "color=c=0x0000FF:s=$((w / 2))x${top}:r=${rate}:d=2[right];" \
       "color=c=black:s=${w}x${band}:r=${rate}:d=2[band];" \
       "color=c=white:s=$((w / 10))x${band}:r=${rate}:d=2[bar];" \
       "[left][right]hstack[top];" \
       "[band][bar]overlay=x='t*${w}*9/20':y=0:eval=frame[bottom];" \
       "[top][bottom]vstack,format=yuv420p"
}
iso_video="-c:v libx264 -preset veryslow -crf 30 -g 25 -profile:v baseline -movflags +faststart"
iso_sound="-f lavfi -i sine=frequency=440:sample_rate=44100:duration=2"
iso_aac="-c:a aac -b:a 32k -ac 1 -shortest"
# 4:3 with sound, 4:3 without, and 16:9 with sound under the other extension.
$ff -f lavfi -i "$(iso_picture 320 240)" $iso_sound $iso_video $iso_aac h264_aac_320x240.mp4
$ff -f lavfi -i "$(iso_picture 320 240)" $iso_video -an h264_only_320x240.mp4
$ff -f lavfi -i "$(iso_picture 320 180)" $iso_sound $iso_video $iso_aac h264_aac_320x180.m4v
# HD as authors' cameras and editors write it (High profile with B-frames, 30 fps), the same picture,
# and the same at 640 x 360 (the benchmarks' smallest size).
hd_video="-c:v libx264 -preset veryslow -crf 38 -g 30 -profile:v high -movflags +faststart"
for size in 640x360 1280x720 1920x1080; do
  w=${size%x*} h=${size#*x}
  $ff -f lavfi -i "$(iso_picture "$w" "$h" 30)" $iso_sound $hd_video $iso_aac "h264_aac_${size}.mp4"
  $ff -f lavfi -i "$(iso_picture "$w" "$h" 30)" $hd_video -an "h264_only_${size}.mp4"
done
# The same picture as an AVI that DirectShow renders in the stock prefix kind too. There Wine's AVI
# splitter hands on only streams that its GStreamer bridge can describe and the video renderer takes
# only RGB, which leaves out every compressed or YUV video (the MJPEG clips above render their sound
# or nothing, a Cinepak one fails as it pauses, I420 and YUY2 find no converter): uncompressed
# 24-bit RGB, small and at 5 fps, with 8 kHz PCM.
$ff -f lavfi -i "$(iso_picture 96 72 5)" -f lavfi -i "sine=frequency=440:sample_rate=8000:duration=2" \
    -c:v rawvideo -pix_fmt bgr24 -c:a pcm_s16le -ac 1 rgb24_pcm_96x72.avi
# The same picture without a sound track: the stock kind's graph file for lives that switch engines,
# since Wine's graph can hang releasing a clip with sound that has run, under load.
$ff -f lavfi -i "$(iso_picture 96 72 5)" -c:v rawvideo -pix_fmt bgr24 -an rgb24_96x72.avi
# The same picture again as a silent MP4 of that size, at 10 fps: what the many-objects run on both
# engines (tests/stress/many-engines.json) plays through Media Foundation beside that AVI on the
# graph. Four sessions at once hold a few decoded frames each; small frames keep the heap that this
# costs, and how much of it a figure finds in flight, small.
$ff -f lavfi -i "$(iso_picture 96 72 10)" $iso_video -an h264_only_96x72.mp4
# The same moving picture as an MPEG-1 program stream with MPEG audio layer II sound, at 320 x 240:
# a third kind of file with sound that the graph plays (seek and loop tests).
$ff -f lavfi -i "$(iso_picture 320 240)" -f lavfi -i "sine=frequency=440:sample_rate=32000:duration=2" \
    -c:v mpeg1video -q:v 8 -g 25 -c:a mp2 -b:a 64k -ac 1 -ar 32000 -f mpeg mpeg1_mp2_320x240.mpg

# 22 s of AAC sound alone, 22.05 kHz mono at 16 kbit/s: long enough for the Media Foundation
# player's clock to be seen keeping the pace of the sound device (tests/video/SoundClockTest.cpp).
$ff -f lavfi -i "sine=frequency=440:sample_rate=22050:duration=22" -c:a aac -b:a 16k -ac 1 aac_only_22s.m4a

# One small file of every kind the "Media" file selector offers, for the table test that plays each
# through the object (tests/video/SelectorKindsTest.cpp): 64 x 48 pictures, 25 frames a second (a
# rate MPEG-1 has), 8 kHz mono sound, half a second each; a still picture of each kind; MIDI
# written byte by byte.
mkdir -p kinds
video="testsrc=size=64x48:rate=25:duration=0.5"
sound="sine=frequency=440:sample_rate=8000:duration=0.5"
picture="testsrc=size=64x48:rate=1"
$ff -f lavfi -i "$video" -c:v mjpeg -q:v 31 -pix_fmt yuvj420p -an kinds/clip.avi
for ext in qt mov; do
  $ff -f lavfi -i "$video" -c:v mpeg4 -q:v 31 -an -f mov "kinds/clip.$ext"
done
# Small packs: the program-stream demuxer tells a length only of a stream with more than a pack or two.
for ext in mpg mpeg dat; do
  $ff -f lavfi -i "$video" -c:v mpeg1video -q:v 31 -an -packetsize 256 -f mpeg "kinds/clip.$ext"
done
$ff -f lavfi -i "$video" -c:v mpeg1video -q:v 31 -an -f mpeg1video kinds/clip.m1v
$ff -f lavfi -i "$sound" -c:a pcm_s16le -ac 1 kinds/clip.wav
for ext in mpa mp2; do
  $ff -f lavfi -i "$sound" -c:a mp2 -b:a 32k -ac 1 -ar 16000 -f mp2 "kinds/clip.$ext"
done
$ff -f lavfi -i "$sound" -c:a libmp3lame -b:a 8k -ac 1 kinds/clip.mp3
for ext in au snd; do
  $ff -f lavfi -i "$sound" -c:a pcm_s16be -ac 1 -f au "kinds/clip.$ext"
done
for ext in aif aiff; do
  $ff -f lavfi -i "$sound" -c:a pcm_s16be -ac 1 -f aiff "kinds/clip.$ext"
done
$ff -f lavfi -i "$video" -c:v wmv2 -q:v 31 -an -f asf kinds/clip.asf
$ff -f lavfi -i "$video" -c:v wmv2 -q:v 31 -an -f asf kinds/clip.wmv
$ff -f lavfi -i "$sound" -c:a wmav2 -b:a 24k -ac 1 -f asf kinds/clip.wma
$ff -f lavfi -i "$picture" -frames:v 1 kinds/picture.jpg
$ff -f lavfi -i "$picture" -frames:v 1 kinds/picture.bmp
$ff -f lavfi -i "$picture" -frames:v 1 kinds/picture.gif
# Uncompressed: the platform has no reader of Targa pictures, and GStreamer's type finder takes the
# run-length encoded form of this picture for MPEG audio, which then plays, or not, as load decides.
$ff -f lavfi -i "$picture" -frames:v 1 -rle 0 kinds/picture.tga

# A Standard MIDI File, format 0, 96 ticks a beat at 120 beats a minute: middle C for one beat.
midi_track='\x00\x90\x3c\x40\x60\x80\x3c\x00\x00\xff\x2f\x00'
printf '%b' "MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60MTrk\x00\x00\x00\x0c$midi_track" > kinds/clip.mid
cp kinds/clip.mid kinds/clip.midi
# The same song in a RIFF "RMID" file: the SMF bytes (34) as its one "data" chunk.
printf '%b' "RIFF\x2e\x00\x00\x00RMIDdata\x22\x00\x00\x00" > kinds/clip.rmi
cat kinds/clip.mid >> kinds/clip.rmi
