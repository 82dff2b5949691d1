#!/usr/bin/env python3
"""The closing tables of scripts/audit, from the audit's test programs'
lines on stdin.

The first: one row per family and road/operation, the worst figure of each
column over the seeds run. A families' "[ audit ]" line: road | family |
seed | operation | rapid R | bottom B | gouge G leave L | profile P |
time H / M [| past flute F], where G is the cutter's deepest point in the generator's part
(below zero: its nearest approach from outside) and L the stock the
operation says it leaves; the header's time H against the audit's own sum
M. A hole kinds' line: what | rapid R | bottom B | time H / M, where what
is "seed S (part), operation" on a seeded family or the name of a fixed
drawing's operation.

The second: one row per family and road, the runs' ends and what the
road was helped with: the placed mesh against the part where it was asked
to be ("[ placed ]"), the help findings ((h) lines and "[ help ]"), the
header's stock findings ((s)), the stops ((r)) expected by the family or
not, and the material the job left standing over the part where one of
its cutters would reach, against how many cards named something left
standing ("[ standing ] ... | standing H at X Y over N cells | said S of
M", the worst seed's)."""

import re
import sys


def number(text):
    # A program run under a German locale may print a decimal comma.
    value = text.split()[-1].replace(",", ".")
    return None if value in ("-", "nan", "-nan") else float(value)


def words(text):
    """The numbers after each word of "gouge 0.1 leave 0.2"."""
    out = {}
    parts = text.split()
    for name, value in zip(parts[0::2], parts[1::2]):
        value = value.replace(",", ".")
        out[name] = None if value in ("-", "nan", "-nan") else float(value)
    return out


def low(a, b):
    return b if a is None else (a if b is None else min(a, b))


def high(a, b):
    return b if a is None else (a if b is None else max(a, b))


def fields_of(line):
    return [f.strip() for f in line.split("]", 1)[1].split("|")]


def road_row(roads, family, road):
    return roads.setdefault((family, road), {"runs": set(), "box": None, "farthest": None,
                                             "help": {}, "stock": 0, "placed": 0,
                                             "expected": 0, "stopped": 0, "empty": 0,
                                             "said": "", "standing": None,
                                             "standing_said": "-"})


def seed_of(text):
    match = re.match(r"seed (\d+)", text)
    return int(match.group(1)) if match else None


def road_line(line, roads):
    """The second table's lines; True when the line was one of them."""
    tag = line[:line.index("]") + 1] if line.startswith("[") and "]" in line else ""
    if tag not in ("[ placed ]", "[ help ]", "[ said ]", "[ pending ]", "[ BREACH ]",
                   "[ standing ]"):
        return False
    fields = fields_of(line)
    if len(fields) < 4 or seed_of(fields[0]) is None:
        return False
    family, road = fields[1], fields[2]
    row = road_row(roads, family, road)
    row["runs"].add(seed_of(fields[0]))
    if tag == "[ placed ]":
        figures = words(" ".join(fields[3:]).replace("box off", "box").replace("|", " "))
        row["box"] = high(row["box"], figures.get("box"))
        row["farthest"] = high(row["farthest"], figures.get("farthest"))
        return True
    if tag == "[ standing ]":
        # "standing H at X.. Y.. over N cells" and "said S of M".
        height = number(fields[3].split(" at ")[0])
        said = re.match(r"said (\d+) of (\d+)", fields[4]) if len(fields) > 4 else None
        if height is not None and (row["standing"] is None or height > row["standing"]):
            row["standing"] = height
            row["standing_said"] = "%s of %s" % said.groups() if said else "-"
        return True
    if tag == "[ help ]":
        row["help"][fields[3]] = row["help"].get(fields[3], 0) + 1
        return True
    rule = fields[4][:3] if len(fields) > 4 else ""
    if rule == "(h)":
        row["help"][fields[3]] = row["help"].get(fields[3], 0) + 1
    elif rule == "(s)":
        row["stock"] += 1
    elif rule == "(m)":
        row["placed"] += 1
    elif rule == "(r)":
        what = fields[4]
        if "no program" in what:
            row["empty"] += 1
        elif tag == "[ said ]":
            row["expected"] += 1
            row["said"] = (fields[5] if len(fields) > 5 else "")[:70]
        else:
            row["stopped"] += 1
            row["said"] = (fields[5] if len(fields) > 5 else what)[:70]
    else:
        return False
    return True


