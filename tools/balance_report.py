#!/usr/bin/env python3
"""The balance report of a folder written by `zuzod --simulate`, or of several side by side.

    python3 tools/balance_report.py DIR
    python3 tools/balance_report.py --compare OUT DIR DIR...

One page for a designer: the key figures per skill (the bosses and stages passed, the first
session, the return on day 2 and day 7, the revive videos, the sessions to the knives), per stage
the win rate per try, the share of players who pass it and where players give up, the minutes and
sessions to each knife of the collection, and the charts. DIR gets report.html (the pictures inside
it, so the one file can be mailed) and the charts as PNG files. With --compare, OUT gets
compare.html, compare.csv (every key figure per variant and its difference from the first) and
compare.png. Needs python3-matplotlib (scripts/balance.sh installs it).
"""

import argparse
import base64
import csv
import html
import json
import math
import os
import sys
from collections import defaultdict

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

SKILLS = ("casual", "good", "expert")
COLOURS = {"casual": "#2f9e44", "good": "#1971c2", "expert": "#c2255c"}
STYLES = ("-", "--", ":", "-.")


def read_csv(path):
    with open(path, newline="", encoding="utf-8") as f:
        return list(csv.DictReader(f))


def load(folder, knives=None):
    """The tables of one run, its run.json and the knife prices it played with."""
    run = {}
    try:
        with open(os.path.join(folder, "run.json"), encoding="utf-8") as f:
            run = json.load(f)
    except (OSError, ValueError):
        pass
    data = {name: read_csv(os.path.join(folder, name + ".csv"))
            for name in ("stages", "players", "tries", "sessions", "knives")}
    data["run"] = run
    data["folder"] = folder
    data["prices"] = knife_prices(knives or run.get("knives") or default_knives())
    return data


def default_knives():
    return os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "settings", "knives.json")


def knife_prices(path):
    try:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        return [(k.get("characterName", "?"), int(k.get("characterPrice", 0))) for k in data.get("characters", [])]
    except (OSError, ValueError) as e:
        print(f"balance_report: {path}: {e}; no knife prices drawn", file=sys.stderr)
        return []


def colour(skill):
    return COLOURS.get(skill, None)


def percentile(values, p):
    values = sorted(values)
    if not values:
        return 0
    k = (len(values) - 1) * p
    lo = int(k)
    hi = min(lo + 1, len(values) - 1)
    return values[lo] + (values[hi] - values[lo]) * (k - lo)


def skills_of(rows):
    seen = [s for s in SKILLS if any(r["skill"] == s for r in rows)]
    return seen + sorted({r["skill"] for r in rows} - set(seen))


def by_skill(rows):
    out = defaultdict(list)
    for r in rows:
        out[r["skill"]].append(r)
    for skill in out:
        out[skill].sort(key=lambda r: int(r["stage"]))
    return out


def stage_name(row):
    n = int(row["state_number"])
    return f"boss after {n}" if row["boss"] == "1" else f"stage {n}"


def paid_prices(prices):
    return sorted(p for _, p in prices if p > 0)


# ------------------------------------------------------------------------------ key figures

