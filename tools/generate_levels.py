#!/usr/bin/env python3
"""Writes the campaign's level scenes, their level assets and the progression from one seed and a difficulty.

Every scene is made from tools/levels/LevelTemplate.scene.json, so wiring added there reaches every level; the
first level keeps its hand-authored layout (tools/levels/level1-layout.json). Each level ends with its zone's roadside
scenery (tools/levels/scenery.py), placed from a generator of its own so that it never moves the track's contents. The difficulty of level i rises
from `--difficulty` toward 1 over the campaign: longer tracks, tighter rows of obstacles with narrower gaps, the
car parts further apart and an opponent that starts further ahead.

  tools/generate_levels.py [--seed 7] [--difficulty 0.1] [--content content]
"""
import argparse
import json
import random
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent / "levels"))
from scenery import scenery  # noqa: E402

CHAPTERS = [8, 10, 6]          # levels per chapter: three chapters of different lengths
RESTART = (1, 3)               # after the last level play goes on at chapter 1, level 3
LANES = [-10.0, -6.0, -2.0, 2.0, 6.0, 10.0]
OBSTACLES = ["ObstacleCone", "ObstacleCrate", "ObstacleBarrier"]
HERE = Path(__file__).resolve().parent / "levels"


def pickup(kind, name, x, z):
    return {"template": f"templates/vehicle/{kind}", "name": name, "position": [round(x, 2), 0, round(z, 1)]}


def generated_layout(rng, number, difficulty):
    """Pickups and obstacles of one level; the mix shifts with difficulty in [0, 1]."""
    finish = round(320 + 380 * difficulty + rng.uniform(-20, 20))
    objects, counts = [], {}

    def add(kind, x, z):
        counts[kind] = counts.get(kind, 0) + 1
        objects.append(pickup(kind, f"{kind}{counts[kind]}", x, z))

    # On foot: tires first, then car bodies; fewer spares and further apart as the levels get harder.
    tire_z = rng.uniform(16, 22)
    add("TirePickup", rng.choice([-5, -3, 3, 5]), tire_z)
    if rng.random() > difficulty * 0.8:
        add("TirePickup", rng.choice([-8, 8]), tire_z + 2)
    body_z = tire_z + 24 + 20 * difficulty
    add("CarBody", rng.choice([-2, 0, 2]), body_z)
    if rng.random() > difficulty * 0.7:
        add("CarBody", rng.choice([-9, 9]), body_z + 2)
    # Driving: paramotor and saw somewhere in the first and second half.
    add("Paramotor", rng.choice([-6, -3, 3, 6]), finish * rng.uniform(0.28, 0.38))
    add("Saw", rng.choice([-5, 0, 5]), finish * rng.uniform(0.42, 0.55))
    # Rows of obstacles: the gap between rows shrinks and each row blocks more lanes, always leaving one open.
    gap = 46 - 24 * difficulty
    blocked = 1 + round(2.6 * difficulty)
    z = body_z + 14
    while z < finish - 22:
        lanes = rng.sample(range(len(LANES)), k=min(blocked + rng.choice([0, 0, 1]), len(LANES) - 2))
        for lane in lanes:
            add(rng.choice(OBSTACLES), LANES[lane] + rng.uniform(-0.8, 0.8), z + rng.uniform(-2, 2))
        # Kerb obstacles, so that no lane stays clear for a whole race.
        if rng.random() < 0.3 + 0.5 * difficulty:
            add(rng.choice(OBSTACLES), rng.choice([-12.3, 12.3]), z + gap / 2)
        z += gap * rng.uniform(0.85, 1.15)
    # Spare tires near the kerbs and, on easy levels, one more car body late on.
    spare_every = 70 + 60 * difficulty
    sz = body_z + 50
    while sz < finish - 30:
        add("TirePickup", -12.3, sz)
        add("TirePickup", 12.3, sz + 3)
        sz += spare_every
    if difficulty < 0.6:
        add("CarBody", rng.choice([-6, 6]), finish * 0.7)
    return {"finishZ": finish, "groundLength": finish + 100, "groundCenterZ": (finish - 10) / 2 + 20,
            "aiStart": [2.5, 0, round(2 + 10 * difficulty, 1)],
            "trackZ": [-10, round(finish * 0.35), round(finish * 0.7), finish + 60], "objects": objects}


def fill(node, values):
    if isinstance(node, str) and node in values:
        return values[node]
    if isinstance(node, list):
        return [fill(n, values) for n in node]
    if isinstance(node, dict):
        return {k: fill(v, values) for k, v in node.items()}
    return node


def track_points(zs):
    return [{"position": [0, 0, z], "tangent": [0, 0, z], "tangent2": [0, 0, z]} for z in zs]


ZONE_NAMES = ["grass", "desert", "snow"]
TUTORIALS = {1: "TutorialSteer", 2: "TutorialBuildCar", 3: "TutorialParamotorSaw"}


