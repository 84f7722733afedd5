#!/usr/bin/env bash
# Builds the intro music: a drum hit on every beat at 90 BPM, a mallet
# arpeggio in eighths and a soft sine pad over Am F C G, ending on an A minor
# chord with a short fade.
#
# The intro disc follows the mean of a 256-bin spectrum taken from the last
# 512 samples, so the parts are shaped for that measure:
# - the drum's broadband part is a white-noise burst that starts at full level
#   and decays exponentially, so each beat gives one sharp peak and a smooth
#   fall;
# - its body is a sine of exactly one cycle per 512 samples (93.75 Hz), which
#   leaks almost nothing into the other bins and so adds no ripple;
# - arpeggio and pad are pure sines, quiet enough that a new note between
#   beats lifts the mean by far less than a beat does;
# - the tempo leaves two thirds of a second between beats: a ring stays
#   visible for 1.25 s, so at most two are on screen at once, which keeps
#   every intro frame cheap enough to draw on a software renderer.
# Usage: make_intro_music.sh [OUTPUT.ogg]  (default: the shipped asset)
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
output="${1:-$here/../../assets/Intro/Audio/IntroAudio.ogg}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

rate=48000
# Lengths in samples (sox's "s" suffix), so that 90 BPM is exact.
beat=32000s               # two thirds of a second: 90 BPM
eighth=16000s
beats_per_bar=4
bar=128000s
drum_hit=24000s           # the hit rings for half a second, then rests until the next beat
drum_rest=8000s
drum_body_hz=93.75        # 48000 / 512
drum_body_level=0.3
drum_noise_level=0.55
drum_level=0.95           # leaves headroom where a hit meets the loudest notes
arp_level=0.12
pad_level=0.14
ending=1.5                # the held closing chord, seconds
final_fade=0.8
vorbis_quality=5

# Float intermediates so that no part clips before the final mix; -R keeps
# the noise the same on every run.
synth() { sox -R -q -n -r "$rate" -c 1 -e floating-point -b 32 "$@"; }
octave_up() { local note="$1"; echo "${note%?}$((${note: -1} + 1))"; }

# One chord per bar: the pad's three notes and the arpeggio's eight.
chords=(
  "A3 C4 E4|A4 C5 E5 A5 E5 C5 A5 E5"
  "F3 A3 C4|F4 A4 C5 F5 C5 A4 F5 C5"
  "C4 E4 G4|C5 E5 G5 C6 G5 E5 C6 G5"
  "G3 B3 D4|G4 B4 D5 G5 D5 B4 D5 B4"
)
bars=${#chords[@]}

synth "$work/body.wav" synth "$drum_hit" sine "$drum_body_hz" fade h 0.002 "$drum_hit" 0.45 vol "$drum_body_level"
synth "$work/noise.wav" synth "$drum_hit" whitenoise vol "$drum_noise_level" fade l 0.001 "$drum_hit" 0.48
sox -q -m -v 1 "$work/body.wav" -v 1 "$work/noise.wav" "$work/drum.wav" pad 0 "$drum_rest"
drums=()
for ((i = 0; i < bars * beats_per_bar + 1; ++i)); do drums+=("$work/drum.wav"); done
sox -q "${drums[@]}" "$work/drums.wav"

# A mallet note: the tone and a quieter octave, struck and decaying.
mallet() {
  local file="$1" length="$2"; shift 2
  local tones=()
  for note in "$@"; do tones+=(sine "$note" sine "$(octave_up "$note")"); done
  local mix=""
  for ((c = 1; c <= ${#tones[@]} / 2; c += 2)); do mix+="${mix:+,}${c}v0.8,$((c + 1))v0.2"; done
  synth "$file" synth "$length" "${tones[@]}" remix "$mix" fade l 0.003 "$length" "$length"
}

pad_parts=()
arp_parts=()
for ((b = 0; b < bars; ++b)); do
  IFS='|' read -r pad_notes arp_notes <<<"${chords[b]}"
  read -r -a pad <<<"$pad_notes"
  synth "$work/pad$b.wav" synth "$bar" sine "${pad[0]}" sine "${pad[1]}" sine "${pad[2]}" \
    channels 1 fade t 0.15 "$bar" 0.15
  pad_parts+=("$work/pad$b.wav")
  n=0
  for note in $arp_notes; do
    mallet "$work/arp${b}_$n.wav" "$eighth" "$note"
    arp_parts+=("$work/arp${b}_$n.wav")
    n=$((n + 1))
  done
done

# The closing chord: struck together with the last drum hit and held.
synth "$work/end_pad.wav" synth "$ending" sine A3 sine C4 sine E4 channels 1 fade t 0.02 "$ending" 1.4
mallet "$work/end_arp.wav" "$ending" A4 E5 A5
pad_parts+=("$work/end_pad.wav")
arp_parts+=("$work/end_arp.wav")

sox -q "${pad_parts[@]}" "$work/pad.wav"
sox -q "${arp_parts[@]}" "$work/arp.wav"
sox -q -m -v "$drum_level" "$work/drums.wav" -v "$arp_level" "$work/arp.wav" -v "$pad_level" "$work/pad.wav" \
  "$work/mix.wav" fade t 0 -0 "$final_fade"
mkdir -p "$(dirname "$output")"
sox -q "$work/mix.wav" -C "$vorbis_quality" "$output"
echo "wrote $output ($(soxi -D "$output") s)"
