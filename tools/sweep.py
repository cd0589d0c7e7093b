#!/usr/bin/python3
"""Balance sweeps on a Dask cluster: many settings variants, skills and players at once.

    python3 tools/sweep.py SWEEP.json [--scheduler tcp://HOST:8786] [--workers N]
                                      [--zuzod PATH] [--out DIR] [--shard N]

A sweep file names the variants (each a settings file, or changes to the shipped
knifegame.json), the skills, the players a skill and the first player's seed. The players of
one variant and skill are cut into shards; each shard is one Dask task that runs
`zuzod --simulate` for that range of players on whichever worker takes it and returns its
tables. The client merges the shards of each variant (with the game's own `--merge`, so the
tables are those one `zuzod --simulate` would write) and then writes the side-by-side report
over all variants (the game's `--compare` report).

Without --scheduler the sweep starts a LocalCluster on this machine, one worker process a core.
With --scheduler it uses a running cluster (`dask scheduler` on one machine, `dask worker
tcp://HOST:8786` on each); the workers need the game, installed by its .deb (found as `zuzod`
on PATH, /usr/games/zuzod or /usr/bin/zuzod) or named with --zuzod.

A shard is deterministic: each player's seed follows from the sweep's seed, the skill and the
player's number only (the game's own rule), so the tables are byte for byte the same on one
machine, on a local cluster and on any number of workers, and every variant plays the same
players. Dask runs again elsewhere the shards of a worker that is lost.

Needs Debian's python3-distributed and python3-matplotlib (scripts/sweep-tools.sh installs
them), so it runs with Debian's own Python, /usr/bin/python3.
"""

import argparse
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)


class SweepError(Exception):
    """A mistake in the sweep file or a variant: the message names the file, the field and the rule."""


# --- the sweep file ----------------------------------------------------------------------------

SWEEP_FIELDS = {"variants", "skills", "players", "seed", "stages", "shard", "base"}
VARIANT_FIELDS = {"name", "settings", "changes"}


def load_json(path, what):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f, object_pairs_hook=refuse_repeats(path))
    except OSError as e:
        raise SweepError(f"{path}: cannot read {what}: {e.strerror}") from None
    except json.JSONDecodeError as e:
        raise SweepError(f"{path}:{e.lineno}:{e.colno}: not JSON: {e.msg}") from None


def refuse_repeats(path):
    def hook(pairs):
        seen = {}
        for key, value in pairs:
            if key in seen:
                raise SweepError(f"{path}: {key}: the key is given twice")
            seen[key] = value
        return seen
    return hook


def whole(value, path, field, low, high):
    if isinstance(value, bool) or not isinstance(value, int) or not low <= value <= high:
        raise SweepError(f"{path}: {field}: must be a whole number from {low} to {high}")
    return value


def read_sweep(path):
    """The sweep file as a plain dict with every default filled in, or a SweepError."""
    sweep = load_json(path, "the sweep file")
    if not isinstance(sweep, dict):
        raise SweepError(f"{path}: must be a JSON object")
    for key in sweep:
        if key not in SWEEP_FIELDS:
            raise SweepError(f"{path}: {key}: not a field of a sweep (fields: {', '.join(sorted(SWEEP_FIELDS))})")
    folder = os.path.dirname(os.path.abspath(path))
    out = {
        "players": whole(sweep.get("players", 100), path, "players", 1, 10_000_000),
        "seed": whole(sweep.get("seed", 1), path, "seed", 0, 2**63 - 1),
        "stages": whole(sweep["stages"], path, "stages", 1, 100_000) if "stages" in sweep else None,
        "shard": whole(sweep.get("shard", 50), path, "shard", 1, 10_000_000),
        "base": os.path.join(folder, sweep["base"]) if "base" in sweep else None,
    }
    skills = sweep.get("skills", ["casual", "good", "expert"])
    if not isinstance(skills, list) or not skills or not all(isinstance(s, str) and s for s in skills):
        raise SweepError(f"{path}: skills: must be a list of skill names from bot.json")
    if len(set(skills)) != len(skills):
        raise SweepError(f"{path}: skills: a skill is named twice")
    out["skills"] = skills
    variants = sweep.get("variants")
    if not isinstance(variants, list) or not variants:
        raise SweepError(f"{path}: variants: must be a list of at least one variant")
    names = set()
    out["variants"] = []
    for i, v in enumerate(variants):
        where = f"variants[{i}]"
        if not isinstance(v, dict):
            raise SweepError(f"{path}: {where}: must be an object with a name")
        for key in v:
            if key not in VARIANT_FIELDS:
                raise SweepError(f"{path}: {where}.{key}: not a field of a variant "
                                 f"(fields: {', '.join(sorted(VARIANT_FIELDS))})")
        name = v.get("name")
        if not isinstance(name, str) or not name or not all(c.isalnum() or c in "-_." for c in name) or name[0] == ".":
            raise SweepError(f"{path}: {where}.name: must be letters, digits, '-', '_' or '.', not starting with '.'")
        if name in names:
            raise SweepError(f"{path}: {where}.name: '{name}' names another variant too")
        names.add(name)
        if "settings" in v and "changes" in v:
            raise SweepError(f"{path}: {where}: give settings or changes, not both")
        variant = {"name": name, "where": f"{path}: {where}"}
        if "settings" in v:
            if not isinstance(v["settings"], str) or not v["settings"]:
                raise SweepError(f"{path}: {where}.settings: must be the path of a settings file")
            variant["settings"] = os.path.join(folder, v["settings"])
        changes = v.get("changes", {})
        if not isinstance(changes, dict):
            raise SweepError(f"{path}: {where}.changes: must be an object of JSON pointers and values")
        variant["changes"] = changes
        out["variants"].append(variant)
    return out


