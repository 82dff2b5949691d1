#!/usr/bin/env python3
"""The closing table of scripts/audit: the "[ audit ]" lines of the audit's
test programs on stdin (and their "(r) the road stops" lines), one row per
family and road/operation out, the worst figure of each column over the
seeds run, then one row per road that stopped before any program.

A families' line: road | family | seed | operation | rapid R | bottom B |
gouge G | profile P | time H / M. A hole kinds' line: what | rapid R |
bottom B | time H / M, where what is "seed S (part), operation" on the gear
family or the name of a fixed drawing's operation."""

import re
import sys


def number(text):
    # A program run under a German locale may print a decimal comma.
    value = text.split()[-1].replace(",", ".")
    return None if value in ("-", "nan", "-nan") else float(value)


def rows_of(lines):
    rows = {}
    stops = {}
    for line in lines:
        if "(r) the road stops" in line:
            # "[ pending ] seed S | family | road | - | (r) the road stops | said"
            fields = [f.strip() for f in line.split("]", 1)[1].split("|")]
            stop = stops.setdefault((fields[1], fields[2]), {"n": 0, "said": ""})
            stop["n"] += 1
            stop["said"] = fields[5][:90] if len(fields) > 5 else ""
            continue
        if not line.startswith("[ audit ]"):
            continue
        fields = [f.strip() for f in line[len("[ audit ]"):].split("|")]
        if len(fields) == 9:
            road, family, _seed, kind = fields[:4]
            rapid, bottom, gouge, profile = (number(f) for f in fields[4:8])
            times = fields[8]
        elif len(fields) == 4 and fields[3].startswith("time"):
            what = fields[0]
            road = "holes"
            family, kind = "drawing", what
            # The hole kinds' seeded parts are the extruded family's
            # ("gear of ..." or "cam of ...") or the 3D hole roads' chamfered
            # blocks ("block ...").
            seeded = re.match(r"seed \d+ \((\w+).*\), (.+)$", what)
            if seeded:
                family = "block" if seeded.group(1) == "block" else "gear"
                kind = seeded.group(2)
            rapid, bottom = number(fields[1]), number(fields[2])
            gouge = profile = None
            times = fields[3]
        else:
            continue
        header, moves = (float(x.replace(",", ".")) for x in times.split()[1::2])
        kind = re.sub(r"^\[T\d+\]|-\d+$", "", kind)
        row = rows.setdefault((family, road + " " + kind),
                              {"n": 0, "rapid": None, "bottom": None, "gouge": None,
                               "profile": None, "error": None, "pair": ""})
        row["n"] += 1
        low = lambda a, b: b if a is None else (a if b is None else min(a, b))
        high = lambda a, b: b if a is None else (a if b is None else max(a, b))
        row["rapid"] = low(row["rapid"], rapid)
        row["bottom"] = low(row["bottom"], bottom)
        row["gouge"] = high(row["gouge"], gouge)
        row["profile"] = high(row["profile"], profile)
        error = abs(header - moves) / moves * 100.0 if moves > 0 else 0.0
        if row["error"] is None or error > row["error"]:
            row["error"] = error
            row["pair"] = "%.1f / %.1f s" % (header, moves)
    return rows, stops


def main():
    rows, stops = rows_of(sys.stdin)
    show = lambda v: "-" if v is None else "%.3f" % v
    print("| family | road, operation | programs | lowest rapid over top or bar (mm) |"
          " deepest cut over bottom (mm) | largest gouge (mm) |"
          " profile over part's lowest (mm) | header time against moves (worst) |")
    print("|---|---|---|---|---|---|---|---|")
    for (family, kind), r in sorted(rows.items()):
        print("| %s | %s | %d | %s | %s | %s | %s | %.2f %% (%s) |" % (
            family, kind, r["n"], show(r["rapid"]), show(r["bottom"]), show(r["gouge"]),
            show(r["profile"]), r["error"], r["pair"]))
    for (family, road), stop in sorted(stops.items()):
        print("| %s | %s: the road stopped | %d runs | %s | | | | |" % (
            family, road, stop["n"], stop["said"].replace("|", "/")))


if __name__ == "__main__":
    main()
