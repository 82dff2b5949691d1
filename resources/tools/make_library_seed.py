#!/usr/bin/env python3
"""Writes the library's first-start seed (library/seed_library.json): the
official machines, material categories with their pictures, materials,
stock sizes, cutter groups, cutters and cutting data that a new
library database starts with. All of it is our own content; the pictures
are drawn here. Standard library only; run from the resources folder.

The file has the table export form: {"tables": {"<table>": [row, ...]}},
BLOB values in Base64. Members that name no column (such as "note") are
ignored when it is loaded."""
import base64
import json
import math
import struct
import uuid
import zlib

SEED_DATE = "2026-12-01T00:00:00Z"
NAMESPACE = uuid.UUID("6f1d2c0e-3b7a-4f59-9a51-0c2b7de41a90")


def seed_id(kind, name):
    """A stable id per row: the same seed gives the same ids on every run."""
    return "{" + str(uuid.uuid5(NAMESPACE, kind + "/" + name)) + "}"


def png(width, height, pixel):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def metal_pixel(x, y):
    # A brushed grey block with a light bevel.
    edge = min(x, y, 63 - x, 63 - y)
    if edge < 3:
        return (210, 214, 220, 255)
    shade = 150 + int(20 * math.sin(y * 0.9)) + (x * 30) // 64
    return (shade, shade + 4, shade + 10, 255)


def wood_pixel(x, y):
    # A warm board with curved grain lines.
    edge = min(x, y, 63 - x, 63 - y)
    if edge < 3:
        return (120, 78, 40, 255)
    grain = math.sin((y + 6 * math.sin(x * 0.15)) * 0.7)
    base = 170 + int(25 * grain)
    return (base, int(base * 0.68), int(base * 0.38), 255)


def b64(data):
    return base64.b64encode(data).decode("ascii")


MACHINES = [
    # name, g_ID, x, y, z, A diameter, A length, tool changer, places, feed, rpm
    ("Quenby", "QB1", 300, 180, 45, 0, 0, False, 0, 1500, 12000),
    ("Lisko", "LK1", 400, 400, 80, 0, 0, False, 0, 3000, 20000),
    ("Orvik", "OV1", 400, 300, 100, 80, 300, False, 0, 3000, 24000),
    ("Orvik Pro", "OV1Pro", 600, 400, 120, 100, 400, False, 0, 5000, 24000),
    ("Pemmet", "DV1", 500, 500, 100, 0, 0, False, 0, 4000, 24000),
    ("Dalvo", "DV1ATC", 600, 600, 150, 0, 0, True, 6, 6000, 24000),
]

CATEGORIES = [
    # name, metal duty, picture
    ("Metal", 1, png(64, 64, metal_pixel)),
    ("Non-metal", 0, png(64, 64, wood_pixel)),
]

# name, category, class of cutting data, stock sizes (shape, l, w, h, d)
MATERIALS = [
    ("Aluminium 6061", "Metal", "aluminium", [("R", 100, 100, 10, 0), ("C", 100, 0, 0, 25)]),
    ("Aluminium 7075", "Metal", "aluminium", [("R", 100, 100, 10, 0)]),
    ("Aluminium 5083", "Metal", "aluminium", [("R", 150, 100, 8, 0)]),
    ("Brass C360", "Metal", "brass", [("R", 100, 50, 6, 0), ("C", 100, 0, 0, 20)]),
    ("Mild Steel 1018", "Metal", "steel", [("R", 100, 50, 6, 0)]),
    ("Stainless Steel 304", "Metal", "steel", [("R", 100, 50, 5, 0)]),
    ("Hardwood (Oak)", "Non-metal", "hardwood", [("R", 300, 200, 20, 0), ("C", 300, 0, 0, 50)]),
    ("Hardwood (Maple)", "Non-metal", "hardwood", [("R", 300, 200, 20, 0)]),
    ("MDF", "Non-metal", "mdf", [("R", 300, 200, 18, 0)]),
    ("Acrylic (PMMA)", "Non-metal", "acrylic", [("R", 300, 200, 5, 0)]),
    # The second size is the board a new PCB project starts on; the PCB
    # wizard finds it by that size id.
    ("PCB Laminate (FR-4)", "Non-metal", "pcb",
     [("R", 150, 100, 1.6, 0), ("R", 100, 80, 1.6, 0, "1511001150100002")]),
    ("Tooling Foam", "Non-metal", "foam", [("R", 300, 200, 50, 0)]),
]

