#!/usr/bin/env python3
"""Writes seeds for fuzz_net_commands into the folder given: every command
code with operands, as raw master-stream words and as messages."""
import os
import re
import struct
import sys

SRC = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "net")


def names(header, prefix):
    """The named values of the enum constants in a header that start with prefix."""
    with open(os.path.join(SRC, header)) as f:
        return {k: int(v) for k, v in re.findall(prefix + r"(\w+) = (\d+)", f.read())}


C = names("commands.h", "cmd")  # command codes
R = names("end_game_reasons.h", "Reason")  # why a team's game ended

COMMANDS = [
    [C["AdjustSpeed"], 5], [C["MainPause"]], [C["SetView"], 3, 4],
    [C["SendMessage"], 1, 0xF, 3, 0x6261, 0], [C["SetCheat"], 0x10, 0], [C["SignalReady"], 2],
    [C["ChangeTeam"], 2], [C["ChangeTeam"], 3], [C["KillNode"], 3], [C["ChangeServer"], 1],
    [C["EndGameForPlayer"], 2, R["ComputerLeft"]], [C["EndGameForPlayer"], 3, R["Bankrupt"]],
    [C["OutOfSync"], 2], [C["ReqPullout"], 3], [C["ConfirmPullout"], 3], [C["IgnoreComplaints"], 1],
    [C["NewTeam"], 2], [C["Move"], 5, 9, 100, 100, 0, 11, 1, 0], [C["ReturnHome"], 11, 1, 0],
    [C["Attack"], 3, 4, 11, 1, 0], [C["AttackHouse"], 3, 4, 0, 0],
    [C["GroupTeam"], 1, 2, 2, 11, 1, 12, 2],
    [C["PlaceHouse"], 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17],
    [C["BuyTenant"], 1, 2, 3, 4, 5], [C["BuyTool"], 11, 1, 3], [C["Wrkr2Fixer"], 1, 2, 3],
    [C["AddCadets"], 1, 2], [C["WorldRadarBuy"], 1, 0], [C["PlaceObject"], 1, 2, 3, 4],
    [C["TargetUndes"], 11, 1, 3, 40, 40], [C["MoveUndes"], 11, 1, 40, 40],
    [C["GoPickup"], 11, 1, 12, 2], [C["TakeOver"], 11, 1, 3, 4],
    [C["RemoveObject"], 11, 1, 3, 4, 5], [C["KillHouse"], 11, 1, 3, 4], [C["AutoRepair"], 11, 1],
    [C["AbortTask"], 11, 1], [C["SellHouse"], 3, 4], [C["Upgrade"], 3, 4], [C["WakeTenant"], 3, 4],
    [C["SetBribe"], 3, 4, 5], [C["PayBribe"], 1], [C["SupplyLoan"], 1], [C["RepayLoan"], 1],
    [C["PayTax"], 1], [C["Manufacture"], 3, 4, 5], [C["StopManufacture"], 3, 4, 5],
    [C["CommandUndes"], 3, 4, 5], [C["ChangeChildType"], 3, 4, 5], [C["RepairFence"], 1, 3, 4],
    [C["Tenant2Worker"], 1], [C["Worker2Tenant"], 1], [C["BuyWorker"], 1],
]
MARKER = [C["AdvanceSync"], 2, 0, 0, 1, 2]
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
