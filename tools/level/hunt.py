#!/usr/bin/env python3
"""Writes the hunt into the levels: the wolf's prey (hares) into assets/scenes/Wolf.json and the
ape's breakable targets (crates and totems) into Ape.json, right after the level's creature, and
gives the creature the AttackHits that lands its attacks on them. It replaces only the objects
it wrote before (named Hare*, Crate*, Totem*) and leaves the rest of the scenes alone.

Everything stands where the golden traces' scripted minutes never come (layout.py's
KEEP_CLEAR, with the prey's notice radius to spare), off the straight run ahead of the start,
and at least 4 m from every tree and rock.

Usage: python3 tools/level/hunt.py
"""
import json
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
SCENES = os.path.join(HERE, "..", "..", "assets", "scenes")
KEEP_CLEAR = (-85.0, -64.0, 48.0, 34.0)
NOTICE = 14.0
OURS = ("Hare", "Crate", "Totem")

# x, z, yaw: eight hares spread over the north of the meadow, one near the run ahead.
HARES = [(9, 70, 30), (-40, 95, 200), (35, 82, 120), (70, 60, 300), (95, 115, 80),
         (-95, 135, 160), (-12, 140, 250), (55, 145, 10)]
# x, z, kind: four crates and four totems to the north and east of the start.
TARGETS = [(10, 42, "Crate"), (-12, 46, "Totem"), (18, 56, "Totem"), (-16, 62, "Crate"),
           (60, 20, "Crate"), (64, 34, "Totem"), (-20, 88, "Totem"), (22, 96, "Crate")]


def check(points, margin):
    placements = json.load(open(os.path.join(HERE, "placements.json")))
    props = [(p[0], p[1]) for p in placements["trees"] + placements["rocks"]]
    x0, z0, x1, z1 = KEEP_CLEAR
    for x, z in points:
        assert not (x0 - margin < x < x1 + margin and z0 - margin < z < z1 + margin), (x, z)
        assert abs(x) > 6 or z > 150 or z < 0, (x, z)
        for px, pz in props:
            assert math.hypot(px - x, pz - z) > 4, (x, z, px, pz)


def hare(i, x, z, yaw):
    name = f"Hare{i + 1}"
    return {
        "name": name, "position": [x, 0, z], "rotation": [0, yaw, 0],
        "components": [
            {"type": "CapsuleMover", "fields": {"radius": 0.35, "height": 0.9}},
            {"type": "Prey", "fields": {"hunter": {"object": "Wolf"}, "seed": 7919 * (i + 1)}},
        ],
        "children": [{"name": "Body", "components": [
            {"type": "Model", "fields": {"model": "models/Hare"}},
            {"type": "AnimationStateMachine",
             "fields": {"controller": "animation/Hare", "parameters": {"state": 0}}},
        ]}],
    }


def target(i, x, z, kind):
    name = f"{kind}{i + 1}"
    size, radius = ([1.2, 1.2, 1.2], 0.8) if kind == "Crate" else ([0.8, 2.4, 0.8], 0.6)
    return {
        "name": name, "position": [x, 0, z], "rotation": [0, 0, 0],
        "components": [{"type": "BreakableTarget", "fields": {
            "intact": {"object": f"{name}/{name}Whole"}, "broken": {"object": f"{name}/{name}Pieces"},
            "radius": radius}}],
        "children": [
            {"name": name + "Whole", "components": [
                {"type": "Model", "fields": {"model": f"models/{kind}"}},
                {"type": "BoxCollider", "fields": {"size": size, "center": [0, size[1] / 2, 0]}},
            ]},
            {"name": name + "Pieces", "active": False, "components": [
                {"type": "Model", "fields": {"model": f"models/{kind}Broken"}},
            ]},
        ],
    }


def write(scene, creature, objects):
    path = os.path.join(SCENES, scene + ".json")
    doc = json.load(open(path))
    kept = [o for o in doc["objects"] if not o["name"].startswith(OURS)]
    at = next(i for i, o in enumerate(kept) if o["name"] == creature)
    components = kept[at]["components"]
    if not any(c["type"] == "AttackHits" for c in components):
        components.append({"type": "AttackHits"})
    doc["objects"] = kept[:at + 1] + objects + kept[at + 1:]
    with open(path, "w") as f:
        json.dump(doc, f, indent=2, ensure_ascii=False)


def main():
    check([(x, z) for x, z, _ in HARES], NOTICE)
    check([(x, z) for x, z, _ in TARGETS], 4)
    write("Wolf", "Wolf", [hare(i, *h) for i, h in enumerate(HARES)])
    write("Ape", "Ape", [target(i, *t) for i, t in enumerate(TARGETS)])


if __name__ == "__main__":
    main()
