#!/usr/bin/env python3
"""Charts and a self-contained report.html for a folder written by `zuzod --simulate`.

    python3 tools/balance_report.py DIR [--knives FILE]

Reads DIR/stages.csv, DIR/players.csv and DIR/tries.csv; writes DIR/win_rate.png,
DIR/survival.png, DIR/coins.png, DIR/difficulty.png and DIR/report.html (the pictures inside it,
so the one file can be mailed). Knife prices come from the knife collection's file (the shipped
assets/settings/knives.json unless --knives says otherwise). Needs python3-matplotlib
(scripts/balance.sh installs it).
"""

import argparse
import base64
import csv
import html
import json
import os
import sys
from collections import defaultdict

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

COLOURS = {"casual": "#2f9e44", "good": "#1971c2", "expert": "#c2255c"}


def read_csv(path):
    with open(path, newline="", encoding="utf-8") as f:
        return list(csv.DictReader(f))


def colour(skill):
    return COLOURS.get(skill, None)


def stage_ticks(ax, rows):
    bosses = sorted({int(r["stage"]) for r in rows if r["boss"] == "1"})
    for b in bosses:
        ax.axvline(b, color="#aaaaaa", linewidth=0.8, linestyle=":", zorder=0)
    ax.set_xlabel("stage (dotted: a boss)")


def by_skill(rows):
    out = defaultdict(list)
    for r in rows:
        out[r["skill"]].append(r)
    for skill in out:
        out[skill].sort(key=lambda r: int(r["stage"]))
    return out


def chart_win_rate(stages, path):
    fig, ax = plt.subplots(figsize=(8, 4.2), dpi=100)
    for skill, rows in by_skill(stages).items():
        x = [int(r["stage"]) for r in rows]
        ax.plot(x, [float(r["win_rate"]) * 100 for r in rows], marker="o", markersize=3, color=colour(skill),
                label=f"{skill}: wins per try")
        ax.plot(x, [float(r["first_try_win_rate"]) * 100 for r in rows], linestyle="--", linewidth=1,
                color=colour(skill), alpha=0.7, label=f"{skill}: first try")
    stage_ticks(ax, stages)
    ax.set_ylabel("win rate (%)")
    ax.set_ylim(0, 102)
    ax.set_title("Win rate per stage")
    ax.legend(fontsize=7, ncol=3, loc="lower left")
    ax.grid(alpha=0.3)
    fig.tight_layout()
    fig.savefig(path)
    plt.close(fig)


def chart_survival(stages, path):
    fig, ax = plt.subplots(figsize=(8, 4.2), dpi=100)
    for skill, rows in by_skill(stages).items():
        ax.step([int(r["stage"]) for r in rows], [float(r["survival"]) * 100 for r in rows], where="post",
                color=colour(skill), label=skill)
    stage_ticks(ax, stages)
    ax.set_ylabel("players still playing (%)")
    ax.set_ylim(0, 102)
    ax.set_title("Survival: the share of players who reach each stage")
    ax.legend(fontsize=8)
    ax.grid(alpha=0.3)
    fig.tight_layout()
    fig.savefig(path)
    plt.close(fig)


def percentile(values, p):
    values = sorted(values)
    if not values:
        return 0
    k = (len(values) - 1) * p
    lo = int(k)
    hi = min(lo + 1, len(values) - 1)
    return values[lo] + (values[hi] - values[lo]) * (k - lo)


def chart_coins(tries, prices, path):
    fig, ax = plt.subplots(figsize=(8, 4.2), dpi=100)
    top = 0
    per_skill = defaultdict(lambda: defaultdict(list))
    players = defaultdict(list)
    for t in tries:
        players[(t["skill"], t["player"])].append((float(t["play_minutes"]), int(t["coins_after"])))
    horizon = max((float(t["play_minutes"]) for t in tries), default=1.0)
    step = max(1.0, round(horizon / 40))
    for (skill, _), points in players.items():
        points.sort()
        i = 0
        coins = 0
        minute = 0.0
        while minute <= horizon:
            while i < len(points) and points[i][0] <= minute:
                coins = points[i][1]
                i += 1
            if i >= len(points) and minute > points[-1][0]:
                break  # the player stopped here
            per_skill[skill][minute].append(coins)
            minute += step
    for skill, series in per_skill.items():
        xs = sorted(m for m in series if len(series[m]) >= 3)
        if not xs:
            continue
        med = [percentile(series[m], 0.5) for m in xs]
        ax.plot(xs, med, color=colour(skill), label=f"{skill} (median)")
        ax.fill_between(xs, [percentile(series[m], 0.25) for m in xs], [percentile(series[m], 0.75) for m in xs],
                        color=colour(skill), alpha=0.15)
        top = max(top, max(med))
    right = ax.get_xlim()[1]
    for name, price in prices:
        if 0 < price <= max(top * 1.6, 120):
            ax.axhline(price, color="#888888", linewidth=0.7, linestyle="--")
            ax.text(right, price, f" {name} {price}", fontsize=7, va="center", ha="left", color="#555555")
    ax.set_xlabel("minutes in the game (menus and play; breaks between sessions not counted)")
    ax.set_ylabel("coins")
    ax.set_title("Coins over playing time against the knife prices (band: middle half of players)")
    if ax.get_legend_handles_labels()[0]:
        ax.legend(fontsize=8, loc="upper left")
    ax.grid(alpha=0.3)
    fig.tight_layout()
    fig.savefig(path)
    plt.close(fig)


