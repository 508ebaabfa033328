#!/usr/bin/python3
"""Times the Python peers of the table readers on the files the benchmarks
generate: pandas.read_csv (C engine) for bench/CsvReadBench, the pure-Python
dBASE reader dbfread for bench/DbfReadBench (`scripts/deps --peers` installs
both).

Run a benchmark with QUENDAL_BENCH_INPUTS set to a folder, so that its 50 MB
file is kept there, then this on the file, pinned to the same core:
    taskset -c 2 bench/peers/read_tables.py csv "$QUENDAL_BENCH_INPUTS/big.csv"
    taskset -c 2 bench/peers/read_tables.py dbf "$QUENDAL_BENCH_INPUTS/big.dbf"
Prints the best of five reads, in wall-clock and in processor time (which a
busy machine disturbs less), and the throughput in MB/s of each.
"""
import os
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
    size = os.path.getsize(path)
    best_wall = best_cpu = float("inf")
    for _ in range(5):
        wall, cpu = time.perf_counter(), time.process_time()
        name, rows = READERS[kind](path)
        best_wall = min(best_wall, time.perf_counter() - wall)
        best_cpu = min(best_cpu, time.process_time() - cpu)
    print(f"{name}: {rows} rows, best {best_wall * 1000:.0f} ms ({size / best_wall / 1e6:.1f} MB/s), "
          f"processor {best_cpu * 1000:.0f} ms ({size / best_cpu / 1e6:.1f} MB/s)")


if __name__ == "__main__":
    main()