# Cutting data per material class: spindle speed, chip load per tooth at
# 6 mm (scaled with the diameter), step-down and step-over as fractions of
# the cutting diameter, coolant (0 none, 1 air).
CLASSES = {
    "aluminium": (18000, 0.025, 0.25, 0.40, 1),
    "brass": (12000, 0.020, 0.20, 0.40, 1),
    "steel": (8000, 0.012, 0.10, 0.30, 1),
    "hardwood": (18000, 0.060, 0.50, 0.45, 0),
    "mdf": (18000, 0.070, 0.60, 0.45, 0),
    "acrylic": (16000, 0.050, 0.40, 0.40, 0),
    "pcb": (20000, 0.015, 0.20, 0.40, 0),
    "foam": (12000, 0.120, 1.00, 0.50, 0),
}

TOOL_TYPES = {
    0: "Ball Nose",
    1: "Flat End",
    2: "V-Bit",
    3: "Engraving",
    4: "Bull Nose",
    5: "Drill",
    6: "Thread",
    7: "Tapered Ball Nose",
}

# Groups, parents before their children.
GROUPS = [
    ("End Mills", None),
    ("Flat End", "End Mills"),
    ("Ball Nose", "End Mills"),
    ("Bull Nose", "End Mills"),
    ("Tapered Ball Nose", "End Mills"),
    ("Engraving", None),
    ("V-Bits", "Engraving"),
    ("Engraving Bits", "Engraving"),
    ("Holes and Threads", None),
    ("Drills", "Holes and Threads"),
    ("Thread Mills", "Holes and Threads"),
    # The PCB wizard takes its slot and outline cutters, and the cutter that
    # opens the solder mask over pads, from these groups.
    ("Corn Bits", "End Mills"),
    ("Solder Mask Remover", "Engraving"),
]
GROUP_OF_TYPE = {0: "Ball Nose", 1: "Flat End", 2: "V-Bits", 3: "Engraving Bits", 4: "Bull Nose",
                 5: "Drills", 6: "Thread Mills", 7: "Tapered Ball Nose"}
SHANKS = [3.175, 4.0, 6.0, 6.35]
# Types that cut metal as well (their cutting data covers the metals).
METAL_TYPES = {0, 1, 4, 5, 6}


# Small cutters on a 3.175 mm shank for circuit boards: drills for vias
# (the board drills a hole of 0.6 mm or less only with a drill of its size
# to 0.1 mm), for the usual component holes and for the 2 mm dowel pins of
# a two-sided board, the corn bits the PCB wizard mills holes (0.6 mm for
# holes under 1 mm, 1 mm up to 1.5 mm, 1.5 mm above), slots and the board
# outline with, and an engraving cutter that opens the solder mask over
# the pads. A flute is three diameters but at least 2 mm: a via drill
# goes through the 1.6 mm board.
# The drills are plain twist drills and drill metal as well; the others'
# cutting data covers the non-metals only.
PCB_TOOLS = [
    # type, group, name, cutting diameter, g_ID
    (5, "Drills", "Drill 0.3 mm", 0.3, "T5-03"),
    (5, "Drills", "Drill 0.4 mm", 0.4, "T5-04"),
    (5, "Drills", "Drill 0.5 mm", 0.5, "T5-05"),
    (5, "Drills", "Drill 0.6 mm", 0.6, "T5-06"),
    (5, "Drills", "Drill 0.8 mm", 0.8, "T5-08"),
    (5, "Drills", "Drill 1 mm", 1.0, "T5-10"),
    (5, "Drills", "Drill 2 mm", 2.0, "T5-20"),
    (1, "Corn Bits", "Corn Bit 0.6 mm", 0.6, "T1C-06"),
    (1, "Corn Bits", "Corn Bit 1 mm", 1.0, "T1C-10"),
    (1, "Corn Bits", "Corn Bit 1.5 mm", 1.5, "T1C-15"),
    (3, "Solder Mask Remover", "Solder Mask Remover 0.5 mm", 0.5, "T3M-05"),
]
PCB_SHANK = 3.175

# Small carbide ball noses on a 3.175 mm shank for finishing reliefs and
# rotary parts in metal: a metal finish takes a ball of at most 2 mm on its
# first pass and one of 1 or 1.5 mm on its second, finer than the shank
# sizes above. They are long-neck cutters, as a relief in metal needs: the
# neck behind the short cutting edge reaches 10, 8 and 6 mm (no further
# than the 3.175 mm end mills' 9.52 mm by much, so that the roughing,
# which takes any flat or ball end that reaches, still asks for a larger
# collet where those do not reach), and that reach is the flute length
# the library keeps (the reach rule judges the flute alone). Their cutting
# data covers every material.
FINISHING_BALLS = [
    # name, cutting diameter, reach, g_ID
    ("Ball Nose 2 mm", 2.0, 10.0, "T0-20"),
    ("Ball Nose 1.5 mm", 1.5, 8.0, "T0-15"),
    ("Ball Nose 1 mm", 1.0, 6.0, "T0-10"),
]


