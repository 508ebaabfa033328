#!/usr/bin/env python3
"""The report of scripts/bench-pairs, in Markdown, from its runs folder:
one folder per program holding names.txt (the benchmarks run, one a line,
under today's names), names-A.txt (the same under the base's names, where
their run lengths differ), unpaired.txt (benchmarks only one side has: "base"
or "today", a tab and the name), <index>-<side>-<pair>.json (benchmark
<index> of names.txt, side A the base and B today's) and failures.tsv (the
runs the script saw end badly).

It prints:
- every benchmark only one side has, so none is left out unseen;
- every failure: a run that failed, crashed or hung, a run that wrote no
  figures for its benchmark or reported an error, a benchmark slower today
  than the base (the median of its pairs' ratios of wall or processor time
  above the bound, --bound), and nothing run at all;
- every benchmark with the median of its pairs' ratios (today / base) of the
  wall time and of the processor time, each with the spread of the pairs;
- every memory counter (a name ending in MB) the same way;
- every target a benchmark holds a ratio to (a counter K beside a counter
  "K target"), measured inside each run: each side's median and spread, and
  whether today's met it in every run.
A pair counts only when both of its runs measured the benchmark. With
--slower F today's side ran as if F times slower: its times count F times
over (its programs took their side of each target F times slower
themselves).
Ends with status 1 when anything failed or nothing was measured."""

import argparse
import json
import os
import re
import statistics
import sys

RUN_FILE = re.compile(r"^(?P<index>\d+)-(?P<side>[AB])-(?P<pair>\d+)\.json$")


class Program:
    def __init__(self, name, folder, slower=1.0):
        self.name = name
        self.slower = slower  # today's times count this many times over
        self.folder = folder
        self.benchmarks = []  # today's names, in the order they ran
        self.base_names = []  # the same benchmarks under the base's names
        self.unpaired = []  # (side, name) of benchmarks only one side has
        self.today_only = set()
        self.entries = {}  # benchmark -> {side: {pair: entry}}
        self.failures = []

    def read(self):
        names_file = os.path.join(self.folder, "names.txt")
        if os.path.exists(names_file):
            with open(names_file, encoding="utf-8") as f:
                self.benchmarks = [line.rstrip("\n") for line in f if line.strip()]
        self.base_names = list(self.benchmarks)
        base_names_file = os.path.join(self.folder, "names-A.txt")
        if os.path.exists(base_names_file):
            with open(base_names_file, encoding="utf-8") as f:
                names = [line.rstrip("\n") for line in f if line.strip()]
            if len(names) == len(self.benchmarks):
                self.base_names = names
        unpaired_file = os.path.join(self.folder, "unpaired.txt")
        if os.path.exists(unpaired_file):
            with open(unpaired_file, encoding="utf-8") as f:
                for line in f:
                    fields = line.rstrip("\n").split("\t", 1)
                    if len(fields) == 2 and fields[1]:
                        self.unpaired.append((fields[0], fields[1]))
        self.today_only = {name for side, name in self.unpaired if side == "today"}
        failures_file = os.path.join(self.folder, "failures.tsv")
        failed_runs = set()
        if os.path.exists(failures_file):
            with open(failures_file, encoding="utf-8") as f:
                for line in f:
                    fields = line.rstrip("\n").split("\t")
                    if len(fields) >= 5:
                        _, side, what, why, log = fields[:5]
                        self.failures.append(f"{self.name} {what} on {side}: {why} (see {log})")
                        failed_runs.add(os.path.splitext(log)[0])
        for index, benchmark in enumerate(self.benchmarks, start=1):
            self.entries[benchmark] = {"A": {}, "B": {}}
        for name in sorted(os.listdir(self.folder)):
            match = RUN_FILE.match(name)
            path = os.path.join(self.folder, name)
            if match and os.path.splitext(path)[0] not in failed_runs:
                self.read_run(match, path)
        self.find_silent_runs(failed_runs)

    def read_run(self, match, path):
        index = int(match["index"])
        if not 1 <= index <= len(self.benchmarks):
            return
        benchmark = self.benchmarks[index - 1]
        # Each side's figures carry its own name for the benchmark.
        run_name = self.base_names[index - 1] if match["side"] == "A" else benchmark
        try:
            with open(path, encoding="utf-8") as f:
                document = json.load(f)
        except (OSError, ValueError) as error:
            self.failures.append(f"{self.name} {benchmark} (pair {match['pair']}) on {match['side']}: "
                                 f"its figures could not be read: {error}")
            return
        for entry in document.get("benchmarks", []):
            if entry.get("name") != run_name or entry.get("run_type", "iteration") != "iteration":
                continue
            if entry.get("error_occurred"):
                self.failures.append(f"{self.name} {benchmark} (pair {match['pair']}) on {match['side']}: "
                                     f"{entry.get('error_message', 'reported an error')}")
                return
            if match["side"] == "B" and self.slower != 1.0:
                entry = dict(entry)
                for field in ("real_time", "cpu_time"):
                    if isinstance(entry.get(field), (int, float)):
                        entry[field] *= self.slower
            self.entries[benchmark][match["side"]][int(match["pair"])] = entry
            return
        self.failures.append(f"{self.name} {benchmark} (pair {match['pair']}) on {match['side']}: "
                             f"the run wrote no figures for it")

    def find_silent_runs(self, failed_runs):
        """A run that ended well but left no figures file at all."""
        expected = set()
        for name in os.listdir(self.folder):
            match = re.match(r"^(\d+-[AB]-\d+)\.txt$", name)
            if match:
                expected.add(match[1])
        for run in sorted(expected):
            path = os.path.join(self.folder, run)
            if path not in failed_runs and not os.path.exists(path + ".json"):
                index, side, pair = run.split("-")
                benchmark = self.benchmarks[int(index) - 1] if int(index) <= len(self.benchmarks) else index
                self.failures.append(f"{self.name} {benchmark} (pair {pair}) on {side}: the run wrote no figures file")


