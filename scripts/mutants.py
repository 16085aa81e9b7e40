#!/usr/bin/env python3
"""One-line changes to the game's code, each applied on its own: rebuild, run the test suite,
put the line back. Says which changes a test caught and which the suite let through, so a
surviving change points at a behaviour no test holds.

    scripts/mutants.py [--build DIR] [--jobs N] [--set own|review|all] [--only NAME ...]

It edits the sources of the checkout it lives in and restores them after each change, so run it
in a checkout nobody is building or editing (a spare git worktree), with its own configured build
(`cmake --preset dev` there). The suite stops at the first failing test of each change.
"""
import argparse
import pathlib
import re
import subprocess
import sys
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent

# name, set, file, the line's text as it is, the text it becomes, what a player would see
MUTANTS = [
    # Six changes an earlier review found that no test caught; each has its test now.
    ("grid-rows-flipped", "review", "src/scenes/level_content.cpp",
     "centre.y + ((static_cast<float>(rows) - 1) / 2 - static_cast<float>(c.row)) * pitch",
     "centre.y + (static_cast<float>(c.row) - (static_cast<float>(rows) - 1) / 2) * pitch",
     "the crossword is drawn upside down"),
    ("grid-top-follows-wheel", "review", "src/scenes/level_content.cpp",
     "p.gridTop = kGridTop + top.y;", "p.gridTop = kGridTop + p.wheel.y;",
     "on a tall phone the grid sits low, far from the top of the screen"),
    ("found-again-is-new", "review", "src/wordplay/char_object.cpp",
     "const bool alreadyShown = SlotFullyShown(slot);", "const bool alreadyShown = false;",
     "an answer found again flies its letters again instead of flashing"),
    ("resume-largest-level", "review", "src/playscreen/level_resume.h",
     "kMaxLevel = (1 << (31 - kSlots)) - 1;", "kMaxLevel = (1 << (31 - kSlots));",
     "a level number one past the entry's room is saved wrapped round"),
    ("tap-one-letter-sends", "review", "src/wheel/tap_speller.cpp",
     "letters_ >= 2 ? Send() : Cancel()", "letters_ >= 1 ? Send() : Cancel()",
     "one letter tapped twice sends a one-letter word and buzzes"),
    ("dictionary-stale-header", "review", "src/dictionary/data_service.cpp",
     "if (pages != 0 && BigEndian(data + 24, 4) == BigEndian(data + 92, 4))", "if (pages != 0)",
     "a copy with a stale page count is copied again at every evaluation"),

    # Ten more, in the game's own additions.
    ("resume-choose-forgets-own", "own", "src/playscreen/level_resume.cpp",
     "LevelOf(store.GetInt(category.resumeKey)) != level)", "LevelOf(store.GetInt(category.resumeKey)) == level)",
     "choosing the level you left forgets its answers; choosing another keeps a stale entry"),
    ("resume-keeps-last-only", "own", "src/playscreen/level_resume.cpp",
     "found_ |= 1 << slotIndex;", "found_ = 1 << slotIndex;",
     "a resumed level brings back only the last answer found"),
    ("resume-any-level", "own", "src/playscreen/level_resume.cpp",
     "if (LevelOf(entry) != level) return", "if (false && LevelOf(entry) != level) return",
     "answers saved for another level are put into this one"),
    ("motion-flash-stays-big", "own", "src/wordplay/word_motion.cpp",
     ".ScaleTo(1.0f, 0.12, Ease::OutBack);", ".ScaleTo(1.1f, 0.12, Ease::OutBack);",
     "a box flashed by a second find stays a little too big"),
    ("motion-letter-shown-early", "own", "src/wordplay/word_motion.cpp",
     "    SetAlpha(letter, 0);\n    const engine::Ref<engine::Text> landing(letter);",
     "    SetAlpha(letter, 1);\n    const engine::Ref<engine::Text> landing(letter);",
     "a letter shows in its box before its flying copy lands"),
    ("tap-first-letter-sends", "own", "src/wheel/tap_speller.cpp",
     "if (letter == first_.Get()) return Cancel();", "if (letter == first_.Get()) return Send();",
     "tapping the first letter again sends the word instead of giving it up"),
    ("tap-stale-after-focus", "own", "src/wheel/tap_speller.cpp",
     "if (!cc->check) Reset();  // a focus change may have ended the last word",
     "// a focus change may have ended the last word",
     "after the game loses focus mid-word, the next tap carries on the old word"),
    ("settings-tap-rebuilds", "own", "src/effects/settings.cpp",
     "return setting == Setting::HighContrast || setting == Setting::LargeText;",
     "return setting == Setting::HighContrast || setting == Setting::LargeText || setting == Setting::TapLetters;",
     "switching tap letters rebuilds the screen, as a look switch does"),
    ("settings-motion-never-reduced", "own", "src/effects/settings.cpp",
     "engine.SetReduceMotion(IsOn(engine.Store(), Setting::ReduceMotion));", "engine.SetReduceMotion(false);",
     "Reduce motion is saved but never applied"),
    ("shapes-grid-left-unanchored", "own", "src/scenes/level_content.cpp",
     "p.gridLeft = kGridLeft + top.x;", "p.gridLeft = kGridLeft;",
     "on a wide screen the grid's board reaches back to the left edge"),
]


def run(cmd, **kw):
    return subprocess.run(cmd, cwd=ROOT, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, **kw)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default="build/dev", help="a configured build folder of this checkout")
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--set", choices=["own", "review", "all"], default="own")
    ap.add_argument("--only", nargs="*", default=[], help="names of the changes to try")
    args = ap.parse_args()

    chosen = [m for m in MUTANTS if (args.set == "all" or m[1] == args.set) and (not args.only or m[0] in args.only)]
    results = []
    for name, _, file, old, new, seen in chosen:
        path = ROOT / file
        original = path.read_text()
        if original.count(old) != 1:
            results.append((name, "not applied: the line is not there once", "", seen))
            print(f"{name}: not applied (the line is not there exactly once in {file})", flush=True)
            continue
        start = time.time()
        try:
            path.write_text(original.replace(old, new))
            built = run(["cmake", "--build", args.build, "-j", str(args.jobs)])
            if built.returncode != 0:
                verdict, by = "does not build", ""
            else:
                tests = run(["ctest", "--test-dir", args.build, "-j", str(args.jobs), "--stop-on-failure", "--timeout", "900"])
                failed = re.findall(r"^\s*\d+ - (\S+) \((?:Failed|SEGFAULT|Subprocess aborted|Timeout|Exception)", tests.stdout, re.M)
                if tests.returncode == 0:
                    verdict, by = "survived", ""
                else:
                    verdict, by = "caught", failed[0] if failed else "(see ctest)"
        finally:
            path.write_text(original)
        results.append((name, verdict, by, seen))
        print(f"{name}: {verdict} {by} ({time.time() - start:.0f} s)", flush=True)

    run(["cmake", "--build", args.build, "-j", str(args.jobs)])  # the unchanged code again
    caught = sum(1 for r in results if r[1] == "caught")
    tried = sum(1 for r in results if r[1] in ("caught", "survived"))
    print()
    for name, verdict, by, seen in results:
        print(f"{verdict:9} {name:32} {by}\n          {seen}")
    print(f"\n{caught} of {tried} changes caught")
    return 0


if __name__ == "__main__":
    sys.exit(main())