def pcb_cutter_row(kind, group, name, cutting, code):
    row = cutter_row(kind, PCB_SHANK)
    flute = round(max(3 * cutting, 2.0), 2)
    row.update({
        "cutterId": seed_id("cutter", name),
        "groupId": seed_id("group", group),
        "cutterName": name,
        "cutterMaxDiameter": cutting,
        "drillDiameter": cutting if kind == 5 else 0.0,
        # An engraving cutter's tip is its cutting width: a flat 0.5 mm tip
        # scrapes the mask off without reaching far into the copper.
        "cutterTipDiameter": cutting if kind == 3 else row["cutterTipDiameter"],
        "cutterFluteLength": flute,
        "cutterShoulderLength": round(flute + 2, 2),
        "cutterStickoutLength": round(flute + 12, 2),
        "g_ID": code,
        "metalDuty": 1 if kind == 5 else 0,
    })
    return row


def finishing_ball_row(name, cutting, reach, code):
    row = cutter_row(0, PCB_SHANK)
    flute = reach
    row.update({
        "cutterId": seed_id("cutter", name),
        "cutterName": name,
        "cutterMaxDiameter": cutting,
        "cutterCornerRadius": cutting / 2,
        "cutterFluteLength": flute,
        "cutterShoulderLength": round(flute + 2, 2),
        "cutterStickoutLength": round(flute + 12, 2),
        "g_ID": code,
    })
    return row


def shank_text(shank):
    return ("%g" % shank) + " mm"


def cutter_row(kind, shank):
    name = "%s %s" % (TOOL_TYPES[kind], shank_text(shank))
    cutting = shank
    tip, corner, angle, half = 0.0, 0.0, 0.0, 0.0
    thread_spec, pitch, thread_angle, drill = 0.0, 0.0, 0.0, 0.0
    flute = round(3 * shank, 2)
    if kind == 0:
        corner = shank / 2
    elif kind == 2:
        angle, half, tip = 60.0, 30.0, 0.2
    elif kind == 3:
        angle, half, tip = 30.0, 15.0, 0.1
        flute = round(shank, 2)
    elif kind == 4:
        corner = 0.5
    elif kind == 5:
        drill = cutting
        angle, half = 118.0, 59.0
    elif kind == 6:
        # A single-profile thread mill for the metric thread that fits the
        # shank.
        thread_spec = {3.175: 4.0, 4.0: 5.0, 6.0: 8.0, 6.35: 8.0}[shank]
        pitch = {3.175: 0.7, 4.0: 0.8, 6.0: 1.25, 6.35: 1.25}[shank]
        thread_angle = 60.0
        # The pilot hole the thread is milled into: the tap drill of the
        # metric coarse thread, nominal diameter less one pitch.
        drill = round(thread_spec - pitch, 3)
        # Its cutting diameter is the size its name gives, as for every
        # other kind: a single-profile mill of the shank's width enters the
        # pilot hole and reaches the thread's depth on a small orbit.
        flute = round(2 * pitch, 2)
    elif kind == 7:
        tip, angle, half = 0.5, 10.0, 5.0
        corner = 0.25
    stickout = round(flute + 12, 2)
    return {
        "cutterId": seed_id("cutter", name),
        "groupId": seed_id("group", GROUP_OF_TYPE[kind]),
        "cutterName": name,
        "cutterNumber": 1,
        "cutterCategoryId": kind,
        "cutterDiameter": shank,
        "cutterStickoutLength": stickout,
        "cutterShoulderLength": round(flute + 2, 2),
        "cutterFluteLength": flute,
        "cutterMaxDiameter": cutting,
        "cutterTipDiameter": tip,
        "cutterCornerRadius": corner,
        "cutterAngle": angle,
        "cutterHalfAngle": half,
        "threadSpecification": thread_spec,
        "pitch": pitch,
        "threadAngle": thread_angle,
        "drillDiameter": drill,
        "sellProduct": 0,
        "g_ID": "T%d-%s" % (kind, ("%g" % shank).replace(".", "")),
        "lastUpdateDate": SEED_DATE,
        "metalDuty": 1 if kind in METAL_TYPES else 0,
    }