def rows_of(lines):
    rows = {}
    roads = {}
    for line in lines:
        if road_line(line, roads):
            continue
        if not line.startswith("[ audit ]"):
            continue
        fields = [f.strip() for f in line[len("[ audit ]"):].split("|")]
        flute = None
        if len(fields) in (9, 10):
            road, family, _seed, kind = fields[:4]
            if len(fields) == 10:
                flute = number(fields[9])
            rapid, bottom = number(fields[4]), number(fields[5])
            gouge_leave = words(fields[6])
            gouge, leave = gouge_leave.get("gouge"), gouge_leave.get("leave")
            profile = number(fields[7])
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
            gouge = leave = profile = None
            times = fields[3]
        else:
            continue
        header, moves = (float(x.replace(",", ".")) for x in times.split()[1::2])
        kind = re.sub(r"^\[T\d+\]|-\d+$", "", kind)
        row = rows.setdefault((family, road + " " + kind),
                              {"n": 0, "rapid": None, "bottom": None, "gouge": None,
                               "leave": None, "profile": None, "error": None, "pair": "",
                               "flute": None})
        row["n"] += 1
        row["rapid"] = low(row["rapid"], rapid)
        row["bottom"] = low(row["bottom"], bottom)
        # The worst gouge is the one that comes nearest its own allowance.
        if gouge is not None and (row["gouge"] is None or
                                  gouge + (leave or 0.0) > row["gouge"] + (row["leave"] or 0.0)):
            row["gouge"], row["leave"] = gouge, leave
        row["profile"] = high(row["profile"], profile)
        row["flute"] = high(row["flute"], flute)
        error = abs(header - moves) / moves * 100.0 if moves > 0 else 0.0
        if row["error"] is None or error > row["error"]:
            row["error"] = error
            row["pair"] = "%.1f / %.1f s" % (header, moves)
    return rows, roads


def main():
    rows, roads = rows_of(sys.stdin)
    show = lambda v: "-" if v is None else "%.3f" % v
    print("| family | road, operation | programs | lowest rapid over top or bar (mm) |"
          " deepest cut over bottom (mm) | largest gouge into the part (mm), against the"
          " stock it leaves | profile over part's lowest (mm) |"
          " header time against the audit's sum (worst) |"
          " deepest cut below the top past its cutter's flute (mm) |")
    print("|---|---|---|---|---|---|---|---|---|")
    for (family, kind), r in sorted(rows.items()):
        gouge = show(r["gouge"]) if r["leave"] is None else "%s (leaves %s)" % (
            show(r["gouge"]), show(r["leave"]))
        print("| %s | %s | %d | %s | %s | %s | %s | %.2f %% (%s) | %s |" % (
            family, kind, r["n"], show(r["rapid"]), show(r["bottom"]), gouge,
            show(r["profile"]), r["error"], r["pair"], show(r["flute"])))
    print()
    print("| family | road | runs | placed mesh off the asked part (box, farthest; mm) |"
          " header stock findings | helped with | stops expected / not / no program |"
          " last stop said | left standing where a chosen cutter reaches (mm, worst),"
          " cards that named something standing |")
    print("|---|---|---|---|---|---|---|---|---|")
    for (family, road), r in sorted(roads.items()):
        helped = ", ".join("%s %d" % (k, n) for k, n in sorted(r["help"].items())) or "-"
        standing = "-" if r["standing"] is None else "%s (%s said)" % (
            show(r["standing"]), r["standing_said"])
        print("| %s | %s | %d | %s, %s%s | %d | %s | %d / %d / %d | %s | %s |" % (
            family, road, len(r["runs"]), show(r["box"]), show(r["farthest"]),
            " (%d off)" % r["placed"] if r["placed"] else "", r["stock"], helped,
            r["expected"], r["stopped"], r["empty"], r["said"].replace("|", "/"), standing))


if __name__ == "__main__":
    main()
