#!/usr/bin/env python3
"""Writes the damaged SZDD files of this folder, each named after its fault.

All derive from one good stream: "ABC" as literals, then a match of 9 bytes at ring position 4080
(where the first literal went), which overlaps the write position and yields "ABCABCABCABC".
"""
import os
import struct

MAGIC = b"SZDD\x88\xF0\x27\x33"
BODY = bytes([0x07, 0x41, 0x42, 0x43, 0xF0, 0xF6])  # control byte: 3 literals, then 1 match
DATA = b"ABCABCABCABC"


def header(length, mode=b"A", magic=MAGIC, missing=b"T"):
    return magic + mode + missing + struct.pack("<I", length)


FILES = {
    "wrong-magic.tx_": header(len(DATA), magic=b"SZDD\x88\xF0\x27\x34") + BODY,
    "mode-not-A.tx_": header(len(DATA), mode=b"B") + BODY,
    "header-cut-short.tx_": header(len(DATA))[:10],
    "cut-inside-match.tx_": header(len(DATA)) + BODY[:5],
    "cut-after-control-byte.tx_": header(len(DATA)) + BODY[:1],
    "length-larger-than-data.tx_": header(len(DATA) + 8) + BODY,
    "length-smaller-than-data.tx_": header(5) + BODY,  # the declared 5 bytes are expanded, the rest ignored
    "length-ffffffff.tx_": header(0xFFFFFFFF) + BODY,
}

if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for name, content in FILES.items():
        with open(os.path.join(here, name), "wb") as f:
            f.write(content)