def pair_ratios(sides, field):
    ratios = []
    for pair, base in sides["A"].items():
        today = sides["B"].get(pair)
        if today is None:
            continue
        a, b = base.get(field), today.get(field)
        if isinstance(a, (int, float)) and isinstance(b, (int, float)) and a > 0:
            ratios.append(b / a)
    return ratios


def values_of(sides, side, field):
    return [e[field] for e in sides[side].values() if isinstance(e.get(field), (int, float))]


def fmt(value, pattern="{:.3f}"):
    return "-" if value is None else pattern.format(value)


def middle_and_spread(values, pattern="{:.3f}"):
    """'median (min-max)' of the values, '-' for none."""
    if not values:
        return "-"
    return f"{pattern.format(statistics.median(values))} ({pattern.format(min(values))}-{pattern.format(max(values))})"


def slower_today(programs, bound):
    """A failure for every benchmark whose pairs show today slower than the
    base beyond the bound, in its wall or its processor time."""
    failures = []
    for program in programs:
        for benchmark in program.benchmarks:
            sides = program.entries[benchmark]
            for field, what in (("real_time", "wall"), ("cpu_time", "processor")):
                ratios = pair_ratios(sides, field)
                if ratios and statistics.median(ratios) > bound:
                    failures.append(f"{program.name} {benchmark}: slower today, its {what} time "
                                    f"{middle_and_spread(ratios)} of the base's over {len(ratios)} pairs "
                                    f"(the bound: {bound:.2f})")
                    break
    return failures


def print_benchmarks(programs):
    print("## Every benchmark\n")
    print("| program | benchmark | base wall | today wall | wall ratio (spread) | CPU ratio (spread) | pairs |")
    print("|---|---|---|---|---|---|---|")
    for program in programs:
        for benchmark in program.benchmarks:
            sides = program.entries[benchmark]
            wall = pair_ratios(sides, "real_time")
            cpu = pair_ratios(sides, "cpu_time")
            entries = list(sides["B"].values()) or list(sides["A"].values())
            unit = entries[0].get("time_unit", "") if entries else ""
            base_wall = values_of(sides, "A", "real_time")
            today_wall = values_of(sides, "B", "real_time")
            print(f"| {program.name} | {benchmark} "
                  f"| {fmt(statistics.median(base_wall) if base_wall else None, '{:.4g}')} {unit} "
                  f"| {fmt(statistics.median(today_wall) if today_wall else None, '{:.4g}')} {unit} "
                  f"| {middle_and_spread(wall)} | {middle_and_spread(cpu)} | {len(wall)} |")