def level_extras(number, chapter):
    """The wiring every level carries besides its track: its chapter's look and, on the first levels, a tutorial."""
    zone = chapter % len(ZONE_NAMES)
    extras = [{"name": "Zone",
               "comment": f"The level's look: variant {zone} ({ZONE_NAMES[zone]}) of the zoning, applied when the level wakes.",
               "components": [{"type": "AwakeRaiser", "fields": {"onHappened": [
                   {"target": {"asset": "levels/Zoning"}, "operation": "SetZoningByIndex", "argument": zone}]}}]}]
    if number in TUTORIALS:
        extras.insert(0, {"name": "Tutorial", "template": f"templates/ui/{TUTORIALS[number]}",
                          "comment": "The level's tutorial: asks the tutorial list at start; shown on the first race of "
                                     "this level only."})
    return extras


def scene_text(scene):
    """The scene as indented JSON, with each scenery prop on one line: hundreds of props stay readable and small."""
    props = []

    def mark(node):
        if isinstance(node, dict) and "template" in node and node["template"].startswith("templates/scenery/"):
            props.append(node)
            return f"@PROP{len(props) - 1}@"
        if isinstance(node, dict):
            return {k: mark(v) for k, v in node.items()}
        if isinstance(node, list):
            return [mark(v) for v in node]
        return node

    text = json.dumps(mark(scene), indent=2) + "\n"
    for i, prop in enumerate(props):
        text = text.replace(f'"@PROP{i}@"', json.dumps(prop, separators=(",", ":")), 1)
    return text


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--seed", type=int, default=7)
    parser.add_argument("--difficulty", type=float, default=0.1, help="difficulty of the second level, 0..1")
    parser.add_argument("--content", default=str(Path(__file__).resolve().parent.parent / "content"))
    args = parser.parse_args()
    content = Path(args.content)
    template = json.loads((HERE / "LevelTemplate.scene.json").read_text())
    template.pop("comment", None)
    total = sum(CHAPTERS)
    rng = random.Random(args.seed)
    levels = []
    for number in range(1, total + 1):
        difficulty = min(1.0, args.difficulty + (1 - args.difficulty) * (number - 2) / (total - 2)) if number > 1 else 0.0
        if number == 1:
            layout = json.loads((HERE / "level1-layout.json").read_text())
            comment = "The first level, hand-authored: " + layout["comment"]
        else:
            layout = generated_layout(rng, number, difficulty)
            comment = (f"Generated (seed {args.seed}, difficulty {difficulty:.2f}): finish at z={layout['finishZ']}, "
                       f"{len(layout['objects'])} pickups and obstacles.")
        points = track_points(layout["trackZ"])
        scene = fill(template, {
            "@NAME@": f"Level{number}", "@COMMENT@": comment, "@PICKUPS@": layout["objects"],
            "@GROUND_POSITION@": [0, -0.5, layout["groundCenterZ"]],
            "@GROUND_SIZE@": [60, 1, layout["groundLength"]],
            "@FINISH_POSITION@": [0, 0, layout["finishZ"]], "@TRACK_POINTS@": points,
            "@AI_POSITION@": layout["aiStart"]})
        chapter = next(i for i in range(len(CHAPTERS)) if number <= sum(CHAPTERS[:i + 1]))
        scene["objects"] += level_extras(number, chapter)
        scene["objects"].append(scenery(args.seed, number, ZONE_NAMES[chapter % len(ZONE_NAMES)], layout["finishZ"],
                                        layout["groundCenterZ"], layout["groundLength"]))
        (content / "scenes" / f"Level{number}.scene.json").write_text(scene_text(scene))
        asset = {"format": 1, "type": "GameLevel", "name": f"Level{number}",
                 "comment": f"Difficulty {difficulty:.2f}; splinePoints are the track's control points in world space.",
                 "fields": {"sceneNameToLoad": f"Level{number}", "splinePoints": points}}
        (content / "assets/levels/campaign").mkdir(parents=True, exist_ok=True)
        (content / "assets/levels/campaign" / f"Level{number}.asset.json").write_text(json.dumps(asset, indent=2) + "\n")
        levels.append(f"levels/campaign/Level{number}")
    chapters, at = [], 0
    for length in CHAPTERS:
        chapters.append({"levels": [{"asset": a} for a in levels[at:at + length]]})
        at += length
    progression = {"format": 1, "type": "GameLevelSystem", "name": "GameLevelSystem",
                   "comment": f"{len(CHAPTERS)} chapters of {CHAPTERS} levels; after the last level play goes on at "
                              f"chapter {RESTART[0]}, level {RESTART[1]}. Written by tools/generate_levels.py.",
                   "fields": {"levels": chapters, "restartChapterIndex": RESTART[0], "restartLevelIndex": RESTART[1],
                              "onLevelPassed": {"asset": "events/onLevelPassed"},
                              "onChapterPassed": {"asset": "events/onChapterPassed"},
                              "onLevelsReset": {"asset": "events/onLevelsReset"},
                              "onChapterReset": {"asset": "events/onChapterReset"}}}
    (content / "assets/levels/GameLevelSystem.asset.json").write_text(json.dumps(progression, indent=2) + "\n")
    project_path = content / "project.json"
    project = json.loads(project_path.read_text())
    others = [s for s in project["scenes"] if not (s.startswith("Level") and s[5:].isdigit()) and s != "Game"]
    project["scenes"] = ["Game"] + [f"Level{n}" for n in range(1, total + 1)] + others
    project_path.write_text(json.dumps(project, indent=2) + "\n")
    print(f"generate_levels: {total} levels in chapters {CHAPTERS}, restart point {RESTART}, seed {args.seed}")


if __name__ == "__main__":
    main()