def cutting_data(cutter, material_name, material_class):
    rpm, chip, down, over, coolant = CLASSES[material_class]
    kind = cutter["cutterCategoryId"]
    diameter = cutter["cutterMaxDiameter"]
    # Pointed tools engage with a small part of their diameter.
    effective = diameter if kind not in (2, 3, 7) else max(cutter["cutterTipDiameter"] * 2, 0.4)
    flutes = 2
    load = chip * math.sqrt(max(effective, 0.4) / 6.0)
    feed = int(round(rpm * flutes * load / 10.0) * 10)
    feed = max(60, min(feed, 6000))
    step_down = round(max(0.05, down * effective), 2)
    step_over = round(max(0.05, over * effective), 3)
    if kind == 5:  # drilling: pecks, no side step
        step_down = round(max(0.2, 0.5 * diameter), 2)
        step_over = 0.0
    if kind == 6:  # thread milling: full depth in one helical pass
        step_down = round(cutter["pitch"], 2)
        step_over = round(cutter["pitch"] * 0.5, 3)
    percent = round(100.0 * step_over / diameter, 1) if diameter > 0 else 0.0
    return {
        "propertiesId": seed_id("cutting", cutter["cutterName"] + "/" + material_name),
        "materialId": seed_id("material", material_name),
        "cutterID": cutter["cutterId"],
        "spindleSpeed": rpm,
        "feedRate": feed,
        "plungeFeedRate": float(max(30, feed // 3)),
        "stepDown": step_down,
        "stepOver": step_over,
        "stepOverPercent": percent,
        "coolant": coolant,
    }


def main():
    tables = {}
    tables["t_MachineType"] = [
        {
            "machineID": seed_id("machine", name),
            "model": name,
            "company": "Tovrin",
            "description": "%s desktop CNC machine" % name,
            "range_x": x, "range_y": y, "range_z": z,
            "range_A_Diameter": a_d, "range_A_Length": a_l,
            # The stored flag reads the other way round: 0 means a tool
            # changer.
            "isATC": 0 if atc else 1,
            "ATC_Number": places,
            "maxFeedRate": feed, "maxRPM": rpm,
            "g_ID": code,
            "lastUpdateDate": SEED_DATE,
            "note": "box position %d" % index,
        }
        for index, (name, code, x, y, z, a_d, a_l, atc, places, feed, rpm) in enumerate(MACHINES)
    ]
    tables["t_MaterialCategory"] = [
        {"materialCategoryID": seed_id("category", name), "materialCategoryName": name,
         "materialPic": b64(picture), "metalDuty": duty, "lastUpdateDate": SEED_DATE}
        for name, duty, picture in CATEGORIES
    ]
    tables["t_MaterialList"] = [
        {"materialID": seed_id("material", name), "materialCategoryID": seed_id("category", category),
         "materialSubcategoryName": name, "lastUpdateDate": SEED_DATE}
        for name, category, _, _ in MATERIALS
    ]
    specs = []
    for name, _, _, sizes in MATERIALS:
        for index, (shape, length, width, height, diameter, *named) in enumerate(sizes):
            label = ("%g x %g x %g mm" % (length, width, height) if shape == "R"
                     else "Round %g x %g mm" % (diameter, length))
            specs.append({
                "materialSpecsID": seed_id("spec", "%s/%d" % (name, index)),
                "materialID": seed_id("material", name),
                "materialName": label, "materialShape": shape,
                "length": float(length), "width": float(width), "height": float(height),
                "diameter": float(diameter),
                "g_ID": named[0] if named else "S-%s-%d" % (name.split(" ")[0].upper(), index + 1),
                "lastUpdateDate": SEED_DATE,
            })
    tables["t_MaterialSpecs"] = specs
    tables["t_TovrinCutterGroup"] = [
        {"cutterGroupid": seed_id("group", name),
         "name": name, "parentId": seed_id("group", parent) if parent else None,
         "lastUpdateDate": SEED_DATE}
        for name, parent in GROUPS
    ]
    cutters = [cutter_row(kind, shank) for kind in sorted(TOOL_TYPES) for shank in SHANKS]
    cutters += [pcb_cutter_row(*tool) for tool in PCB_TOOLS]
    # After every other row: a group lists its cutters in the order they
    # were stored, and the shank sizes' ball noses stay first in theirs.
    cutters += [finishing_ball_row(*ball) for ball in FINISHING_BALLS]
    tables["t_TovrinCutterList"] = cutters
    properties = []
    for cutter in cutters:
        for name, category, material_class, _ in MATERIALS:
            if category == "Metal" and not cutter["metalDuty"]:
                continue
            if material_class == "steel" and cutter["cutterCategoryId"] in (2, 3, 7):
                continue
            properties.append(cutting_data(cutter, name, material_class))
    tables["t_TovrinCutterProperties"] = properties
    tables["t_SystemParameters"] = [
        {"id": "1", "tovrinLastUpdate": SEED_DATE, "customerSyncUpdate": None,
         "customerLastUpdate": None, "dbVersion": "seed-1"}
    ]
    with open("library/seed_library.json", "w", encoding="utf-8") as out:
        json.dump({"tables": tables}, out, indent=1, sort_keys=True, ensure_ascii=False)
        out.write("\n")


if __name__ == "__main__":
    main()
