#!/usr/bin/env python3
"""Writes seeds for fuzz_net_commands into the folder given: every command
code with operands, as raw master-stream words and as messages."""
import os
import struct
import sys

COMMANDS = [
    [523, 5], [526], [839, 3, 4], [652, 1, 0xF, 3, 0x6261, 0], [844, 0x10, 0], [838, 2], [840, 2], [840, 3],
    [836, 3], [837, 1], [848, 2, 10], [848, 3, 5], [850, 2], [834, 3], [835, 3], [849, 1], [851, 2],
    [552, 5, 9, 100, 100, 0, 11, 1, 0], [559, 11, 1, 0], [549, 3, 4, 11, 1, 0], [550, 3, 4, 0, 0],
    [697, 1, 2, 2, 11, 1, 12, 2], [655, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17],
    [630, 1, 2, 3, 4, 5], [603, 11, 1, 3], [699, 1, 2, 3], [843, 1, 2], [705, 1, 0], [663, 1, 2, 3, 4],
    [841, 11, 1, 3, 40, 40], [842, 11, 1, 40, 40], [562, 11, 1, 12, 2], [561, 11, 1, 3, 4],
    [845, 11, 1, 3, 4, 5], [555, 11, 1, 3, 4], [554, 11, 1], [583, 11, 1], [580, 3, 4], [574, 3, 4],
    [590, 3, 4], [591, 3, 4, 5], [589, 1], [677, 1], [678, 1], [689, 1], [846, 3, 4, 5], [847, 3, 4, 5],
    [581, 3, 4, 5], [576, 3, 4, 5], [558, 1, 3, 4], [702, 1], [701, 1], [703, 1],
]
MARKER = [833, 2, 0, 0, 1, 2]
FROM_SERVER, TO_SERVER = 9612, 9613


def words(ws):
    return b"".join(struct.pack("<H", w) for w in ws)


def message(kind, team, first, ws, end):
    payload = words(ws)
    return struct.pack("<IHHHIIi", 1, kind, len(payload), team, first, end, -1) + payload


def framed(node, m):
    return struct.pack("<HB", len(m), node + 1) + m


def groups(n):
    for i in range(0, len(COMMANDS), n):
        yield [w for c in COMMANDS[i:i + n] for w in c]


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    seeds = []
    for ws in groups(6):
        seeds.append(bytes([2]) + words(MARKER + ws))  # client, raw master stream
        seeds.append(bytes([3]) + words(ws))  # server, raw master stream
    for ws in groups(5):
        ws = MARKER + ws  # the master stream from the server (node 0) in two messages
        h = len(ws) // 2
        seeds.append(bytes([0]) + framed(0, message(FROM_SERVER, 1, 0, ws[:h], len(ws))) +
                     framed(0, message(FROM_SERVER, 1, h, ws[h:], len(ws))))
    for ws in groups(5):
        seeds.append(bytes([1]) + framed(1, message(TO_SERVER, 2, 0, ws, len(ws))))  # team 2's run
    for i, s in enumerate(seeds):
        with open(os.path.join(out, "seed%03d" % i), "wb") as f:
            f.write(s)


if __name__ == "__main__":
    main()