# --- the variants' settings ----------------------------------------------------------------------

def apply_pointer(document, pointer, value, where):
    """Sets the value at a JSON pointer (RFC 6901) that names a field the document already has."""
    if not pointer.startswith("/"):
        raise SweepError(f"{where}: '{pointer}': a change's key must be a JSON pointer such as "
                         "/listNormalStateConfig/3/MaxTargetRotatingSpeed")
    parts = [p.replace("~1", "/").replace("~0", "~") for p in pointer[1:].split("/")]
    node = document
    for depth, part in enumerate(parts):
        last = depth == len(parts) - 1
        if isinstance(node, list):
            if not part.isdigit() or int(part) >= len(node):
                raise SweepError(f"{where}: '{pointer}': no element {part} (the list has {len(node)})")
            key = int(part)
        elif isinstance(node, dict):
            if part not in node:
                raise SweepError(f"{where}: '{pointer}': the settings have no field '{part}' there")
            key = part
        else:
            raise SweepError(f"{where}: '{pointer}': '{parts[depth - 1]}' holds a value, not fields")
        if last:
            node[key] = value
        else:
            node = node[key]


def shipped_settings():
    return os.path.join(ROOT, "assets", "settings", "knifegame.json")


def variant_settings(sweep, variant):
    """The text of the variant's knifegame.json."""
    source = variant.get("settings") or sweep["base"] or shipped_settings()
    document = load_json(source, "a settings file")
    for pointer, value in variant["changes"].items():
        apply_pointer(document, pointer, value, f"{variant['where']}.changes")
    return json.dumps(document, indent=1) + "\n"


def write_settings(folder, text):
    """A settings folder for --settings. It holds knifegame.json alone, so the game takes the
    shipped bot.json: a variant changes the stages, never the simulated players."""
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "knifegame.json"), "w", encoding="utf-8") as f:
        f.write(text)


# --- running the game --------------------------------------------------------------------------

def find_zuzod(given):
    if given:
        return os.path.abspath(given)
    for candidate in (os.path.join(ROOT, "build", "release", "zuzod"), shutil.which("zuzod"), "/usr/games/zuzod",
                      "/usr/bin/zuzod"):
        if candidate and os.access(candidate, os.X_OK):
            return candidate
    raise SweepError("sweep: no zuzod found (build/release/zuzod, PATH, /usr/games); name one with --zuzod")


def simulate_args(zuzod, settings_dir, skill, first, players, seed, stages, out):
    args = [zuzod, "--simulate", f"--settings={settings_dir}", f"--skill={skill}", f"--first-player={first}",
            f"--players={players}", f"--seed={seed}", "--jobs=1", "--no-report", f"--out={out}"]
    if stages is not None:
        args.append(f"--stages={stages}")
    return args


def run_shard(shard):
    """One task: a range of players of one variant and skill, played by `zuzod --simulate` on the
    worker that runs it. Returns the tables' texts; raises with the variant, skill, range and the
    program's last lines when the game fails. Runs on the worker, so it reads nothing of the client's
    disk but what the task carries."""
    zuzod = shard["zuzod"] or find_zuzod(None)
    with tempfile.TemporaryDirectory(prefix="zuzod-shard-") as work:
        settings = os.path.join(work, "settings")
        write_settings(settings, shard["settings"])
        out = os.path.join(work, "out")
        args = simulate_args(zuzod, settings, shard["skill"], shard["first"], shard["players"], shard["seed"],
                             shard["stages"], out)
        done = subprocess.run(args, capture_output=True, text=True, env=dict(os.environ, ZUZOD_REMINDERS="memory"))
        if done.returncode != 0:
            lines = (done.stdout + done.stderr).strip().splitlines()[-8:]
            raise RuntimeError(f"shard {shard['variant']} / {shard['skill']} / players {shard['first']}-"
                               f"{shard['first'] + shard['players'] - 1} failed with status {done.returncode}:\n"
                               + "\n".join("  " + line for line in lines))
        tables = {}
        for name in sorted(os.listdir(out)):
            if name.endswith(".csv") or name == "run.json":
                with open(os.path.join(out, name), encoding="utf-8") as f:
                    tables[name] = f.read()
        return tables


