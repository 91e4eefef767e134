#!/usr/bin/env python3
"""Checks the sample book's pictures and sounds.

    python3 book/tools/check_assets.py

Every picture must be an uncompressed 24-bit BMP (BI_RGB) no wider than 300 pixels, with all
its rows and more than a handful of colours; every sound a 16-bit PCM mono WAV at 22050 Hz,
shorter than 3 seconds, neither silent nor clipped. Checked are the files the tools make, every
other file in pictures/ and sounds/, and every file that book.txt names in its [pictures] and
[sounds] tables. Prints one line per file and exits with 1 if any file fails.
"""
import struct
import sys
from pathlib import Path

BOOK = Path(__file__).resolve().parent.parent
PICTURES = ['logo', 'cover', 'weir', 'key', 'lockhouse', 'mill', 'owl', 'marsh', 'inn', 'boat',
            'chapel', 'tunnel', 'map', 'lantern-lit', 'barge', 'storm', 'letter', 'oilcan']
SOUNDS = ['chime', 'splash', 'owl', 'creak', 'bell', 'thunder', 'knock', 'rush', 'horn', 'triumph',
          'gloom']
MAX_WIDTH = 300
MAX_SECONDS = 3.0
RATE = 22050
CLIP = 32000      # a peak above this counts as clipping
SILENT = 1000     # a peak below this counts as silence
MIN_COLOURS = 64  # fewer distinct colours than this is not a picture


def check_bmp(data):
    """The problems of a BMP file's bytes (empty when it is fine), and a short description."""
    if len(data) < 54 or data[:2] != b'BM':
        return ['not a BMP file'], ''
    _, size, _, _, offset = struct.unpack_from('<2sIHHI', data, 0)
    header, width, height, planes, bits, compression = struct.unpack_from('<IiiHHI', data, 14)
    problems = []
    if size != len(data):
        problems.append(f'header says {size} bytes, file has {len(data)}')
    if header < 40:
        problems.append(f'{header}-byte core header, not an info header')
    if planes != 1 or bits != 24:
        problems.append(f'{bits} bits per pixel, not 24')
    if compression != 0:
        problems.append(f'compression {compression}, not BI_RGB')
    if not 0 < width <= MAX_WIDTH:
        problems.append(f'width {width}, not 1..{MAX_WIDTH}')
    if height == 0:
        problems.append('height 0')
    row_bytes = (width * 3 + 3) & ~3
    if offset + row_bytes * abs(height) > len(data):
        problems.append('pixel rows missing')
    if not problems:
        colours = {bytes(data[offset + y * row_bytes + 3 * x:offset + y * row_bytes + 3 * x + 3])
                   for y in range(abs(height)) for x in range(width)}
        if len(colours) < MIN_COLOURS:
            problems.append(f'only {len(colours)} colours')
    return problems, f'{width} x {abs(height)}'


def wave_chunks(data):
    chunks, at = {}, 12
    while at + 8 <= len(data):
        kind, size = struct.unpack_from('<4sI', data, at)
        chunks.setdefault(kind, data[at + 8:at + 8 + size])
        at += 8 + size + (size & 1)
    return chunks


def check_wav(data):
    """The problems of a WAV file's bytes (empty when it is fine), and a short description."""
    if len(data) < 12 or data[:4] != b'RIFF' or data[8:12] != b'WAVE':
        return ['not a RIFF WAVE file'], ''
    chunks = wave_chunks(data)
    fmt, samples = chunks.get(b'fmt '), chunks.get(b'data')
    if fmt is None or len(fmt) < 16 or samples is None:
        return ['no fmt or data chunk'], ''
    kind, channels, rate, _, align, bits = struct.unpack_from('<HHIIHH', fmt, 0)
    problems = []
    if kind != 1 or bits != 16 or align != 2:
        problems.append(f'format {kind} with {bits} bits, not 16-bit PCM')
    if channels != 1:
        problems.append(f'{channels} channels, not mono')
    if rate != RATE:
        problems.append(f'{rate} Hz, not {RATE}')
    if problems:
        return problems, ''
    count = len(samples) // 2
    seconds = count / rate
    if seconds >= MAX_SECONDS:
        problems.append(f'{seconds:.2f} s long')
    peak = max((abs(v) for v in struct.unpack_from(f'<{count}h', samples)), default=0)
    if peak > CLIP:
        problems.append(f'peak {peak}: clipping')
    if peak < SILENT:
        problems.append(f'peak {peak}: silent')
    return problems, f'{seconds:.2f} s, peak {peak / 32768:.2f}'


def files_named_by_book():
    """The picture and sound files of book.txt's [pictures] and [sounds] tables."""
    named, section = [], None
    source = BOOK / 'book.txt'
    if not source.exists():
        return named
    for line in source.read_text(encoding='latin-1').splitlines():
        text = line.strip()
        if text.startswith('[') and text.endswith(']'):
            section = text[1:-1]
        elif section in ('pictures', 'sounds') and text and not text.startswith('#'):
            fields = text.split(None, 2)
            if len(fields) == 3:
                named.append(fields[2].strip('"'))
    return named


def main():
    wanted = [f'pictures/{n}.bmp' for n in PICTURES] + [f'sounds/{n}.wav' for n in SOUNDS]
    present = [str(p.relative_to(BOOK)) for folder in ('pictures', 'sounds')
               for p in sorted((BOOK / folder).glob('*')) if p.is_file()]
    failures = 0
    for name in dict.fromkeys(wanted + present + files_named_by_book()):
        path = BOOK / name
        if not path.is_file():
            problems, what = ['missing'], ''
        elif name.lower().endswith('.bmp'):
            problems, what = check_bmp(path.read_bytes())
        elif name.lower().endswith('.wav'):
            problems, what = check_wav(path.read_bytes())
        else:
            problems, what = ['neither .bmp nor .wav'], ''
        failures += bool(problems)
        print(f'{"FAIL" if problems else "ok  "}  {name:24} {what}  {"; ".join(problems)}'.rstrip())
    checked = len(dict.fromkeys(wanted + present + files_named_by_book()))
    print(f'{checked - failures} passed, {failures} failed')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