def key_figures(data):
    """Per skill, the figures a designer asks for first (shares from 0 to 1)."""
    out = {}
    prices = paid_prices(data["prices"])
    for skill in skills_of(data["players"]):
        players = [p for p in data["players"] if p["skill"] == skill]
        n = len(players)
        tries = [t for t in data["tries"] if t["skill"] == skill]
        sessions = [s for s in data["sessions"] if s["skill"] == skill]
        won = defaultdict(set)
        boss1_by3 = set()
        bosses = sorted({int(t["state_number"]) for t in tries if t["boss"] == "1"})
        for t in tries:
            if t["won"] != "1":
                continue
            key = (int(t["state_number"]), t["boss"] == "1")
            won[key].add(t["player"])
            if bosses and key == (bosses[0], True) and int(t["attempt"]) <= 3:
                boss1_by3.add(t["player"])
        f = {"players": n}
        f["first boss within three tries"] = len(boss1_by3) / n if n else 0
        for b, after in enumerate(bosses[:3], start=1):
            f[f"pass boss {b} (after stage {after})"] = len(won[(after, True)]) / n if n else 0
        for s in (10, 25, 50):
            f[f"pass stage {s}"] = len(won[(s, False)]) / n if n else 0
        rows = [r for r in data["stages"] if r["skill"] == skill]
        rows.sort(key=lambda r: int(r["stage"]))
        drop, drop_at, weakest_boss, weakest_at = 0.0, "-", None, "-"
        for before, r in zip(rows, rows[1:]):
            if r["boss"] == "0" and int(r["tries"]) >= 30 and int(before["tries"]) >= 30:
                d = float(before["win_rate"]) - float(r["win_rate"])
                if d > drop:
                    drop, drop_at = d, stage_name(r)
        for r in rows:
            if r["boss"] == "1" and int(r["tries"]) >= 20 and (weakest_boss is None or float(r["win_rate"]) < weakest_boss):
                weakest_boss, weakest_at = float(r["win_rate"]), stage_name(r)
        f["largest drop in win rate to an ordinary stage"] = drop
        f["largest drop at"] = drop_at
        f["weakest boss win rate per try"] = weakest_boss if weakest_boss is not None else float("nan")
        f["weakest boss"] = weakest_at
        first = [float(s["minutes"]) for s in sessions if s["session"] == "1"]
        f["median first session (minutes)"] = percentile(first, 0.5)
        f["return for a second session"] = sum(1 for p in players if int(p["sessions"]) >= 2) / n if n else 0
        for day in (2, 7):
            back = {s["player"] for s in sessions if (day - 1) * 24 <= float(s["start_hours"]) < day * 24}
            f[f"return on day {day}"] = len(back) / n if n else 0
        f["revive videos per session"] = sum(int(s["revives"]) for s in sessions) / len(sessions) if sessions else 0
        full = [int(s["coins_earned"]) for s in sessions if s["end"] == "left"]
        earned = percentile(full, 0.5)
        f["coins earned in a full session (median)"] = earned
        if earned > 0 and prices:
            f["daily: sessions to the first paid knife"] = math.ceil(prices[0] / earned)
            f["daily: sessions to the fifth"] = math.ceil(sum(prices[:5]) / earned)
            f["daily: sessions to the dearest"] = math.ceil(prices[-1] / earned)
            f["daily: sessions to all"] = math.ceil(sum(prices) / earned)
        out[skill] = f
    return out


def shown(value):
    if isinstance(value, str):
        return value
    if isinstance(value, float) and math.isnan(value):
        return "-"
    if isinstance(value, int):
        return str(value)
    if 0 <= value <= 1:
        return f"{value * 100:.1f} %"
    return f"{value:.1f}"


# ------------------------------------------------------------------------------ tables

def stage_table(data):
    """Per stage: its name and, per skill, the win rate per try, the share who pass and who gave up."""
    rows = defaultdict(dict)
    names = {}
    for r in data["stages"]:
        stage = int(r["stage"])
        names[stage] = stage_name(r)
        rows[stage][r["skill"]] = r
    return [(stage, names[stage], rows[stage]) for stage in sorted(rows)]


def knife_table(data):
    """Per paid knife in the order of the collection: per skill, the share who bought it by then
    (as the order-th knife bought, cheapest first) and the median minutes and session."""
    prices = [(name, p) for name, p in data["prices"] if p > 0]
    by_order = defaultdict(lambda: defaultdict(list))  # skill -> order -> records
    for k in data["knives"]:
        by_order[k["skill"]][int(k["order"])].append(k)
    counts = defaultdict(int)
    for p in data["players"]:
        counts[p["skill"]] += 1
    out = []
    for order, (name, price) in enumerate(sorted(prices, key=lambda np: np[1]), start=1):
        cells = {}
        for skill in skills_of(data["players"]):
            got = by_order[skill][order]
            cells[skill] = (len(got) / counts[skill] if counts[skill] else 0,
                            percentile([float(k["play_minutes"]) for k in got], 0.5) if got else None,
                            percentile([int(k["session"]) for k in got], 0.5) if got else None)
        out.append((order, name, price, cells))
    return out