def check_variant(zuzod, settings_dir, skill, variant):
    """Loads the variant's settings with the game itself (one player, one stage) so that a
    mistake stops the sweep with the game's own message, before any task runs."""
    with tempfile.TemporaryDirectory(prefix="zuzod-check-") as out:
        done = subprocess.run(simulate_args(zuzod, settings_dir, skill, 0, 1, 1, 1, out), capture_output=True,
                              text=True, env=dict(os.environ, ZUZOD_REMINDERS="memory"))
    if done.returncode != 0:
        message = (done.stderr.strip().splitlines() or [f"status {done.returncode}"])[-1]
        if message.startswith("zuzod: "):
            message = message[len("zuzod: "):]
        raise SweepError(f"{variant['where']} ({variant['name']}): {message}")


def shards_of(sweep, zuzod_on_workers, texts):
    shards = []
    for variant in sweep["variants"]:
        for skill in sweep["skills"]:
            for first in range(0, sweep["players"], sweep["shard"]):
                shards.append({
                    "variant": variant["name"], "skill": skill, "first": first,
                    "players": min(sweep["shard"], sweep["players"] - first), "seed": sweep["seed"],
                    "stages": sweep["stages"], "settings": texts[variant["name"]], "zuzod": zuzod_on_workers,
                })
    return shards


# --- progress ----------------------------------------------------------------------------------

