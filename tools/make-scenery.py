#!/usr/bin/env python3
"""Writes the roadside scenery: a small flat-colour material palette per zone (content/assets/levels/scenery/) and
the prop templates built from primitive shapes (content/templates/scenery/). Props are purely visual: no colliders.
tools/generate_levels.py places them along each level's track. Run from the repository root."""
import json
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent / "content"

PALETTE = {
    "shared": {
        "Wood": [0.66, 0.48, 0.3], "Trunk": [0.42, 0.28, 0.17], "Pole": [0.9, 0.9, 0.92],
        "FlagRed": [0.92, 0.2, 0.2], "FlagYellow": [1.0, 0.8, 0.15], "FlagBlue": [0.2, 0.45, 0.92],
        "StandFrame": [0.6, 0.63, 0.68], "StandSeat": [0.22, 0.34, 0.62], "Skin": [0.96, 0.78, 0.62],
        "CrowdRed": [0.9, 0.25, 0.25], "CrowdYellow": [0.98, 0.82, 0.2], "CrowdGreen": [0.25, 0.75, 0.35],
        "CrowdPurple": [0.6, 0.35, 0.85], "ArchWhite": [0.97, 0.97, 0.97], "ArchDark": [0.15, 0.16, 0.2],
    },
    "grass": {
        "Leaves": [0.27, 0.63, 0.24], "LeavesDark": [0.17, 0.47, 0.2], "Rock": [0.6, 0.6, 0.58],
        "Hill": [0.38, 0.64, 0.3], "HillFar": [0.5, 0.7, 0.5], "Field": [0.42, 0.66, 0.3],
    },
    "desert": {
        "Cactus": [0.33, 0.6, 0.3], "Sandstone": [0.86, 0.56, 0.34], "RockDark": [0.66, 0.4, 0.26],
        "Dune": [0.93, 0.77, 0.5], "DuneFar": [0.9, 0.7, 0.52], "Sand": [0.92, 0.78, 0.52],
    },
    "snow": {
        "Pine": [0.11, 0.4, 0.3], "SnowCap": [0.97, 0.98, 1.0], "IceRock": [0.62, 0.7, 0.8],
        "Hill": [0.92, 0.95, 0.99], "HillFar": [0.8, 0.85, 0.93], "Snowfield": [0.9, 0.93, 0.97],
        "Carrot": [1.0, 0.5, 0.1], "Coal": [0.12, 0.12, 0.14],
    },
}


def mat(path):
    return {"asset": f"levels/scenery/{path}"}


def part(name, shape, size, material, position=(0, 0, 0), rotation=None, cid=None, cull=None):
    """One drawn piece: an object holding a MeshRenderer of `shape`, `size` (full extents) and a palette material."""
    obj = {"name": name, "position": [round(v, 3) for v in position]}
    if rotation:
        obj["rotation"] = list(rotation)
    renderer = {"type": "MeshRenderer", "fields": {"shape": shape, "size": [round(v, 3) for v in size],
                                                     "material": mat(material)}}
    if cid:
        renderer["id"] = cid
    if cull:
        renderer["fields"]["cullDistance"] = cull
    obj["components"] = [renderer]
    return obj


def template(name, comment, children, cull=150):
    """A prop of `children` parts; a `cull` above 0 stops drawing each part that far from the camera, where it is a
    few pixels tall (big landmarks pass 0 and are always drawn)."""
    if cull:
        for child in children:
            for c in child["components"]:
                c["fields"].setdefault("cullDistance", cull)
    return {"format": 1, "comment": comment, "root": {"name": name, "children": children}}


def flag(name, cloth):
    return template(name, f"A pole with a {cloth[len('shared/Flag'):].lower()} flag; override `cloth` for another "
                          "colour.", [
        part("Pole", "Cylinder", [0.14, 5, 0.14], "shared/Pole", [0, 2.5, 0]),
        part("Cloth", "Box", [0.06, 1.1, 1.7], cloth, [0, 4.35, 0.88], cid="cloth"),
    ])


def spectators(tier_heights, depth_step, length, per_tier):
    """Rows of spectators, a capsule and a head each, one row per tier, shirts cycling through the crowd colours."""
    shirts = ["CrowdRed", "CrowdYellow", "CrowdGreen", "CrowdPurple"]
    out, k = [], 0
    for tier, height in enumerate(tier_heights):
        for i in range(per_tier):
            z = -length / 2 + (i + 0.5 + 0.35 * (tier % 2)) * length / (per_tier + 0.35)
            x = tier * depth_step
            out.append(part(f"Fan{tier}_{i}", "Capsule", [0.62, 1.15, 0.55], "shared/" + shirts[k % len(shirts)],
                            [x, height + 0.58, z], cull=150))
            out.append(part(f"Head{tier}_{i}", "Sphere", [0.46, 0.46, 0.46], "shared/Skin", [x, height + 1.36, z],
                            cull=150))
            k += 1
    return out


