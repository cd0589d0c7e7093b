#!/usr/bin/env python3
"""tools/sweep.py on a local Dask cluster over loopback: the tables are those of plain
`zuzod --simulate` runs byte for byte, also when a worker is lost mid-sweep, and a variant with
a mistake stops the sweep before any task runs.

    ZUZOD_PROGRAM=build/release/zuzod /usr/bin/python3 tests/tools/sweep_test.py

scripts/test-sweep.sh runs it with the release program (a sanitizer build plays too slowly for
hundreds of players).
"""

import json
import os
import signal
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools"))

import sweep  # noqa: E402

PROGRAM = os.environ.get("ZUZOD_PROGRAM") or os.path.join(ROOT, "build", "release", "zuzod")
PLAYERS = 200
STAGES = 2
SKILLS = ["casual", "good"]
TABLES = ("tries.csv", "players.csv", "sessions.csv", "knives.csv", "stages.csv")


def write_json(path, value):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(value, f, indent=1)


def read(path):
    with open(path, "rb") as f:
        return f.read()


class SweepTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory(prefix="zuzod-sweep-test-")
        cls.dir = cls.work.name
        # The second variant: fewer knives in the first stages, so the two differ.
        cls.sweep_file = os.path.join(cls.dir, "sweep.json")
        write_json(cls.sweep_file, {
            "players": PLAYERS, "skills": SKILLS, "seed": 7, "stages": STAGES, "shard": 25,
            "variants": [{"name": "shipped"},
                         {"name": "fewer-knives", "changes": {"/listNormalStateConfig/0/MinKnifeNumber": 3}}],
        })
        cls.direct = {}
        for name, changes in (("shipped", {}), ("fewer-knives", {"/listNormalStateConfig/0/MinKnifeNumber": 3})):
            settings = os.path.join(cls.dir, "settings-" + name)
            text = sweep.variant_settings({"base": None}, {"changes": changes, "where": name})
            sweep.write_settings(settings, text)
            for skill in SKILLS:
                out = os.path.join(cls.dir, "direct", name, skill)
                subprocess.run([PROGRAM, "--simulate", f"--settings={settings}", f"--skill={skill}",
                                f"--players={PLAYERS}", "--seed=7", f"--stages={STAGES}", "--jobs=2", "--no-report",
                                f"--out={out}"], check=True, capture_output=True)
                cls.direct[name, skill] = out
        from distributed import Client, LocalCluster
        cls.cluster = LocalCluster(n_workers=2, threads_per_worker=1, processes=True, host="127.0.0.1",
                                   dashboard_address=None)
        cls.client = Client(cls.cluster)

    @classmethod
    def tearDownClass(cls):
        cls.client.close()
        cls.cluster.close()
        cls.work.cleanup()

    def run_sweep(self, out, on_done=None):
        prepared, texts = sweep.prepare(self.sweep_file, PROGRAM)
        shards = sweep.shards_of(prepared, PROGRAM, texts)
        results = sweep.run_shards(self.client, shards, on_done, progress=False)
        sweep.write_results(PROGRAM, prepared, texts, shards, results, out)

    def assert_same_as_direct(self, out):
        for (name, skill), direct in self.direct.items():
            for table in TABLES:
                with self.subTest(variant=name, skill=skill, table=table):
                    self.assertEqual(read(os.path.join(out, name, skill, table)), read(os.path.join(direct, table)))
        self.assertNotEqual(read(os.path.join(out, "shipped", "all", "tries.csv")),
                            read(os.path.join(out, "fewer-knives", "all", "tries.csv")))

    def test_the_tables_are_those_of_one_run_per_variant_and_skill(self):
        out = os.path.join(self.dir, "sweep-plain")
        self.run_sweep(out)
        self.assert_same_as_direct(out)
        # Every skill of a variant in one folder, each player once.
        players = read(os.path.join(out, "shipped", "all", "players.csv")).decode().splitlines()[1:]
        self.assertEqual(len(players), PLAYERS * len(SKILLS))

    def test_a_worker_lost_mid_sweep_gives_the_same_tables(self):
        killed = []

        def kill_one_worker(done):
            if done == 2 and not killed:
                pids = self.client.run(os.getpid)
                pid = sorted(pids.values())[0]
                os.kill(pid, signal.SIGKILL)
                killed.append(pid)

        out = os.path.join(self.dir, "sweep-killed")
        self.run_sweep(out, kill_one_worker)
        self.assertEqual(len(killed), 1)
        self.assert_same_as_direct(out)

    def test_a_variant_with_a_mistake_stops_the_sweep_before_any_task(self):
        cases = [
            ("a rule of the settings", {"/listNormalStateConfig/3/maxCoinNumber": 40},
             ["variants[1]", "listNormalStateConfig[3].maxCoinNumber", "must be between"]),
            ("a field the settings do not have", {"/listNormalStateConfig/0/speed": 3},
             ["variants[1].changes", "/listNormalStateConfig/0/speed", "no field 'speed'"]),
            ("an element past the list's end", {"/listNormalStateConfig/99/MaxKnifeNumber": 3},
             ["variants[1].changes", "no element 99"]),
        ]
        for what, changes, words in cases:
            with self.subTest(what):
                path = os.path.join(self.dir, "bad.json")
                write_json(path, {"players": 10, "variants": [{"name": "a"}, {"name": "b", "changes": changes}]})
                with self.assertRaises(sweep.SweepError) as caught:
                    sweep.prepare(path, PROGRAM)
                message = str(caught.exception)
                self.assertIn(path, message)
                for word in words:
                    self.assertIn(word, message)

    def test_the_sweep_file_is_checked_field_by_field(self):
        cases = [
            ({"variants": []}, "variants: must be a list of at least one variant"),
            ({"variants": [{"name": "a"}, {"name": "a"}]}, "variants[1].name: 'a' names another variant too"),
            ({"variants": [{"name": "a", "colour": 1}]}, "variants[0].colour: not a field of a variant"),
            ({"variants": [{"name": "../up"}]}, "variants[0].name: must be letters"),
            ({"variants": [{"name": "a"}], "players": 0}, "players: must be a whole number from 1"),
            ({"variants": [{"name": "a"}], "skils": ["casual"]}, "skils: not a field of a sweep"),
        ]
        for document, expected in cases:
            with self.subTest(expected):
                path = os.path.join(self.dir, "fields.json")
                write_json(path, document)
                with self.assertRaises(sweep.SweepError) as caught:
                    sweep.read_sweep(path)
                self.assertIn(expected, str(caught.exception))


if __name__ == "__main__":
    unittest.main()