def draw_progress(done, total, started, stream=sys.stderr):
    elapsed = time.monotonic() - started
    width = 30
    filled = width * done // total if total else width
    left = elapsed / done * (total - done) if done else math.nan
    eta = "--:--" if math.isnan(left) else f"{int(left) // 60:02d}:{int(left) % 60:02d}"
    line = f"[{'#' * filled}{'.' * (width - filled)}] {done}/{total} shards  {elapsed:.0f} s, {eta} left"
    if stream.isatty():
        stream.write("\r" + line)
        if done == total:
            stream.write("\n")
    elif done == total or done % max(1, total // 10) == 0:
        stream.write(line + "\n")
    stream.flush()


# --- the sweep ---------------------------------------------------------------------------------

def start_client(scheduler, workers):
    try:
        from distributed import Client, LocalCluster
    except ImportError:
        raise SweepError("sweep: Dask's distributed scheduler is missing: run ./scripts/sweep-tools.sh "
                         "(it installs python3-distributed)") from None
    if scheduler:
        return Client(scheduler), None
    cluster = LocalCluster(n_workers=workers or os.cpu_count() or 1, threads_per_worker=1, processes=True,
                           host="127.0.0.1", dashboard_address=None)
    return Client(cluster), cluster


def run_shards(client, shards, on_done=None, progress=True):
    """Every shard as a task; returns their tables in the shards' order. Stops at the first shard
    that fails and cancels the rest. `on_done(count)` is called after each shard that finishes
    (the tests use it to lose a worker mid-sweep)."""
    from distributed import as_completed
    futures = client.map(run_shard, shards, pure=False)
    index = {f.key: i for i, f in enumerate(futures)}
    results = [None] * len(shards)
    started = time.monotonic()
    done = 0
    if progress:
        draw_progress(0, len(shards), started)
    for future in as_completed(futures):
        if future.status == "error":
            client.cancel(futures)
            raise SweepError(f"sweep: {future.exception()}")
        results[index[future.key]] = future.result()
        done += 1
        if progress:
            draw_progress(done, len(shards), started)
        if on_done:
            on_done(done)
    return results


def merge(zuzod, folders, out):
    """The game's own merge of tables, so the result is what one run would have written."""
    args = [zuzod, "--simulate", "--no-report", f"--out={out}"] + [f"--merge={f}" for f in folders]
    done = subprocess.run(args, capture_output=True, text=True)
    if done.returncode != 0:
        raise SweepError(f"sweep: merging into {out} failed: {done.stderr.strip()}")


def write_tables(results, shards, out):
    """Each shard's tables in a folder of its own under `out`; returns {variant: {skill: [folders]}}
    in the players' order."""
    parts = {}
    for shard, tables in zip(shards, results):
        folder = os.path.join(out, shard["variant"], shard["skill"], f"{shard['first']:09d}")
        os.makedirs(folder, exist_ok=True)
        for name, text in tables.items():
            with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
                f.write(text)
        parts.setdefault(shard["variant"], {}).setdefault(shard["skill"], []).append(folder)
    return parts


def prepare(path, zuzod):
    """The sweep file read and every variant's settings made and checked by the game, before
    any task runs: (sweep, {variant name: settings text})."""
    sweep = read_sweep(path)
    texts = {}
    with tempfile.TemporaryDirectory(prefix="zuzod-variants-") as scratch:
        for variant in sweep["variants"]:
            texts[variant["name"]] = variant_settings(sweep, variant)
            folder = os.path.join(scratch, variant["name"])
            write_settings(folder, texts[variant["name"]])
            check_variant(zuzod, folder, sweep["skills"][0], variant)
    return sweep, texts


def write_results(zuzod, sweep, texts, shards, results, out):
    """Each variant's tables under `out`: VARIANT/SKILL/ as one `zuzod --simulate` of that skill
    would write them, VARIANT/all/ with every skill, and the variant's knifegame.json. Returns
    [(variant, its all/ folder)]."""
    scratch = os.path.join(out, ".shards")
    if os.path.isdir(scratch):
        shutil.rmtree(scratch)
    parts = write_tables(results, shards, scratch)
    folders = []
    for variant in sweep["variants"]:
        name = variant["name"]
        for skill in sweep["skills"]:
            merge(zuzod, parts[name][skill], os.path.join(out, name, skill))
        merge(zuzod, [os.path.join(out, name, skill) for skill in sweep["skills"]], os.path.join(out, name, "all"))
        settings = os.path.join(out, name, "knifegame.json")
        with open(settings, "w", encoding="utf-8") as f:
            f.write(texts[name])
        for folder in [os.path.join(out, name, skill) for skill in sweep["skills"]] + [os.path.join(out, name, "all")]:
            describe_run(folder, name, settings)
        folders.append((name, os.path.join(out, name, "all")))
    shutil.rmtree(scratch)
    return folders


def describe_run(folder, name, settings):
    """A merged run.json names the settings and prices of the shard that came first, in a
    worker's scratch folder; the report reads them, so they name the client's files instead."""
    path = os.path.join(folder, "run.json")
    with open(path, encoding="utf-8") as f:
        run = json.load(f)
    run["name"] = name
    run["settings"] = os.path.abspath(settings)
    run["knives"] = os.path.join(ROOT, "assets", "settings", "knives.json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(run, f, indent=1)
        f.write("\n")


def sweep_main(argv=None):
    parser = argparse.ArgumentParser(description="Run a balance sweep as Dask tasks and write the compare report.")
    parser.add_argument("sweep", help="the sweep file (see examples/sweep.json)")
    parser.add_argument("--scheduler", help="a running Dask scheduler, e.g. tcp://HOST:8786 (default: a local cluster)")
    parser.add_argument("--workers", type=int, default=0, help="local cluster: worker processes (default: one a core)")
    parser.add_argument("--zuzod", help="the game on this machine (default: build/release/zuzod, then PATH)")
    parser.add_argument("--worker-zuzod", help="the game on the workers (default: --zuzod with a local cluster, "
                        "else zuzod as installed there)")
    parser.add_argument("--out", default="sweep", help="where the tables and the report go (default: sweep)")
    args = parser.parse_args(argv)
    try:
        zuzod = find_zuzod(args.zuzod)
        sweep, texts = prepare(args.sweep, zuzod)
        shards = shards_of(sweep, args.worker_zuzod or (None if args.scheduler else zuzod), texts)
        print(f"sweep: {len(sweep['variants'])} variants x {len(sweep['skills'])} skills x {sweep['players']} players "
              f"in {len(shards)} shards", flush=True)
        client, cluster = start_client(args.scheduler, args.workers)
        try:
            print(f"sweep: on {len(client.scheduler_info()['workers'])} workers ({args.scheduler or 'local cluster'})",
                  flush=True)
            results = run_shards(client, shards)
        finally:
            client.close()
            if cluster is not None:
                cluster.close()
        folders = write_results(zuzod, sweep, texts, shards, results, args.out)
        report = compare_report(folders, args.out)
        print(f"sweep: tables in {args.out}/VARIANT/SKILL/, the compare report in {report}")
        return 0
    except SweepError as e:
        print(str(e), file=sys.stderr)
        return 2


def compare_report(variant_folders, out):
    """The report over every variant side by side (tools/balance_report.py --compare): the key
    figures per variant and their difference from the first."""
    folder = os.path.join(out, "compare")
    python = "/usr/bin/python3" if os.access("/usr/bin/python3", os.X_OK) else sys.executable
    done = subprocess.run([python, os.path.join(HERE, "balance_report.py"), "--compare", folder]
                          + [f for _, f in variant_folders], capture_output=True, text=True)
    if done.returncode != 0:
        raise SweepError(f"sweep: the compare report failed (./scripts/chart-tools.sh installs what it needs): "
                         f"{done.stderr.strip()}")
    return os.path.join(folder, "compare.html")


if __name__ == "__main__":
    sys.exit(sweep_main())
