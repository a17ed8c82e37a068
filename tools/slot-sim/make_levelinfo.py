#!/usr/bin/env python3
"""Writes resources/LevelInfo.plist from the tables below (paylines, pay table,
base prize per bet level, quests). Edit the tables, run this, then check the
return with `slot-sim --exact`."""
import os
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
    (levels 0 to 24); the unreachable levels above keep the last value. From
    level 19 on the largest line prizes exceed 32 bits and are cut to it."""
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


def main():
    root = {}
    root["LineValue"] = {str(i + 1): {str(r + 1): row for r, row in enumerate(line)}
                         for i, line in enumerate(LINES)}
    chack = {}
    for sym, (minv, prizes) in PAYTABLE.items():
        numbers = {str(k + 1): {"Value": run, "Prize": prize}
                   for k, (run, prize) in enumerate(sorted(prizes.items()))}
        chack[str(sym)] = {"MinValue": minv, "ValueNumber": numbers}
    root["ChackValue"] = chack
    root["WinPrize"] = {str(i): p for i, p in enumerate(win_prizes())}
    root["Quest"] = {"Quest_%d" % i: {"String_1": q[0], "String_2": q[1], "String_3": q[2],
                                      "String_4": q[3], "String_5": q[4]}
                     for i, q in enumerate(QUESTS)}
    text = ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
            '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
            '<plist version="1.0">\n' + plist_value(root, 0) + "\n</plist>\n")
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "..", "..", "resources", "LevelInfo.plist")
    with open(out, "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
