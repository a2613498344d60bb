#!/usr/bin/env python3
"""Lays out the levels' surroundings: writes the fences, trees, rocks, ramps and the run's
trodden strip into assets/scenes/Wolf.json and Ape.json, right after "Ground", and points
"Ground" at the large ground model. Both levels get the same layout. Rerun it after a change
here; it replaces the objects it wrote before (by their names' prefixes, OWN) and touches
nothing else in the scenes.

Every collider sits on a root object: a collider's place is read for every move and every
camera cast, and a root's place is its own, not a product of its parents' transforms.

The layout keeps to three rules, checked here before anything is written:
  - the run: nothing within RUN_HALF_WIDTH metres of x = 0 from the start (z = 0) to RUN_END, so
    a creature that runs straight ahead from its start has a clear, flat run of RUN_END metres;
  - the fences close a rectangle whose corners are all within 250 metres of the start;
  - no prop comes near the ground the scripted minutes of the golden traces cover (KEEP_CLEAR),
    so those recordings play exactly as before.

Usage: layout.py   (from anywhere; paths are relative to this file)
"""

import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SCENES = os.path.join(HERE, "..", "..", "assets", "scenes")

# The fenced rectangle, metres: x from -WEST_EAST to +WEST_EAST, z from SOUTH to NORTH.
WEST_EAST = 125.0
SOUTH = -100.0
NORTH = 160.0
FENCE_HEIGHT = 3.0  # the collider's; the rails stand 1.6 m
RUN_HALF_WIDTH = 6.0
RUN_END = 150.0
# The rectangle (x0, z0, x1, z1) the golden traces' creatures wander in, with room to spare.
KEEP_CLEAR = (-85.0, -64.0, 48.0, 34.0)
# The boxes already in the levels (centre x, z; 2 m cubes), which props keep away from.
BOXES = [(-8, 10), (8, 25), (-10, 60), (12, 90)]


def lcg(seed):
    state = seed
    while True:
        state = (state * 1664525 + 1013904223) % (1 << 32)
        yield state / float(1 << 32)


def obj(name, position, components=None, children=None, rotation=None, scale=None):
    o = {"name": name, "position": [round(v, 3) for v in position]}
    if rotation is not None:
        o["rotation"] = rotation
    if scale is not None:
        o["scale"] = scale
    o["components"] = components or []
    if children:
        o["children"] = children
    return o


def model(path, tint=None):
    fields = {"model": path}
    if tint is not None:
        fields["tint"] = tint
    return {"type": "Model", "fields": fields}


def box_collider(size, center):
    return {"type": "BoxCollider", "fields": {"size": size, "center": center}}


def sight_blocker(size, center):
    return {"type": "SightBlocker", "fields": {"size": size, "center": center}}


def fences():
    length_x = 2 * WEST_EAST
    length_z = NORTH - SOUTH
    assert length_x == 250 and length_z == 260, "the fence models are 250 m and 260 m long"
    mid_z = (NORTH + SOUTH) / 2
    half = FENCE_HEIGHT / 2
    return [
        obj("FenceNorth", [0, 0, NORTH], [box_collider([length_x + 1, FENCE_HEIGHT, 1], [0, half, 0]),
                                          model("models/Fence250")]),
        obj("FenceSouth", [0, 0, SOUTH], [box_collider([length_x + 1, FENCE_HEIGHT, 1], [0, half, 0]),
                                          model("models/Fence250")]),
        obj("FenceEast", [WEST_EAST, 0, mid_z],
            [box_collider([1, FENCE_HEIGHT, length_z + 1], [0, half, 0]), model("models/Fence260")],
            rotation=[0, 90, 0]),
        obj("FenceWest", [-WEST_EAST, 0, mid_z],
            [box_collider([1, FENCE_HEIGHT, length_z + 1], [0, half, 0]), model("models/Fence260")],
            rotation=[0, 90, 0]),
    ]


def ramp(name, centre, size, rises):
    """A ramp of `size` (x, y, z) standing on the ground at `centre` (x, z); its mesh is the unit
    ramp (rising to +Z) scaled, turned so that it rises where the collider does."""
    turn = {"+Z": 0, "-Z": 180, "+X": 90, "-X": 270}[rises]
    mesh_scale = [size[2], size[1], size[0]] if rises in ("+X", "-X") else list(size)
    return obj(name, [centre[0], size[1] / 2, centre[1]],
               [{"type": "RampCollider", "fields": {"size": list(size), "rises": rises}}],
               [obj("Mesh", [0, 0, 0], [model("models/Ramp")], rotation=[0, turn, 0],
                    scale=mesh_scale)])


def platform(name, centre, size):
    return obj(name, [centre[0], size[1] / 2, centre[1]], [box_collider(list(size), [0, 0, 0])],
               [obj("Mesh", [0, 0, 0], [model("models/Box", [0.82, 0.76, 0.66])], scale=list(size))])


# Two ramped platforms to climb: up one ramp, across the top, down the other.
def climbs():
    return [
        ramp("RampWestUp", (-30, 56), (6, 2, 12), "+Z"),
        platform("PlatformWest", (-30, 68), (6, 2, 12)),
        ramp("RampWestDown", (-30, 80), (6, 2, 12), "-Z"),
        ramp("RampEastUp", (30, 110), (12, 2.5, 6), "+X"),
        platform("PlatformEast", (42, 110), (12, 2.5, 6)),
    ]