TEMPLATES = {
    "grass/Tree": template("Tree", "A round leafy tree.", [
        part("Trunk", "Cylinder", [0.5, 2.6, 0.5], "shared/Trunk", [0, 1.3, 0]),
        part("Crown", "Sphere", [3.0, 2.8, 3.0], "grass/Leaves", [0, 3.5, 0]),
        part("CrownTop", "Sphere", [1.9, 1.7, 1.9], "grass/LeavesDark", [0.45, 4.7, 0.3]),
    ]),
    "grass/Bush": template("Bush", "A low bush of two clumps.", [
        part("Clump", "Sphere", [1.9, 1.3, 1.9], "grass/Leaves", [0, 0.55, 0]),
        part("Side", "Sphere", [1.2, 0.9, 1.2], "grass/LeavesDark", [0.85, 0.4, 0.35]),
    ]),
    "grass/Rock": template("Rock", "A grey boulder.", [
        part("Stone", "Sphere", [1.7, 1.1, 1.3], "grass/Rock", [0, 0.35, 0]),
    ]),
    "grass/Hill": template("Hill", "A distant green hill, half sunk into the ground.", [
        part("Body", "Sphere", [1, 1, 1], "grass/Hill", [0, 0, 0]),
    ], cull=0),
    "grass/HillFar": template("HillFar", "A paler hill on the horizon.", [
        part("Body", "Sphere", [1, 1, 1], "grass/HillFar", [0, 0, 0]),
    ], cull=0),
    "desert/Cactus": template("Cactus", "A saguaro cactus with two arms leaning out of its stem.", [
        part("Stem", "Capsule", [0.8, 4.2, 0.8], "desert/Cactus", [0, 2.1, 0]),
        part("ArmLeft", "Capsule", [0.5, 1.9, 0.5], "desert/Cactus", [-0.62, 2.5, 0], [0, 0, 35]),
        part("ArmRight", "Capsule", [0.5, 1.6, 0.5], "desert/Cactus", [0.55, 3.1, 0], [0, 0, -35]),
    ]),
    "desert/Rock": template("Rock", "A stack of sandstone blocks.", [
        part("Block", "Box", [2.4, 1.4, 1.8], "desert/Sandstone", [0, 0.7, 0], [0, 20, 4]),
        part("Top", "Box", [1.4, 0.9, 1.2], "desert/RockDark", [0.3, 1.7, 0.1], [0, -15, -6]),
    ]),
    "desert/Mesa": template("Mesa", "A flat-topped sandstone butte on the horizon.", [
        part("Body", "Cylinder", [1, 1, 1], "desert/Sandstone", [0, 0.5, 0]),
        part("Cap", "Cylinder", [0.9, 0.06, 0.9], "desert/RockDark", [0, 1.02, 0]),
    ], cull=0),
    "desert/Dune": template("Dune", "A low sand dune.", [
        part("Body", "Sphere", [1, 1, 1], "desert/Dune", [0, 0, 0]),
    ], cull=0),
    "desert/DuneFar": template("DuneFar", "A paler dune on the horizon.", [
        part("Body", "Sphere", [1, 1, 1], "desert/DuneFar", [0, 0, 0]),
    ], cull=0),
    "snow/Pine": template("Pine", "A snowy pine: three overlapping cones on a short trunk, snow on the tip.", [
        part("Trunk", "Cylinder", [0.45, 1.0, 0.45], "shared/Trunk", [0, 0.5, 0]),
        part("TierLow", "Cone", [3.2, 2.2, 3.2], "snow/Pine", [0, 1.9, 0]),
        part("TierMid", "Cone", [2.5, 2.0, 2.5], "snow/Pine", [0, 2.9, 0]),
        part("TierTop", "Cone", [1.7, 1.8, 1.7], "snow/Pine", [0, 3.9, 0]),
        part("Cap", "Cone", [0.7, 0.65, 0.7], "snow/SnowCap", [0, 4.675, 0]),
    ]),
    "snow/Snowman": template("Snowman", "A snowman facing the oncoming racers, with hat and carrot nose.", [
        part("Base", "Sphere", [1.6, 1.5, 1.6], "snow/SnowCap", [0, 0.72, 0]),
        part("Body", "Sphere", [1.1, 1.05, 1.1], "snow/SnowCap", [0, 1.95, 0]),
        part("Head", "Sphere", [0.75, 0.75, 0.75], "snow/SnowCap", [0, 2.85, 0]),
        part("Nose", "Cone", [0.16, 0.5, 0.16], "snow/Carrot", [0, 2.85, -0.55], [-90, 0, 0]),
        part("Hat", "Cylinder", [0.5, 0.5, 0.5], "snow/Coal", [0, 3.4, 0]),
    ]),
    "snow/IceRock": template("IceRock", "A blue-grey rock under a snow cap.", [
        part("Stone", "Sphere", [1.8, 1.2, 1.4], "snow/IceRock", [0, 0.4, 0]),
        part("Cap", "Sphere", [1.3, 0.5, 1.0], "snow/SnowCap", [0.1, 0.95, 0]),
    ]),
    "snow/Hill": template("Hill", "A distant snowy hill.", [
        part("Body", "Sphere", [1, 1, 1], "snow/Hill", [0, 0, 0]),
    ], cull=0),
    "snow/HillFar": template("HillFar", "A blue-grey mountain on the horizon.", [
        part("Body", "Sphere", [1, 1, 1], "snow/HillFar", [0, 0, 0]),
    ], cull=0),
    "shared/Fence": template("Fence", "A 6 m wooden fence section along z.", [
        part("PostA", "Box", [0.22, 1.3, 0.22], "shared/Wood", [0, 0.65, -2.9]),
        part("PostB", "Box", [0.22, 1.3, 0.22], "shared/Wood", [0, 0.65, 2.9]),
        part("Rail", "Box", [0.12, 0.3, 6.0], "shared/Wood", [0, 0.95, 0]),
    ]),
    "shared/FlagRed": flag("FlagRed", "shared/FlagRed"),
    "shared/FlagYellow": flag("FlagYellow", "shared/FlagYellow"),
    "shared/FlagBlue": flag("FlagBlue", "shared/FlagBlue"),
    "shared/FinishArch": template("FinishArch", "The gantry over the finish line: two pillars, a beam and flags.", [
        part("PillarLeft", "Box", [1.2, 7.6, 1.2], "shared/ArchDark", [-15.6, 3.8, 0]),
        part("PillarRight", "Box", [1.2, 7.6, 1.2], "shared/ArchDark", [15.6, 3.8, 0]),
        part("Beam", "Box", [32.4, 1.8, 1.0], "shared/ArchWhite", [0, 7.9, 0]),
        part("BeamStripe", "Box", [32.6, 0.5, 1.1], "shared/FlagRed", [0, 7.3, 0]),
        part("FlagLeft", "Box", [0.06, 1.0, 1.6], "shared/FlagYellow", [-15.6, 9.3, 0.85]),
        part("FlagRight", "Box", [0.06, 1.0, 1.6], "shared/FlagBlue", [15.6, 9.3, 0.85]),
    ], cull=0),
    "shared/Stand": template("Stand", "A three-tier grandstand with its crowd, facing -x (the road when placed on the "
                                      "right); rotate 180 degrees about y for the left side.", [
        part("TierLow", "Box", [2.0, 0.8, 16.0], "shared/StandSeat", [0, 0.4, 0]),
        part("TierMid", "Box", [2.0, 1.6, 16.0], "shared/StandFrame", [2.0, 0.8, 0]),
        part("TierHigh", "Box", [2.0, 2.4, 16.0], "shared/StandSeat", [4.0, 1.2, 0]),
        part("Back", "Box", [0.3, 4.6, 16.0], "shared/StandFrame", [5.1, 2.3, 0]),
    ] + spectators([0.8, 1.6, 2.4], 2.0, 16.0, 4), cull=0),
}


def main():
    for zone, colours in PALETTE.items():
        folder = ROOT / "assets/levels/scenery" / zone
        folder.mkdir(parents=True, exist_ok=True)
        for name, colour in colours.items():
            asset = {"format": 1, "type": "Material", "fields": {"color": colour}}
            (folder / f"{name}.asset.json").write_text(json.dumps(asset) + "\n")
    for path, body in TEMPLATES.items():
        out = ROOT / "templates/scenery" / f"{path}.template.json"
        out.parent.mkdir(parents=True, exist_ok=True)
        out.write_text(json.dumps(body, indent=1) + "\n")
    print(f"make-scenery: {sum(len(c) for c in PALETTE.values())} materials, {len(TEMPLATES)} templates")


if __name__ == "__main__":
    main()