# ------------------------------------------------------------------------------ charts

def stage_ticks(ax, rows):
    for b in sorted({int(r["stage"]) for r in rows if r["boss"] == "1"}):
        ax.axvline(b, color="#aaaaaa", linewidth=0.8, linestyle=":", zorder=0)
    ax.set_xlabel("place on the road of stages (dotted: a boss)")


def chart_win_rate(stages, path):
    fig, ax = plt.subplots(figsize=(8, 4.2), dpi=100)
    for skill, rows in by_skill(stages).items():
        x = [int(r["stage"]) for r in rows]
        ax.plot(x, [float(r["win_rate"]) * 100 for r in rows], marker="o", markersize=3, color=colour(skill),
                label=f"{skill}: wins per try")
    stage_ticks(ax, stages)
    ax.set_ylabel("win rate per try (%)")
    ax.set_ylim(0, 102)
    ax.set_title("Win rate per try at each stage")
    ax.legend(fontsize=7, loc="lower left")
    ax.grid(alpha=0.3)
    fig.tight_layout()
    fig.savefig(path)
    plt.close(fig)


def chart_passed(stages, path):
    fig, ax = plt.subplots(figsize=(8, 4.2), dpi=100)
    for skill, rows in by_skill(stages).items():
        ax.step([int(r["stage"]) for r in rows], [float(r["passed"]) * 100 for r in rows], where="post",
                color=colour(skill), label=skill)
    stage_ticks(ax, stages)
    ax.set_ylabel("players who pass it (%)")
    ax.set_ylim(0, 102)
    ax.set_title("The share of players who pass each stage")
    ax.legend(fontsize=8)
    ax.grid(alpha=0.3)
    fig.tight_layout()
    fig.savefig(path)
    plt.close(fig)


def difficulty_points(rows):
    """Tries per win per stage; a stage nobody won goes to the top of the chart (None here)."""
    return [(int(r["stage"]), None if math.isinf(float(r["tries_per_win"])) else float(r["tries_per_win"]))
            for r in rows]


def chart_difficulty(stages, path):
    fig, ax = plt.subplots(figsize=(8, 4.2), dpi=100)
    finite = [y for r in by_skill(stages).values() for _, y in difficulty_points(r) if y is not None]
    top = max(finite + [2.0]) * 2
    for skill, rows in by_skill(stages).items():
        points = difficulty_points(rows)
        ax.plot([x for x, y in points if y is not None], [y for x, y in points if y is not None], marker="o",
                markersize=3, color=colour(skill), label=skill)
        none = [x for x, y in points if y is None]
        if none:
            ax.scatter(none, [top] * len(none), marker="x", s=50, color=colour(skill), zorder=6,
                       label=f"{skill}: nobody won")
        jumps = [(int(r["stage"]), float(r["tries_per_win"])) for r in rows
                 if r["jump"] == "1" and not math.isinf(float(r["tries_per_win"]))]
        if jumps:
            ax.scatter([j[0] for j in jumps], [j[1] for j in jumps], s=80, facecolors="none", edgecolors="#e03131",
                       linewidths=1.5, zorder=5)
    stage_ticks(ax, stages)
    ax.set_yscale("log", base=2)
    ax.set_ylim(0.9, top * 1.4)
    ax.set_ylabel("tries per win (log scale)")
    ax.set_title("How hard each stage is; red rings: more than twice as hard as the stage before")
    ax.legend(fontsize=7)
    ax.grid(alpha=0.3, which="both")
    fig.tight_layout()
    fig.savefig(path)
    plt.close(fig)


def coin_series(tries, step=1.0):
    """Per skill: minute -> the coins each player still playing then held. A player counts until
    its last try; players are told apart by skill and number (unique across merged shards)."""
    players = defaultdict(list)
    for t in tries:
        players[(t["skill"], t["player"], t["seed"])].append((float(t["play_minutes"]), int(t["coins_after"])))
    out = defaultdict(lambda: defaultdict(list))
    for (skill, _, _), points in players.items():
        points.sort()
        i, coins, minute = 0, 0, 0.0
        while minute <= points[-1][0]:
            while i < len(points) and points[i][0] <= minute:
                coins = points[i][1]
                i += 1
            out[skill][minute].append(coins)
            minute += step
    return out