# Footprints (x0, z0, x1, z1) that props keep out of, besides the run and KEEP_CLEAR.
def taken():
    spots = [(x - 2.5, z - 2.5, x + 2.5, z + 2.5) for x, z in BOXES]
    spots += [(-36, 46, -24, 90), (21, 104, 51, 116)]
    return spots


def overlaps(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def scatter(count, radius, seed, spacing, placed):
    """Up to `count` spots inside the fences, `radius` from anything taken, `spacing` apart."""
    rnd = lcg(seed)
    spots = []
    tries = 0
    while len(spots) < count and tries < 20000:
        tries += 1
        x = -WEST_EAST + 6 + next(rnd) * (2 * WEST_EAST - 12)
        z = SOUTH + 6 + next(rnd) * (NORTH - SOUTH - 12)
        area = (x - radius, z - radius, x + radius, z + radius)
        if abs(x) < RUN_HALF_WIDTH + radius + 4 and z > -radius - 8 and z < RUN_END + radius + 4:
            continue
        if overlaps(area, KEEP_CLEAR) or any(overlaps(area, t) for t in taken()):
            continue
        if any(math.hypot(x - px, z - pz) < spacing for px, pz in placed + spots):
            continue
        spots.append((x, z))
    return spots


def props():
    """The trees' and rocks' colliders, one root object each, and their placements for the
    model generator (props.mjs), which bakes all trees into one model and all rocks into
    another: a level's worth of small models drawn one by one costs a draw call each."""
    out = []
    placements = {"trees": [], "rocks": []}
    trees = scatter(42, 2.0, 7, 9.0, [])
    for i, (x, z) in enumerate(trees):
        s = 0.8 + 0.5 * ((i * 37) % 10) / 10.0
        placements["trees"].append([round(x, 3), round(z, 3), (i * 53) % 360, s])
        # The trunk stops movers; the needles (cones from 1.4 m up, 1.6 m in radius at their
        # foot, narrowing to the top at 5.4 m) hide from the camera what is behind them, and the
        # box around them stands for them.
        out.append(obj(f"Tree{i + 1}", [x, 0, z],
                       [box_collider([0.8 * s, 4 * s, 0.8 * s], [0, 2 * s, 0]),
                        sight_blocker([3.2 * s, 4 * s, 3.2 * s], [0, 3.4 * s, 0])]))
    rocks = scatter(18, 2.5, 11, 10.0, trees)
    for i, (x, z) in enumerate(rocks):
        s = 0.9 + 0.8 * ((i * 29) % 10) / 10.0
        placements["rocks"].append([round(x, 3), round(z, 3), (i * 71) % 360, s])
        # The collider stands for the rock above the ground, turned or not (boxes do not turn).
        out.append(obj(f"Rock{i + 1}", [x, 0, z],
                       [box_collider([2.2 * s, 1.2 * s, 2.2 * s], [0, 0.6 * s, 0])]))
    out.append(obj("Trees", [0, 0, 0], [model("models/LevelTrees")]))
    out.append(obj("Rocks", [0, 0, 0], [model("models/LevelRocks")]))
    with open(os.path.join(HERE, "placements.json"), "w", encoding="utf-8") as f:
        f.write(json.dumps(placements, indent=1) + "\n")
    return out


# The names of what this tool writes start so; nothing else in the levels does.
OWN = ("RunPath", "Fence", "Ramp", "Platform", "Tree", "Rock")  # "Trees" and "Rocks" too


def level():
    objects = [obj("RunPath", [0, 0.02, RUN_END / 2], [model("models/RunPath")])]
    return objects + fences() + climbs() + props()


def check(lvl):
    for cx, cz in ((WEST_EAST, NORTH), (WEST_EAST, SOUTH)):
        assert math.hypot(cx, cz) < 250, "a fence corner is 250 m or more from the start"
    for o in lvl:
        for c in o["components"]:
            if c["type"] in ("BoxCollider", "RampCollider") and not o["name"].startswith("Fence"):
                x, z = o["position"][0], o["position"][2]
                sx, sz = c["fields"]["size"][0], c["fields"]["size"][2]
                foot = (x - sx / 2, z - sz / 2, x + sx / 2, z + sz / 2)
                assert not overlaps(foot, (-RUN_HALF_WIDTH, 0, RUN_HALF_WIDTH, RUN_END)), o["name"]
                assert not overlaps(foot, KEEP_CLEAR), o["name"]


def main():
    lvl = level()
    check(lvl)
    for name in ("Wolf", "Ape"):
        path = os.path.join(SCENES, f"{name}.json")
        with open(path, encoding="utf-8") as f:
            scene = json.load(f)
        objects = [o for o in scene["objects"] if not o["name"].startswith(OWN)]
        ground = next(i for i, o in enumerate(objects) if o["name"] == "Ground")
        for c in objects[ground]["components"]:
            if c["type"] == "Model":
                c["fields"]["model"] = "models/LevelGround"
        scene["objects"] = objects[:ground + 1] + lvl + objects[ground + 1:]
        with open(path, "w", encoding="utf-8") as f:
            f.write(json.dumps(scene, indent=2, ensure_ascii=False))
        print(f"{path}: {len(lvl)} level objects")


if __name__ == "__main__":
    sys.exit(main())
