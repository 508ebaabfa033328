#!/usr/bin/python3
"""Times the Python peers of the table readers on the files the benchmarks
generate: pandas.read_csv (C engine) for bench/CsvReadBench, the pure-Python
dBASE reader dbfread for bench/DbfReadBench (`scripts/deps --peers` installs
both).

Run a benchmark with QUENDAL_BENCH_INPUTS set to a folder, so that its 50 MB
file is kept there, then this on the file, pinned to the same core:
    taskset -c 7 bench/peers/read_tables.py csv "$QUENDAL_BENCH_INPUTS/big.csv"
    taskset -c 7 bench/peers/read_tables.py dbf "$QUENDAL_BENCH_INPUTS/big.dbf"
Prints the median of five reads (or as many as a third argument asks for)
and their spread, in wall-clock and in processor time (which a busy machine
disturbs less), and the throughput in MB/s of each median.
"""
import os
import statistics
import sys
import time


def read_csv(path):
    import pandas
    return f"pandas {pandas.__version__} read_csv(engine='c')", len(pandas.read_csv(path, engine="c"))


def read_dbf(path):
    import dbfread
    # Every live record with its fields converted, as the table import does.
    return f"dbfread {dbfread.__version__}", len(list(dbfread.DBF(path, load=False)))


READERS = {"csv": read_csv, "dbf": read_dbf}


def main():
    kind, path = sys.argv[1], sys.argv[2]
    repetitions = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    size = os.path.getsize(path)
    walls, cpus = [], []
    for _ in range(repetitions):
        wall, cpu = time.perf_counter(), time.process_time()
        name, rows = READERS[kind](path)
        walls.append(time.perf_counter() - wall)
        cpus.append(time.process_time() - cpu)

    def figures(times):
        middle = statistics.median(times)
        return (f"median {middle * 1000:.0f} ms ({size / middle / 1e6:.1f} MB/s), "
                f"spread {min(times) * 1000:.0f}-{max(times) * 1000:.0f} ms")

    print(f"{name}: {rows} rows, {repetitions} reads; wall-clock {figures(walls)}; processor {figures(cpus)}")


if __name__ == "__main__":
    main()