def chart_coins(tries, prices, path):
    fig, ax = plt.subplots(figsize=(8, 4.8), dpi=100)
    count = ax.twinx()
    horizon = max((float(t["play_minutes"]) for t in tries), default=1.0)
    step = max(1.0, round(horizon / 60))
    series = coin_series(tries, step)
    for skill in [s for s in SKILLS if s in series] + sorted(set(series) - set(SKILLS)):
        minutes = sorted(series[skill])
        if not minutes:
            continue
        med = [max(1, percentile(series[skill][m], 0.5)) for m in minutes]
        ax.plot(minutes, med, color=colour(skill), label=f"{skill}: median coins held")
        ax.fill_between(minutes, [max(1, percentile(series[skill][m], 0.1)) for m in minutes],
                        [max(1, percentile(series[skill][m], 0.9)) for m in minutes], color=colour(skill), alpha=0.12)
        count.plot(minutes, [len(series[skill][m]) for m in minutes], color=colour(skill), linewidth=0.8,
                   linestyle=":", alpha=0.8)
    ax.set_yscale("log")
    paid = sorted({p for _, p in prices if p > 0})
    if paid:
        ax.set_ylim(5, max(paid) * 1.3)
    for name, price in prices:
        if price > 0:
            ax.axhline(price, color="#999999", linewidth=0.6, linestyle="--", zorder=0)
            ax.text(0.995, price, f"{name} {price}", fontsize=6, va="bottom", ha="right", color="#666666",
                    transform=ax.get_yaxis_transform())
    ax.set_xlabel("minutes in the game (breaks between sessions not counted)")
    ax.set_ylabel("coins held (log scale; band: 10th to 90th percentile)")
    count.set_ylabel("players still playing (dotted)")
    count.set_ylim(bottom=0)
    ax.set_title("Coins held over play time against every knife price")
    if ax.get_legend_handles_labels()[0]:
        ax.legend(fontsize=7, loc="upper left")
    ax.grid(alpha=0.3)
    top = ax.get_ylim()[1]
    fig.tight_layout()
    fig.savefig(path)
    plt.close(fig)
    return top


def chart_give_up(stages, path):
    fig, ax = plt.subplots(figsize=(8, 3.4), dpi=100)
    skills = list(by_skill(stages))
    width = 0.8 / max(1, len(skills))
    for i, skill in enumerate(skills):
        rows = by_skill(stages)[skill]
        ax.bar([int(r["stage"]) + (i - (len(skills) - 1) / 2) * width for r in rows],
               [int(r["gave_up"]) for r in rows], width=width, color=colour(skill), label=skill)
    stage_ticks(ax, stages)
    ax.set_ylabel("players who gave up there")
    ax.set_title("Where players give up for good")
    ax.legend(fontsize=8)
    ax.grid(alpha=0.3, axis="y")
    fig.tight_layout()
    fig.savefig(path)
    plt.close(fig)


# ------------------------------------------------------------------------------ pages

PAGE_HEAD = ("<!doctype html><html><head><meta charset='utf-8'><title>{title}</title>"
             "<style>body{{font-family:sans-serif;max-width:1000px;margin:2em auto;color:#222}}"
             "table{{border-collapse:collapse;margin:0.5em 0 1.5em}}td,th{{border:1px solid #ccc;padding:3px 7px;"
             "font-size:13px;text-align:right}}th{{background:#f3f3f3}}td:first-child{{text-align:left}}"
             "img{{max-width:100%}}.small td{{font-size:12px;padding:2px 5px}}</style></head><body>")


def table_html(header, rows, css=""):
    out = [f"<table class='{css}'><tr>" + "".join(f"<th>{html.escape(str(h))}</th>" for h in header) + "</tr>"]
    for row in rows:
        out.append("<tr>" + "".join(f"<td>{html.escape(str(c))}</td>" for c in row) + "</tr>")
    out.append("</table>")
    return "".join(out)


