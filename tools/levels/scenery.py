"""Roadside scenery of one level: props off the road along the track, distant hills, a wide backdrop ground, and the
finish gantry with flags and grandstands. Drawn only: the templates carry no colliders.

Placement is deterministic from its own generator (never the level layout's), so adding or changing scenery leaves
every level's track, pickups and obstacles exactly as they were."""
import random

ROAD_EDGE = 15.6      # half the road plus its kerb, with a little room
GROUND_HALF = 30.0    # the solid ground's half width; the backdrop plane carries the view beyond it

# Per zone: weighted roadside props, big props for the outer row, the near and the far hills, the backdrop material.
ZONES = {
    "grass": {"near": [("grass/Tree", 5), ("grass/Bush", 3), ("grass/Rock", 2)], "outer": ["grass/Tree"],
              "hill": "grass/Hill", "far": "grass/HillFar", "ground": "grass/Field", "fences": True},
    "desert": {"near": [("desert/Cactus", 5), ("desert/Rock", 4)], "outer": ["desert/Cactus", "desert/Rock"],
               "hill": "desert/Dune", "far": "desert/Mesa", "ground": "desert/Sand", "fences": False},
    "snow": {"near": [("snow/Pine", 6), ("snow/IceRock", 2), ("snow/Snowman", 2)], "outer": ["snow/Pine"],
             "hill": "snow/Hill", "far": "snow/HillFar", "ground": "snow/Snowfield", "fences": True},
}
FLAGS = ["shared/FlagRed", "shared/FlagYellow", "shared/FlagBlue"]
ROUND = {"grass/Tree", "grass/Bush", "snow/Pine"}


def _q(value, step):
    """Rounded to a multiple of `step`: coarse values keep the scenes small once compressed."""
    v = round(value / step) * step
    return int(v) if float(v).is_integer() else round(v, 2)


def _prop(kind, x, z, yaw=0.0, scale=1.0):
    obj = {"template": f"templates/scenery/{kind}", "position": [_q(x, 0.5), 0, _q(z, 1)]}
    if _q(yaw, 15) % 360:
        obj["rotation"] = [0, _q(yaw, 15) % 360, 0]
    if isinstance(scale, (list, tuple)):
        obj["scale"] = [_q(v, 1) for v in scale]
    elif _q(scale, 0.1) != 1:
        obj["scale"] = [_q(scale, 0.1)] * 3
    return obj


def _pick(rng, weighted):
    total = sum(w for _, w in weighted)
    r = rng.uniform(0, total)
    for kind, w in weighted:
        r -= w
        if r <= 0:
            return kind
    return weighted[-1][0]


def confetti(finish_z):
    """Confetti over the finish gantry, thrown in the three flag colours when the race is won."""
    def stream(colour):
        return {"id": f"confetti{colour}", "type": "ParticleEmitter", "fields": {
            "shape": "Box", "material": {"asset": f"levels/scenery/shared/Flag{colour}"}, "shapeSize": [0.9, 0.3, 0.6],
            "startSize": 0.7, "endSize": 0.5, "lifetime": [3.5, 5], "speed": [2, 7], "spreadDegrees": 75,
            "gravity": [0, -4, 0], "drag": 1.0, "spinDegrees": 420, "emitBox": [28, 0.5, 6], "burstCount": 50,
            "maxParticles": 60}}
    colours = ["Red", "Yellow", "Blue"]
    return {"name": "Confetti", "position": [0, 8.6, round(finish_z, 1)],
            "components": [stream(c) for c in colours] + [{"type": "GameEventListener", "fields": {
                "_event": {"asset": "events/onGameWon"},
                "_response": [{"target": {"component": f"confetti{c}"}, "operation": "EmitBurst"} for c in colours]}}]}


