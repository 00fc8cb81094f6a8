#!/usr/bin/env python3
"""Writes samples/beacons.txt: a pasted beacon log of our own making.

Frames are built from the field layout (positions 15 to 86 of the 122
characters after removing blanks), then written the way a CW decoder prints
them: groups of five separated by blanks, some digits as cut-number letters,
some lines in lower case. Non-frame lines (chatter, a truncated frame, a
frame one character too long) are mixed in. Deterministic: the same file
every run.
"""
import random
import sys

CALLS = {1: "BJ1SB", 2: "BJ1SC", 3: "BJ1SD", 4: "BJ1SE", 5: "BJ1SF", 6: "BJ1SG"}
CUT = {"0": "T", "1": "R", "2": "U", "3": "V", "5": "I", "7": "K", "8": "M", "9": "N"}


def hexs(v, n):
    return format(v & ((1 << (4 * n)) - 1), "0%dX" % n)


def frame(rng, sat, k):
    """The 122 normalised characters of one frame."""
    f = {}
    f[15] = "AAAA"                          # frame mark
    f[19] = hexs(38 + rng.randrange(8), 2)  # supply volt *10
    f[21] = hexs(120 + rng.randrange(200), 2)
    f[23] = hexs(rng.randrange(256), 2)
    f[25] = hexs(rng.randrange(256), 2)
    f[27] = hexs(160 + rng.randrange(20), 2)
    f[29] = hexs(64 + 10 + rng.randrange(20), 2)
    f[31] = hexs(59 + 5 + rng.randrange(30), 2)
    f[33] = hexs(rng.randrange(256), 2)
    mode = [1, 2, 3, 4, 5, 8, 9][rng.randrange(7)]
    battery = 320 + rng.randrange(200) - 100         # around 0 mA
    volts = int(4.1 / 0.02015625) + rng.randrange(8)  # around 4.1 V
    byte35 = (rng.randrange(2) << 3) | (rng.randrange(2) << 2)
    pos35_36 = ((byte35 << 4) | (mode << 2)) & 0xFC | ((battery >> 8) & 0x3)
    f[35] = hexs(pos35_36, 2)
    f[37] = hexs(battery & 0xFF, 2)
    word39 = (volts << 2) | rng.randrange(4)
    f[39] = hexs(word39, 3)
    f[42] = hexs(rng.randrange(16), 1)
    f[43] = hexs(100 + rng.randrange(100), 2)
    f[45] = hexs(rng.randrange(30), 2)
    f[47] = hexs(rng.randrange(200), 2)
    for pos in range(49, 61, 2):
        f[pos] = hexs(64 + 15 + rng.randrange(25), 2)
    f[61] = hexs(rng.randrange(256), 2)
    f[63] = hexs(1000 + k, 4)
    f[67] = hexs(2000 + 3 * k, 4)
    f[71] = hexs(rng.randrange(65536), 4)
    f[75] = "".join(hexs(rng.randrange(16), 1) for _ in range(4))
    f[79] = hexs(rng.randrange(40), 2)
    f[81] = hexs(rng.randrange(16), 1)
    f[82] = hexs(mode, 1)
    f[83] = hexs(sat, 1)
    f[84] = hexs(3, 1)
    f[85] = hexs(rng.randrange(256), 2)
    body = "".join(f[p] for p in sorted(f))
    assert len(body) == 72, len(body)
    head = CALLS[sat] + "XW2" + "ABCDEF"[sat - 1] + "TLM" + "DE"
    tail = "".join(hexs(rng.randrange(16), 1) for _ in range(34)) + "AR"
    line = head + body + tail
    assert len(line) == 122
    return line


def as_sent(rng, line, style):
    """The frame as a decoder prints it."""
    chars = list(line)
    if style >= 1:  # cut-number letters for some digits of the fields
        for i in range(14, 86):
            if chars[i] in CUT and rng.random() < 0.3:
                chars[i] = CUT[chars[i]]
    text = "".join(chars)
    if style >= 2:
        text = " ".join(text[i:i + 5] for i in range(0, len(text), 5))
    if style == 3:
        text = text.lower()
    return text


def main():
    rng = random.Random(20151004)
    out = [
        "CQ CQ DE DL1XYZ XW-2F PASS 2015-10-04 18:42 UTC",
        "received with 500 Hz filter, AOS 18:41",
    ]
    k = 0
    for sat in (6, 5, 6, 3, 1, 6, 5, 2, 4, 6):
        for _ in range(3):
            k += 1
            out.append(as_sent(rng, frame(rng, sat, k), k % 4))
        if k == 6:
            out.append("bj1sg " + frame(rng, 6, 99)[:80])  # truncated frame
        if k == 12:
            out.append(frame(rng, 5, 98) + "E")  # 123 characters
        if k == 18:
            out.append("QSB deep fade, next frames noisy")
            out.append("")
    out.append("73 DE DL1XYZ, LOS 18:53")
    sys.stdout.buffer.write(("\r\n".join(out) + "\r\n").encode("ascii"))


if __name__ == "__main__":
    main()