def chart_difficulty(stages, path):
    fig, ax = plt.subplots(figsize=(8, 4.2), dpi=100)
    for skill, rows in by_skill(stages).items():
        x = [int(r["stage"]) for r in rows]
        y = [float(r["tries_per_win"]) for r in rows]
        ax.plot(x, y, marker="o", markersize=3, color=colour(skill), label=skill)
        jumps = [(xi, yi) for xi, yi, r in zip(x, y, rows) if r["jump"] == "1"]
        if jumps:
            ax.scatter([j[0] for j in jumps], [j[1] for j in jumps], s=80, facecolors="none", edgecolors="#e03131",
                       linewidths=1.5, zorder=5)
    stage_ticks(ax, stages)
    ax.set_yscale("log", base=2)
    ax.set_ylabel("tries per win (log scale)")
    ax.set_title("How hard each stage is; red rings: more than twice as hard as the stage before")
    ax.legend(fontsize=8)
    ax.grid(alpha=0.3, which="both")
    fig.tight_layout()
    fig.savefig(path)
    plt.close(fig)


def knife_prices(settings):
    try:
        with open(settings, encoding="utf-8") as f:
            data = json.load(f)
        return [(k.get("characterName", "?"), int(k.get("characterPrice", 0))) for k in data.get("characters", [])]
    except (OSError, ValueError) as e:
        print(f"balance_report: {settings}: {e}; no knife prices drawn", file=sys.stderr)
        return []


def summary(stages, players):
    lines = []
    for skill, rows in by_skill(stages).items():
        n = sum(1 for p in players if p["skill"] == skill)
        first = rows[0] if rows else None
        bosses = [r for r in rows if r["boss"] == "1"]
        boss = bosses[0] if bosses else None
        jumps = [r["stage"] for r in rows if r["jump"] == "1"]
        cleared = sorted(int(p["stages_cleared"]) for p in players if p["skill"] == skill)
        lines.append({
            "skill": skill,
            "players": n,
            "stage 1 first try": f"{float(first['first_try_win_rate']) * 100:.1f} %" if first else "-",
            "reach the first boss": f"{float(boss['survival']) * 100:.1f} %" if boss else "-",
            "median stages cleared": f"{percentile(cleared, 0.5):.0f}" if cleared else "-",
            "difficulty jumps at": ", ".join(jumps) if jumps else "none",
        })
    return lines


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder")
    parser.add_argument("--knives", default=os.path.join(here, "..", "assets", "settings", "knives.json"))
    args = parser.parse_args()
    folder = args.folder
    try:
        stages = read_csv(os.path.join(folder, "stages.csv"))
        players = read_csv(os.path.join(folder, "players.csv"))
        tries = read_csv(os.path.join(folder, "tries.csv"))
    except OSError as e:
        print(f"balance_report: {e}", file=sys.stderr)
        return 2
    charts = [
        ("win_rate.png", "Win rate per stage", lambda p: chart_win_rate(stages, p)),
        ("survival.png", "Survival", lambda p: chart_survival(stages, p)),
        ("difficulty.png", "Difficulty and its jumps", lambda p: chart_difficulty(stages, p)),
        ("coins.png", "Coins against knife prices", lambda p: chart_coins(tries, knife_prices(args.knives), p)),
    ]
    parts = ["<!doctype html><html><head><meta charset='utf-8'><title>Zuzod balance report</title>",
             "<style>body{font-family:sans-serif;max-width:900px;margin:2em auto;color:#222}"
             "table{border-collapse:collapse}td,th{border:1px solid #ccc;padding:4px 8px;font-size:14px}"
             "img{max-width:100%}</style></head><body>",
             "<h1>Zuzod balance report</h1>",
             f"<p>{len(players)} simulated players, {len(tries)} tries. Each player starts from a fresh saved game "
             "and plays until it clears the stages asked for or gives up at a stage it lost too often.</p>"]
    rows = summary(stages, players)
    if rows:
        keys = list(rows[0].keys())
        parts.append("<table><tr>" + "".join(f"<th>{html.escape(k)}</th>" for k in keys) + "</tr>")
        for r in rows:
            parts.append("<tr>" + "".join(f"<td>{html.escape(str(r[k]))}</td>" for k in keys) + "</tr>")
        parts.append("</table>")
    for name, title, draw in charts:
        path = os.path.join(folder, name)
        draw(path)
        with open(path, "rb") as f:
            data = base64.b64encode(f.read()).decode("ascii")
        parts.append(f"<h2>{html.escape(title)}</h2><img alt='{html.escape(title)}' src='data:image/png;base64,{data}'>")
    parts.append("<p>The tables: stages.csv, players.csv, tries.csv in the same folder.</p></body></html>")
    with open(os.path.join(folder, "report.html"), "w", encoding="utf-8") as f:
        f.write("\n".join(parts))
    return 0


if __name__ == "__main__":
    sys.exit(main())
