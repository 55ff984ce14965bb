"""Every geocvt command the README shows runs as written, prints what the README
says it prints, and converts as PROJ's cct does on the exported pipeline."""

import os
import pathlib
import re
import shlex
import shutil
import subprocess

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
README = (ROOT / "README.md").read_text()
# convert writes metres to 0.1 mm: its rounding and PROJ's series part by less.
TOLERANCE_M = 0.0002


def commands(block: str):
    """The shell commands of a block: continuation lines joined, comments dropped."""
    joined = re.sub(r"\\\n\s*", " ", block)
    for line in joined.splitlines():
        line = line.split(" #", 1)[0].strip()
        if line and not line.startswith("#"):
            yield line


def geocvt_commands():
    """(command, expected output or None) for every sh block line that runs geocvt."""
    found = []
    for match in re.finditer(r"```sh\n(.*?)```(\s*\nprints\s*\n\s*```\n(.*?)```)?", README, re.S):
        lines = list(commands(match.group(1)))
        for k, line in enumerate(lines):
            if re.search(r"(^|\$\()geocvt ", line):
                printed = match.group(3) if k == len(lines) - 1 else None
                found.append((line, printed))
    return found


COMMANDS = geocvt_commands()


def run(command: str, folder, environment, given: str | None = None):
    return subprocess.run(["bash", "-o", "pipefail", "-c", command], cwd=folder, env=environment,
                          input=given, capture_output=True, text=True, check=False)


def points(text: str):
    return [[float(v) for v in line.split()[-3:]] for line in text.splitlines()
            if line.strip() and not line.startswith("#")]


def test_the_readme_shows_the_commands_that_matter():
    shown = " ".join(c for c, _ in COMMANDS)
    for needed in ("par7 solve", "convert", "proj", "grid export", "grid plot"):
        assert f"geocvt {needed}" in shown, needed
    assert any(printed for _, printed in COMMANDS), "the proj example's output"
    assert "--par7-inverse" not in shown and "--par7-direction" not in shown, (
        "no example needs a direction flag")


def against_cct(words, output: str, folder, environment):
    """Why convert's output differs from cct on the exported pipeline, or None."""
    chain = [w for k, w in enumerate(words[2:], 2)
             if w not in ("-i", "-o") and words[k - 1] not in ("-i", "-o")]
    pipeline = run(shlex.join(["geocvt", "proj", *chain]), folder, environment)
    if pipeline.returncode != 0:
        return pipeline.stderr
    given = points((folder / words[words.index("-i") + 1]).read_text())
    cct = run(f"PROJ_NETWORK=OFF cct -d 6 {pipeline.stdout.strip()}", folder, environment,
              "\n".join(" ".join(map(str, p)) for p in given) + "\n")
    if cct.returncode != 0:
        return cct.stderr
    theirs = [[float(v) for v in line.split()[:3]] for line in cct.stdout.splitlines() if line]
    ours = points(output)
    if not len(ours) == len(theirs) == len(given):
        return f"{len(ours)} points against cct's {len(theirs)}"
    for k, (a, b) in enumerate(zip(ours, theirs)):
        if max(abs(u - v) for u, v in zip(a, b)) > TOLERANCE_M:
            return f"point {k}: {a} against cct's {b}"
    return None


def test_every_readme_command_runs_as_written(tmp_path):
    tool = os.environ.get("QAGEOCVT_GEOCVT")
    if not tool:
        pytest.skip("geocvt is not built (QAGEOCVT_GEOCVT unset)")
    if shutil.which("cct") is None:
        pytest.skip("cct (PROJ's proj-bin) is not installed")
    shutil.copytree(ROOT / "examples", tmp_path / "examples")
    (tmp_path / "docs").mkdir()
    environment = dict(os.environ, PATH=f"{pathlib.Path(tool).parent}:{os.environ['PATH']}")
    failures = []
    # In the README's order: later commands read what earlier ones wrote.
    for command, printed in COMMANDS:
        done = run(command, tmp_path, environment)
        if done.returncode != 0 or "warning" in done.stderr:
            failures.append(f"{command}\n  status {done.returncode}: {done.stderr}")
            continue
        if printed is not None and done.stdout != printed:
            failures.append(f"{command}\n  prints\n{done.stdout}\n  where the README shows\n{printed}")
        words = shlex.split(command)
        if words[:2] == ["geocvt", "convert"] and "-i" in words and not words[-1].endswith(".shp"):
            output = (tmp_path / words[words.index("-o") + 1]).read_text() if "-o" in words \
                else done.stdout
            if (why := against_cct(words, output, tmp_path, environment)) is not None:
                failures.append(f"{command}\n  against cct: {why}")
    assert not failures, "\n".join(failures)
