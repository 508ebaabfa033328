#!/usr/bin/env python3
"""The report of scripts/bench-pairs: reads the runs' JSON files
(<program>-<side>-<pair>.json, side A the base and B today's) and prints, in
Markdown:
- every benchmark with the median of its pairs' ratios (today / base) of the
  wall time and of the processor time;
- every memory counter (a name ending in MB) with the median of its pairs'
  ratios;
- every target a benchmark holds a ratio to (a counter K beside a counter
  "K target"): the median of each side's runs against the target.
A pair counts only when both of its runs measured the benchmark."""

import json
import os
import re
import statistics
import sys

RUN_FILE = re.compile(r"^(?P<program>.+)-(?P<side>[AB])-(?P<pair>\d+)\.json$")


def load_runs(folder):
    """{(program, benchmark): {side: {pair: entry}}} over every run's file."""
    runs = {}
    order = []
    failures = []
    for name in sorted(os.listdir(folder)):
        match = RUN_FILE.match(name)
        if not match:
            continue
        try:
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                document = json.load(f)
        except (OSError, ValueError) as error:
            print(f"<!-- {name} not read: {error} -->")
            continue
        for entry in document.get("benchmarks", []):
            if entry.get("error_occurred"):
                failures.append(f"{match['program']} {entry.get('name')} on {match['side']} (pair {match['pair']}): "
                                f"{entry.get('error_message', '')}")
                continue
            if entry.get("run_type", "iteration") != "iteration":
                continue
            key = (match["program"], entry["name"])
            if key not in runs:
                runs[key] = {"A": {}, "B": {}}
                order.append(key)
            runs[key][match["side"]][int(match["pair"])] = entry
    return runs, order, failures


def pair_ratios(sides, field):
    ratios = []
    for pair, base in sides["A"].items():
        today = sides["B"].get(pair)
        if today is None or field not in base or field not in today:
            continue
        if isinstance(base[field], (int, float)) and base[field] > 0 and isinstance(today[field], (int, float)):
            ratios.append(today[field] / base[field])
    return ratios


def median_of(sides, side, field):
    values = [e[field] for e in sides[side].values() if isinstance(e.get(field), (int, float))]
    return statistics.median(values) if values else None


def fmt(value, pattern="{:.3f}"):
    return "-" if value is None else pattern.format(value)


def main():
    folder, base, today = sys.argv[1], sys.argv[2], sys.argv[3]
    runs, order, failures = load_runs(folder)
    print(f"# Benchmarks in pairs: today {today[:10]} against the base {base[:10]}\n")
    print("Ratios are today's figure over the base's, the median over the pairs "
          "(each pair: the base run, then today's); below 1 today is faster or smaller.\n")

    print("## Every benchmark\n")
    print("| program | benchmark | base wall | today wall | wall ratio | CPU ratio | pairs |")
    print("|---|---|---|---|---|---|---|")
    for key in order:
        sides = runs[key]
        wall = pair_ratios(sides, "real_time")
        cpu = pair_ratios(sides, "cpu_time")
        unit = next(iter(sides["B"].values() or sides["A"].values()), {}).get("time_unit", "")
        print(f"| {key[0]} | {key[1]} | {fmt(median_of(sides, 'A', 'real_time'), '{:.4g}')} {unit} "
              f"| {fmt(median_of(sides, 'B', 'real_time'), '{:.4g}')} {unit} "
              f"| {fmt(statistics.median(wall) if wall else None)} "
              f"| {fmt(statistics.median(cpu) if cpu else None)} | {len(wall)} |")

    print("\n## Memory counters\n")
    print("| program | benchmark | counter | base | today | ratio |")
    print("|---|---|---|---|---|---|")
    for key in order:
        sides = runs[key]
        counters = sorted({f for e in list(sides["A"].values()) + list(sides["B"].values())
                           for f in e if f.endswith("MB") and isinstance(e[f], (int, float))})
        for counter in counters:
            ratios = pair_ratios(sides, counter)
            print(f"| {key[0]} | {key[1]} | {counter} | {fmt(median_of(sides, 'A', counter), '{:.1f}')} "
                  f"| {fmt(median_of(sides, 'B', counter), '{:.1f}')} "
                  f"| {fmt(statistics.median(ratios) if ratios else None)} |")

    print("\n## Targets: each a ratio to its floor, measured in the same run\n")
    print("| program | benchmark | ratio | target (at most) | base | today | today meets it |")
    print("|---|---|---|---|---|---|---|")
    for key in order:
        sides = runs[key]
        entries = list(sides["B"].values()) or list(sides["A"].values())
        names = sorted({f[: -len(" target")] for e in entries for f in e if f.endswith(" target")})
        for name in names:
            target = median_of(sides, "B", name + " target") or median_of(sides, "A", name + " target")
            ours = median_of(sides, "B", name)
            met = "-" if ours is None or target is None else ("yes" if ours <= target else "NO")
            print(f"| {key[0]} | {key[1]} | {name} | {fmt(target, '{:.2f}')} "
                  f"| {fmt(median_of(sides, 'A', name))} | {fmt(ours)} | {met} |")

    if failures:
        print("\n## Runs that failed\n")
        for failure in failures:
            print(f"- {failure}")


if __name__ == "__main__":
    main()