def scenery(seed, number, zone, finish_z, ground_center_z, ground_length):
    """The scenery root object of level `number` in `zone` ("grass", "desert" or "snow")."""
    rng = random.Random(f"scenery-{seed}-{number}")
    look = ZONES[zone]
    start_z, end_z = ground_center_z - ground_length / 2 + 4, ground_center_z + ground_length / 2 - 4

    def add(group, kind, x, z, **kw):
        group.append(_prop(kind, x, z, **kw))

    roadside, outer, fences, flags, hills, finish = [], [], [], [], [], []
    # Props close to the road on both sides, a few metres apart, leaning on nothing.
    for side in (-1, 1):
        z = start_z + rng.uniform(0, 6)
        while z < end_z:
            kind = _pick(rng, look["near"])
            if abs(z - finish_z) > 26:  # the grandstands stand there
                # Round props look the same from every side; the others turn (a snowman only a little).
                yaw = 0 if kind in ROUND else rng.uniform(-20, 20) if kind == "snow/Snowman" else rng.uniform(0, 360)
                add(roadside, kind, side * rng.uniform(ROAD_EDGE + 2.5, ROAD_EDGE + 7), z, yaw=yaw,
                    scale=rng.uniform(0.85, 1.25))
            z += rng.uniform(12, 20)
        # An outer row of bigger props near the edge of the solid ground.
        z = start_z + rng.uniform(0, 10)
        while z < end_z:
            kind = rng.choice(look["outer"])
            add(outer, kind, side * rng.uniform(GROUND_HALF - 5, GROUND_HALF + 6), z,
                yaw=0 if kind in ROUND else rng.uniform(0, 360), scale=rng.uniform(1.3, 1.9))
            z += rng.uniform(28, 42)
        # Fences in runs of a few sections along the kerb.
        if look["fences"]:
            z = start_z + rng.uniform(20, 60)
            while z < finish_z - 40:
                for i in range(rng.randint(2, 4)):
                    add(fences, "shared/Fence", side * (ROAD_EDGE + 0.6), z + 6 * i)
                z += rng.uniform(90, 160)
    # Flags lining the last stretch before the finish.
    for side in (-1, 1):
        for i, z in enumerate(range(round(finish_z) - 44, round(finish_z) - 4, 8)):
            add(flags, FLAGS[(i + (side > 0)) % len(FLAGS)], side * (ROAD_EDGE + 0.9), z, yaw=0 if side < 0 else 180)
    # Rolling hills beyond the ground on both sides, and a far range closing the view past the finish.
    for side in (-1, 1):
        z = start_z - 40
        while z < end_z + 120:
            w = rng.uniform(50, 90)
            add(hills, look["hill"], side * (w / 2 + rng.uniform(ROAD_EDGE + 6, ROAD_EDGE + 20)), z,
                scale=[w, rng.uniform(26, 46), rng.uniform(45, 75)])
            z += rng.uniform(70, 100)
        z = start_z
        while z < end_z + 200:
            if look["far"] == "desert/Mesa":
                size = [rng.uniform(30, 60), rng.uniform(24, 44), rng.uniform(26, 50)]
            else:
                size = [rng.uniform(90, 150), rng.uniform(80, 140), rng.uniform(70, 110)]
            add(hills, look["far"], side * rng.uniform(GROUND_HALF + 95, GROUND_HALF + 150), z, scale=size)
            z += rng.uniform(110, 160)
    for i in range(5):
        size = [rng.uniform(110, 160), rng.uniform(70, 120), rng.uniform(60, 90)]
        add(hills, look["far"] if look["far"] != "desert/Mesa" else "desert/DuneFar", -200 + i * 100,
            end_z + 160 + rng.uniform(0, 50), scale=size)
    # The finish: a gantry over the line and a grandstand with its crowd on each side just before it.
    add(finish, "shared/FinishArch", 0, finish_z)
    add(finish, "shared/Stand", ROAD_EDGE + 3.2, finish_z - 14)
    add(finish, "shared/Stand", -(ROAD_EDGE + 3.2), finish_z - 14, yaw=180)

    finish.append(confetti(finish_z))

    backdrop = {"name": "Backdrop",
                "comment": "A wide flat ground under the hills, a little below the solid ground so the two never fight.",
                "position": [0, -0.2, round(ground_center_z, 1)],
                "components": [{"type": "MeshRenderer", "fields": {
                    "shape": "Plane", "size": [700, 1, round(ground_length + 900)],
                    "material": {"asset": f"levels/scenery/{look['ground']}"}}}]}
    groups = [("Roadside", roadside), ("Outer", outer), ("Fences", fences), ("Flags", flags), ("Hills", hills),
              ("Finish", finish)]
    return {"name": "Scenery",
            "comment": f"The {zone} scenery, drawn only: written by tools/generate_levels.py from its own generator.",
            "children": [backdrop] + [{"name": g, "children": c} for g, c in groups if c]}