def print_memory(programs):
    rows = []
    for program in programs:
        for benchmark in program.benchmarks:
            sides = program.entries[benchmark]
            entries = list(sides["A"].values()) + list(sides["B"].values())
            for counter in sorted({f for e in entries for f in e if f.endswith("MB")}):
                rows.append(f"| {program.name} | {benchmark} | {counter} "
                            f"| {middle_and_spread(values_of(sides, 'A', counter), '{:.1f}')} "
                            f"| {middle_and_spread(values_of(sides, 'B', counter), '{:.1f}')} "
                            f"| {middle_and_spread(pair_ratios(sides, counter))} |")
    if rows:
        print("\n## Memory counters\n")
        print("| program | benchmark | counter | base (spread) | today (spread) | ratio (spread) |")
        print("|---|---|---|---|---|---|")
        print("\n".join(rows))


def print_targets(programs):
    rows = []
    for program in programs:
        for benchmark in program.benchmarks:
            sides = program.entries[benchmark]
            entries = list(sides["A"].values()) + list(sides["B"].values())
            for name in sorted({f[: -len(" target")] for e in entries for f in e if f.endswith(" target")}):
                targets = values_of(sides, "B", name + " target") or values_of(sides, "A", name + " target")
                target = max(targets) if targets else None
                today = values_of(sides, "B", name)
                met = "-" if not today or target is None else (
                    "yes" if max(today) <= target else f"NO in {sum(v > target for v in today)} of {len(today)}")
                rows.append(f"| {program.name} | {benchmark} | {name} | {fmt(target, '{:.2f}')} "
                            f"| {middle_and_spread(values_of(sides, 'A', name))} "
                            f"| {middle_and_spread(today)} | {met} |")
    if rows:
        print("\n## Targets: each a ratio of two measurements taken in turns inside one run\n")
        print("| program | benchmark | ratio | target (at most) | base (spread) | today (spread) "
              "| today met it in every run |")
        print("|---|---|---|---|---|---|---|")
        print("\n".join(rows))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("runs")
    parser.add_argument("base")
    parser.add_argument("today")
    parser.add_argument("--pairs", type=int, default=0)
    parser.add_argument("--same", action="store_true")
    parser.add_argument("--nothing-ran", default="")
    parser.add_argument("--bound", type=float, default=1.12)
    parser.add_argument("--slower", type=float, default=1.0)
    arguments = parser.parse_args()

    programs = []
    for name in sorted(os.listdir(arguments.runs)):
        folder = os.path.join(arguments.runs, name)
        if os.path.isdir(folder):
            program = Program(name, folder, arguments.slower)
            program.read()
            programs.append(program)

    if arguments.same:
        print(f"# A/A round: {arguments.today[:10]} against itself\n")
        print("Both sides run the same programs, so every ratio below is 1 but for the machine's noise: "
              "a change measured against another commit means something only where its ratio lies "
              "outside the spread this round shows.\n")
    else:
        print(f"# Benchmarks in pairs: today {arguments.today[:10]} against the base {arguments.base[:10]}\n")
        print("Ratios are today's figure over the base's, the median over the pairs with the lowest and "
              "highest in brackets; below 1 today is faster or smaller. Each benchmark ran in turns, "
              "one of the base and one of today's, the side that goes first alternating, "
              "before the next benchmark started.\n")

    if arguments.slower != 1.0:
        print(f"Today's side ran as if {arguments.slower:g} times slower: its times count {arguments.slower:g} "
              f"times over, and its programs held their own side of every target {arguments.slower:g} times "
              f"slower. A benchmark this round does not name as slower would not be caught so slowed down.\n")

    failures = [f for p in programs for f in p.failures]
    failures += slower_today(programs, arguments.bound)
    if arguments.nothing_ran:
        failures.insert(0, arguments.nothing_ran)
    # A benchmark only today's commit has counts as measured on its side.
    measured = sum(1 for p in programs for b in p.benchmarks
                   if pair_ratios(p.entries[b], "real_time") or (b in p.today_only and p.entries[b]["B"]))
    if not failures and measured == 0:
        failures.append("no benchmark was measured on both sides, nor one only today's commit has on its side")
    if failures:
        print("## Failures\n")
        for failure in failures:
            print(f"- {failure}")
        print()

    unpaired = [(p.name, side, name) for p in programs for side, name in p.unpaired]
    if unpaired and not arguments.same:
        print("## Benchmarks only one side has\n")
        print("Not compared: the other commit has no benchmark of that name.\n")
        for program, side, name in unpaired:
            print(f"- {program} {name}: only "
                  f"{'the base' if side == 'base' else 'today (measured on its side alone: its targets below)'}")
        print()

    print_benchmarks(programs)
    print_memory(programs)
    print_targets(programs)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
