#!/usr/bin/env python3
"""The balance report's figures and charts, each fault the review found with a small fixture."""

import csv
import math
import os
import sys
import tempfile
import unittest

try:
    import matplotlib  # noqa: F401
except ImportError:
    print("python3-matplotlib is missing; skipped")
    sys.exit(77)

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
import balance_report as br  # noqa: E402


def t(skill, player, seed, minute, coins, stage=1, won="1", boss="0", attempt=1, state=None):
    return {"skill": skill, "player": str(player), "seed": str(seed), "play_minutes": str(minute),
            "coins_after": str(coins), "stage": str(stage), "state_number": str(state or stage), "boss": boss,
            "won": won, "attempt": str(attempt)}


class Charts(unittest.TestCase):
    def test_players_are_told_apart_across_merged_shards(self):
        # Tables merged from runs that each numbered their players from 0: two players share a
        # number but not a seed, and each keeps its own curve.
        tries = [t("casual", 0, 11, 0.5, 10), t("casual", 0, 12, 0.5, 30), t("good", 0, 11, 0.5, 50),
                 t("casual", 0, 11, 1.5, 10), t("casual", 0, 12, 1.5, 30), t("good", 0, 11, 1.5, 50)]
        series = br.coin_series(tries)
        self.assertEqual(sorted(series["casual"][1.0]), [10, 30])
        self.assertEqual(series["good"][1.0], [50])

    def test_the_coins_chart_counts_who_is_still_playing(self):
        # One player stops after two minutes, the other plays ten: later minutes hold only the one.
        tries = [t("casual", 0, 1, 1, 100), t("casual", 0, 1, 2, 120),
                 t("casual", 1, 2, 1, 10), t("casual", 1, 2, 10, 900)]
        series = br.coin_series(tries)
        self.assertEqual(len(series["casual"][1.0]), 2)
        self.assertEqual(len(series["casual"][5.0]), 1)
        self.assertEqual(series["casual"][5.0], [10])
        self.assertEqual(series["casual"][10.0], [900])

    def test_every_price_fits_on_the_coins_chart(self):
        prices = [("Dagger", 100), ("Talon", 1100), ("Royal Gold", 5000)]
        with tempfile.TemporaryDirectory() as d:
            top = br.chart_coins([t("casual", 0, 1, 1, 50), t("casual", 0, 1, 3, 80)], prices,
                                 os.path.join(d, "coins.png"))
        self.assertGreater(top, 5000)

    def test_a_stage_nobody_won_is_the_hardest_not_the_easiest(self):
        rows = [{"stage": "1", "tries_per_win": "1.500"}, {"stage": "2", "tries_per_win": "inf"}]
        self.assertEqual(br.difficulty_points(rows), [(1, 1.5), (2, None)])


class Figures(unittest.TestCase):
    def test_key_figures_of_a_small_run(self):
        # Two casual players: one beats the first boss at its second try and plays a second
        # session on day 2; the other loses at stage 1 and gives up.
        tries = [t("casual", 0, 1, 1, 10, 1), t("casual", 0, 1, 2, 20, 2, won="0", boss="1", state=1),
                 t("casual", 0, 1, 3, 30, 2, boss="1", attempt=2, state=1), t("casual", 1, 2, 1, 0, 1, won="0")]
        sessions = [{"skill": "casual", "player": "0", "session": "1", "start_hours": "0", "minutes": "12",
                     "revives": "1", "coins_earned": "200", "end": "left"},
                    {"skill": "casual", "player": "0", "session": "2", "start_hours": "30", "minutes": "15",
                     "revives": "0", "coins_earned": "300", "end": "a week"},
                    {"skill": "casual", "player": "1", "session": "1", "start_hours": "0", "minutes": "4",
                     "revives": "0", "coins_earned": "0", "end": "gave up"}]
        players = [{"skill": "casual", "player": "0", "sessions": "2"}, {"skill": "casual", "player": "1",
                                                                         "sessions": "1"}]
        stages = []
        data = {"tries": tries, "sessions": sessions, "players": players, "stages": stages,
                "prices": [("Chef", 0), ("Dagger", 100), ("Cleaver", 150)], "knives": []}
        f = br.key_figures(data)["casual"]
        self.assertEqual(f["first boss within three tries"], 0.5)
        self.assertEqual(f["pass boss 1 (after stage 1)"], 0.5)
        self.assertEqual(f["median first session (minutes)"], 8)
        self.assertEqual(f["return for a second session"], 0.5)
        self.assertEqual(f["return on day 2"], 0.5)
        self.assertEqual(f["return on day 7"], 0)
        self.assertEqual(f["coins earned in a full session (median)"], 200)
        self.assertEqual(f["daily: sessions to all"], 2)
        self.assertTrue(math.isnan(f["weakest boss win rate per try"]))


if __name__ == "__main__":
    unittest.main()
