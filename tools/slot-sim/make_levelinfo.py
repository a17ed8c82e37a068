#!/usr/bin/env python3
"""Writes resources/LevelInfo.plist from the tables below (paylines, pay table,
base prize per bet level, quests). Edit the tables, run this, then check the
return with `slot-sim --exact`.

With --target PERCENT it first tunes the line prizes so that the exact total
return (slot-sim --exact) of the level band meets the target within +-0.05
points, keeping the table's shape: the same smallest winning runs, longer runs
paying more, each symbol paying less than, as much as or more than another
exactly as in the table below, every prize a whole number of hundredths of the
bet. It prints the tuned table and writes the plist.

    make_levelinfo.py [--target 96.0] [--band 3+|1-2] [--sim SLOT-SIM] [--out FILE]
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile
from xml.sax.saxutils import escape

# Rows crossed on reels 1..5; row 0 is the bottom row.
LINES = [
    (1, 1, 1, 1, 1),  # middle
    (2, 2, 2, 2, 2),  # top
    (0, 0, 0, 0, 0),  # bottom
    (2, 1, 0, 1, 2),  # V
    (0, 1, 2, 1, 0),  # inverted V
    (1, 2, 2, 2, 1),
    (1, 0, 0, 0, 1),
    (2, 2, 1, 0, 0),
    (0, 0, 1, 2, 2),
]

# Per symbol: (MinValue, {run length: prize in hundredths of the bet}).
PAYTABLE = {
    1: (3, {3: 50, 4: 160, 5: 600}),
    2: (3, {3: 50, 4: 160, 5: 600}),
    3: (3, {3: 70, 4: 200, 5: 800}),
    4: (3, {3: 90, 4: 320, 5: 1250}),
    5: (3, {3: 90, 4: 320, 5: 1250}),
    6: (3, {3: 120, 4: 400, 5: 1600}),
    7: (3, {3: 160, 4: 600, 5: 2500}),
    8: (2, {2: 25, 3: 200, 4: 800, 5: 3000}),
    9: (2, {2: 50, 3: 300, 4: 1200, 5: 6000}),
}

INT32_MAX = 2**31 - 1


def bet_ladder(n):
    bets = [100, 200, 500, 1000, 1500]
    while len(bets) < n:
        bets.append(bets[-1] * 2)
    return bets


def win_prizes():
    """Base prize = bet / 100 for every bet of the ladder that fits in 32 bits
    (levels 0 to 24); the unreachable levels above keep the last value. The game
    offers only the levels up to the top of its ladder (10 with this table), where
    no prize is cut."""
    out = []
    for bet in bet_ladder(50):
        out.append(bet // 100 if bet <= INT32_MAX else out[-1])
    return out


QUESTS = [
    # (title, description, reward text, target, coins); quest i is counted by counter i.
    ("Warm Up", "Spin the reels 50 times", "Reward 5K", 50, 5000),
    ("Reel Master", "Spin the reels 1000 times", "Reward 50K", 1000, 50000),
    ("Double Trouble", "Play the double-up game 10 times", "Reward 20K", 10, 20000),
    ("Free Rider", "Collect 25 free spins", "Reward 20K", 25, 20000),
    ("Free Spin King", "Collect 250 free spins", "Reward 100K", 250, 100000),
    ("Lucky Cards", "Play the lucky card bonus 5 times", "Reward 30K", 5, 30000),
    ("Boost It", "Spin 10 times with a booster", "Reward 10K", 10, 10000),
    ("Power Player", "Spin 100 times with a booster", "Reward 75K", 100, 75000),
    ("Rising Star", "Reach level 5", "Reward 25K", 5, 25000),
    ("High Roller", "Reach level 20", "Reward 250K", 20, 250000),
    ("Millionaire", "Finish 20 spins with a million coins or more", "Reward 500K", 20, 500000),
]


def plist_value(v, indent):
    pad = "\t" * indent
    if isinstance(v, dict):
        lines = [pad + "<dict>"]
        for k, x in v.items():
            lines.append(pad + "\t<key>%s</key>" % escape(str(k)))
            lines.append(plist_value(x, indent + 1))
        lines.append(pad + "</dict>")
        return "\n".join(lines)
    if isinstance(v, int):
        return pad + "<integer>%d</integer>" % v
    return pad + "<string>%s</string>" % escape(v)


def plist_text(paytable):
    root = {}
    root["LineValue"] = {str(i + 1): {str(r + 1): row for r, row in enumerate(line)}
                         for i, line in enumerate(LINES)}
    chack = {}
    for sym, (minv, prizes) in paytable.items():
        numbers = {str(k + 1): {"Value": run, "Prize": prize}
                   for k, (run, prize) in enumerate(sorted(prizes.items()))}
        chack[str(sym)] = {"MinValue": minv, "ValueNumber": numbers}
    root["ChackValue"] = chack
    root["WinPrize"] = {str(i): p for i, p in enumerate(win_prizes())}
    root["Quest"] = {"Quest_%d" % i: {"String_1": q[0], "String_2": q[1], "String_3": q[2],
                                      "String_4": q[3], "String_5": q[4]}
                     for i, q in enumerate(QUESTS)}
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
            '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
            '<plist version="1.0">\n' + plist_value(root, 0) + "\n</plist>\n")


# --- tuner -------------------------------------------------------------------

TOLERANCE = 0.0005  # 0.05 points of return


def exact(sim, paytable, level):
    """The exact figures of a pay table by slot-sim --exact (one evaluation)."""
    with tempfile.NamedTemporaryFile("w", suffix=".plist", delete=False) as f:
        f.write(plist_text(paytable))
        path = f.name
    try:
        out = subprocess.run([sim, "--spins", "0", "--exact", "--json", "--plist", path,
                              "--level", str(level)], check=True, capture_output=True, text=True)
    except (OSError, subprocess.CalledProcessError) as e:
        sys.exit("make_levelinfo: cannot evaluate with %s: %s" % (sim, getattr(e, "stderr", e)))
    finally:
        os.unlink(path)
    return json.loads(out.stdout)


def groups_of(paytable):
    """Symbols with the same prizes move together; groups in symbol order."""
    groups = []
    for sym in sorted(paytable):
        for g in groups:
            if paytable[g[0]] == paytable[sym]:
                g.append(sym)
                break
        else:
            groups.append([sym])
    return groups


def shape_ok(prizes, groups):
    """Longer runs pay more; each group pays more than the one before at every
    run length both pay (the groups of the shipped table rise with the symbol)."""
    for g in groups:
        runs = sorted(prizes[g[0]])
        if any(prizes[g[0]][a] >= prizes[g[0]][b] for a, b in zip(runs, runs[1:])):
            return False
        if min(prizes[g[0]].values()) < 1:
            return False
    for g, h in zip(groups, groups[1:]):
        for run in prizes[g[0]]:
            if run in prizes[h[0]] and prizes[g[0]][run] >= prizes[h[0]][run]:
                return False
    return True


def tune(sim, target, level):
    """Line prizes meeting `target` (a share, e.g. 0.96) by the exact method."""
    base = {s: dict(p) for s, (_, p) in PAYTABLE.items()}
    groups = groups_of(base)
    if not shape_ok(base, groups):
        sys.exit("make_levelinfo: the table's own shape is not one this tuner keeps")
    figures = exact(sim, PAYTABLE, level)
    # The return is affine in the prizes: bonus + sum(weight x prize).
    weight = {}
    for r in figures["exactRuns"]:
        prize = base[r["symbol"]][r["length"]]
        weight[(r["symbol"], r["length"])] = (r["lineRtp"] + r["freeSpinRtp"]) / prize
    fixed = figures["exact"]["bonus"]
    if target <= fixed:
        sys.exit("make_levelinfo: the lucky card alone returns %.3f %%; a target of %.3f %% "
                 "cannot be met by line prizes" % (100 * fixed, 100 * target))
    group_weight = {(gi, run): sum(weight.get((s, run), 0.0) for s in g)
                    for gi, g in enumerate(groups) for run in base[g[0]]}

    def model(prizes):
        return fixed + sum(weight.get((s, run), 0.0) * p
                           for s, table in prizes.items() for run, p in table.items())

    def with_group(prizes, gi, run, value):
        out = {s: dict(p) for s, p in prizes.items()}
        for s in groups[gi]:
            out[s][run] = value
        return out

    # One scale for the whole table, rounded to hundredths, then lifted where
    # rounding broke the shape.
    scale = (target - fixed) / (model(base) - fixed)
    prizes = {s: {run: max(1, round(p * scale)) for run, p in t.items()} for s, t in base.items()}
    for _ in range(1000):
        if shape_ok(prizes, groups):
            break
        for gi, g in enumerate(groups):
            runs = sorted(prizes[g[0]])
            for a, b in zip(runs, runs[1:]):
                if prizes[g[0]][b] <= prizes[g[0]][a]:
                    prizes = with_group(prizes, gi, b, prizes[g[0]][a] + 1)
            if gi + 1 < len(groups):
                h = groups[gi + 1]
                for run in prizes[g[0]]:
                    if run in prizes[h[0]] and prizes[h[0]][run] <= prizes[g[0]][run]:
                        prizes = with_group(prizes, gi + 1, run, prizes[g[0]][run] + 1)
    # Then single steps of one hundredth, the one that closes the gap most
    # first, while one does and the shape holds.
    while True:
        gap = target - model(prizes)
        best = None
        for (gi, run), w in group_weight.items():
            for step in (1, -1):
                if abs(gap - step * w) >= abs(gap):
                    continue
                trial = with_group(prizes, gi, run, prizes[groups[gi][0]][run] + step)
                if shape_ok(trial, groups) and (best is None or abs(gap - step * w) < best[0]):
                    best = (abs(gap - step * w), trial)
        if best is None:
            break
        prizes = best[1]
    return prizes


def print_table(prizes, figures, target):
    runs = sorted({run for t in prizes.values() for run in t})
    print("symbol    " + "".join("%8d" % s for s in sorted(prizes)))
    for run in runs:
        print(("run of %d  " % run) + "".join(
            "%8s" % (prizes[s][run] if run in prizes[s] else "-") for s in sorted(prizes)))
    x = figures["exact"]
    print("prizes in hundredths of the bet")
    print("exact: line %.4f %%, free spins %.4f %%, lucky card %.4f %%, total %.4f %% "
          "(target %.4f %%, off by %+.4f points)" %
          (100 * x["line"], 100 * x["freeSpins"], 100 * x["bonus"], 100 * x["total"],
           100 * target, 100 * (x["total"] - target)))
    print("bet levels the game offers: 0..%d" % (len(figures["exactTotalByBetLevel"]) - 1))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--target", type=float, help="total return to meet, in percent")
    parser.add_argument("--band", choices=["3+", "1-2"], default="3+",
                        help="level band the target is for (default 3+)")
    parser.add_argument("--sim", default=os.path.join(here, "..", "..", "build", "release",
                                                      "tools", "slot-sim", "slot-sim"),
                        help="the built slot-sim")
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "resources",
                                                      "LevelInfo.plist"),
                        help="the plist to write")
    args = parser.parse_args()
    paytable = PAYTABLE
    if args.target is not None:
        if not 1.0 <= args.target <= 1000.0:
            sys.exit("make_levelinfo: --target is a percentage, e.g. 96.0")
        target = args.target / 100
        level = 3 if args.band == "3+" else 1
        prizes = tune(args.sim, target, level)
        paytable = {s: (PAYTABLE[s][0], prizes[s]) for s in PAYTABLE}
        figures = exact(args.sim, paytable, level)
        print_table(prizes, figures, target)
        if abs(figures["exact"]["total"] - target) > TOLERANCE:
            sys.exit("make_levelinfo: no table of this shape meets the target within 0.05 points")
    with open(args.out, "w") as f:
        f.write(plist_text(paytable))
    print("wrote", os.path.normpath(args.out))


if __name__ == "__main__":
    main()