def picture(path, title):
    with open(path, "rb") as f:
        data = base64.b64encode(f.read()).decode("ascii")
    return f"<h2>{html.escape(title)}</h2><img alt='{html.escape(title)}' src='data:image/png;base64,{data}'>"


def session_model(run):
    habits = run.get("habits", {})
    rows = []
    for skill, h in habits.items():
        rows.append((skill, f"{h['sessionMinutesMin']:g} to {h['sessionMinutesMax']:g}",
                     f"{h['breakHoursMin']:g} to {h['breakHoursMax']:g}", h["giveUpAfter"],
                     f"{h['declineRevive'] * 100:.0f} %"))
    return rows


def report(folder, knives=None):
    data = load(folder, knives)
    stages, tries = data["stages"], data["tries"]
    skills = skills_of(data["players"])
    counts = {s: sum(1 for p in data["players"] if p["skill"] == s) for s in skills}
    parts = [PAGE_HEAD.format(title="Zuzod balance report"), "<h1>Zuzod balance report</h1>"]
    run = data["run"]
    parts.append(f"<p>{len(data['players'])} simulated players ("
                 + ", ".join(f"{counts[s]} {s}" for s in skills) + f"), {len(tries)} tries, "
                 + f"settings {html.escape(str(run.get('settings', '?')))}, seed {run.get('seed', '?')}. "
                 "Each player starts from a fresh saved game and plays by what the screen shows: it watches the "
                 "revive video or declines it, buys the cheapest locked knife its coins pay for when it goes home, "
                 "takes the gift when it is offered, leaves after its session and comes back after a break, and "
                 "gives up for good at a stage it lost too often.</p>")
    model = session_model(run)
    if model:
        parts.append("<h2>The session model</h2>" + table_html(
            ("skill", "session (minutes)", "break (hours)", "gives up after losses at one stage", "declines revive"),
            model))
    figures = key_figures(data)
    names = list(next(iter(figures.values())).keys()) if figures else []
    parts.append("<h2>Key figures</h2>" + table_html(
        ["figure"] + skills, [[n] + [shown(figures[s].get(n, "-")) for s in skills] for n in names]))
    parts.append("<p>\"daily\": a player who plays one session a day, earning the median coins of a full session "
                 "(the rim, the gift, the videos) and buying the cheapest knife first.</p>")
    rows = []
    for stage, name, cells in stage_table(data):
        row = [f"{stage}: {name}"]
        for s in skills:
            c = cells.get(s)
            row += ([f"{float(c['win_rate']) * 100:.0f} %", f"{float(c['passed']) * 100:.1f} %", c["gave_up"]]
                    if c else ["", "", ""])
        rows.append(row)
    header = ["stage"] + [f"{s}: {h}" for s in skills for h in ("win/try", "pass", "gave up")]
    parts.append("<h2>Per stage</h2>" + table_html(header, rows, "small"))
    krows = []
    for order, name, price, cells in knife_table(data):
        row = [f"{order}. {name}", price]
        for s in skills:
            share, minutes, session = cells[s]
            row += [f"{share * 100:.0f} %", "-" if minutes is None else f"{minutes:.0f}",
                    "-" if session is None else f"{session:.0f}"]
        krows.append(row)
    header = ["knife (cheapest first)", "price"] + [f"{s}: {h}" for s in skills for h in ("bought", "min", "session")]
    parts.append("<h2>Minutes and sessions to each knife</h2>" + table_html(header, krows, "small"))
    charts = [
        ("win_rate.png", "Win rate per try", lambda p: chart_win_rate(stages, p)),
        ("passed.png", "Who passes each stage", lambda p: chart_passed(stages, p)),
        ("give_up.png", "Where players give up", lambda p: chart_give_up(stages, p)),
        ("difficulty.png", "Difficulty and its jumps", lambda p: chart_difficulty(stages, p)),
        ("coins.png", "Coins held against the knife prices", lambda p: chart_coins(tries, data["prices"], p)),
    ]
    for name, title, draw in charts:
        path = os.path.join(folder, name)
        draw(path)
        parts.append(picture(path, title))
    parts.append("<p>The tables: stages.csv, players.csv, sessions.csv, knives.csv, tries.csv in the same folder."
                 "</p></body></html>")
    with open(os.path.join(folder, "report.html"), "w", encoding="utf-8") as f:
        f.write("\n".join(parts))
    return figures


def compare(out, folders):
    os.makedirs(out, exist_ok=True)
    runs = [load(f) for f in folders]
    names = [r["run"].get("name") or os.path.basename(os.path.normpath(r["folder"])) for r in runs]
    for folder in folders:
        report(folder)
    figures = [key_figures(r) for r in runs]
    skills = skills_of(runs[0]["players"])
    rows = []
    for skill in skills:
        for figure in figures[0].get(skill, {}):
            values = [f.get(skill, {}).get(figure) for f in figures]
            diff = ""
            if all(isinstance(v, (int, float)) for v in values) and not any(
                    isinstance(v, float) and math.isnan(v) for v in values):
                d = values[-1] - values[0]
                diff = (f"{d * 100:+.1f} pts" if all(0 <= v <= 1 for v in values) and isinstance(values[0], float)
                        else f"{d:+g}")
            rows.append([skill, figure] + [shown(v) if v is not None else "-" for v in values] + [diff])
    with open(os.path.join(out, "compare.csv"), "w", newline="", encoding="utf-8") as f:
        w = csv.writer(f)
        w.writerow(["skill", "figure"] + names + [f"{names[-1]} - {names[0]}"])
        w.writerows(rows)
    chart_compare(runs, names, os.path.join(out, "compare.png"))
    parts = [PAGE_HEAD.format(title="Zuzod balance comparison"), "<h1>Zuzod balance comparison</h1>",
             "<p>The same players (the same seeds) on each settings file: "
             + ", ".join(f"<b>{html.escape(n)}</b> ({html.escape(str(r['run'].get('settings', '?')))})"
                         for n, r in zip(names, runs))
             + ". Each variant's own report is in its folder.</p>",
             table_html(["skill", "figure"] + names + [f"{names[-1]} - {names[0]}"], rows),
             picture(os.path.join(out, "compare.png"), "Who passes each stage, and the win rate per try"),
             "</body></html>"]
    with open(os.path.join(out, "compare.html"), "w", encoding="utf-8") as f:
        f.write("\n".join(parts))


def chart_compare(runs, names, path):
    fig, (top, bottom) = plt.subplots(2, 1, figsize=(9, 7.5), dpi=100, sharex=True)
    for i, (run, name) in enumerate(zip(runs, names)):
        for skill, rows in by_skill(run["stages"]).items():
            x = [int(r["stage"]) for r in rows]
            style = STYLES[i % len(STYLES)]
            top.step(x, [float(r["passed"]) * 100 for r in rows], where="post", color=colour(skill),
                     linestyle=style, label=f"{skill}, {name}")
            bottom.plot(x, [float(r["win_rate"]) * 100 for r in rows], color=colour(skill), linestyle=style,
                        linewidth=1, marker="o" if i == 0 else "s", markersize=2)
    for ax in (top, bottom):
        stage_ticks(ax, runs[-1]["stages"])
        ax.set_ylim(0, 102)
        ax.grid(alpha=0.3)
    top.set_xlabel("")
    top.set_ylabel("players who pass it (%)")
    bottom.set_ylabel("win rate per try (%)")
    top.set_title("The same players on " + " and ".join(names))
    top.legend(fontsize=7, ncol=len(names), loc="lower left")
    fig.tight_layout()
    fig.savefig(path)
    plt.close(fig)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folders", nargs="+")
    parser.add_argument("--knives", help="the knife collection's file (default: the run's, else the shipped one)")
    parser.add_argument("--compare", metavar="OUT", help="set the folders side by side in OUT")
    args = parser.parse_args()
    try:
        if args.compare:
            compare(args.compare, args.folders)
        else:
            for folder in args.folders:
                report(folder, args.knives)
    except (OSError, KeyError, ValueError) as e:
        print(f"balance_report: {e}", file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())
