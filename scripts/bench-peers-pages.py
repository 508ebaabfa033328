#!/usr/bin/python3
"""The pages of a well log drawn by matplotlib, the peer that scripts/bench-peers
holds the program's page exports to: the curves of a LAS file in tracks beside
each other, the depth range cut into pages, every page at the given resolution
as a PNG picture of its own (raster) or all of them as one PDF of vector
drawings (vector).

    scripts/bench-peers-pages.py --las FILE --kind png|pdf --out DIR
        [--pages N] [--dpi D] [--width INCHES] [--height INCHES]

Prints one line of JSON: {"seconds": the drawing and writing of the pages,
"pages": how many were written, "bytes": their size}. The imports and the
reading of the LAS file are not timed: the program's side times its export
of a log already compiled.
"""

import argparse
import json
import os
import sys
import time

# Tracks as a log design lays them out: the curves each holds, with the
# scale of each (left, right, logarithmic).
TRACKS = [
    [("GR", 0.0, 150.0, False)],
    [("ILD", 0.2, 2000.0, True), ("SFL", 0.2, 2000.0, True)],
    [("RHOB", 1.95, 2.95, False), ("NPHI", 0.45, -0.15, False)],
    [("DIP", 0.0, 90.0, False), ("AZIMUTH", 0.0, 360.0, False)],
]


def read_las(path):
    """The LAS file's curves by their mnemonics (the first the depth), values
    at the null value as NaN."""
    import numpy
    names, null, rows, in_curves, in_data = [], None, [], False, False
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            text = line.strip()
            if not text or text.startswith("#"):
                continue
            if text.startswith("~"):
                in_curves = text[1:2].upper() == "C"
                in_data = text[1:2].upper() == "A"
                continue
            if in_data:
                rows.append([float(v) for v in text.split()])
            elif in_curves:
                names.append(text.split(".", 1)[0].strip().upper())
            elif text.upper().startswith("NULL"):
                null = float(text.split(".", 1)[1].split(":", 1)[0].split()[0])
    if not rows or not names:
        raise ValueError(f"{path}: no curves or no data")
    data = numpy.array(rows)
    if null is not None:
        data[data == null] = numpy.nan
    return {name: data[:, i] for i, name in enumerate(names[: data.shape[1]])}


def draw_page(figure, curves, top, bottom):
    depth = next(iter(curves.values()))
    inside = (depth >= top) & (depth <= bottom)
    axes = figure.subplots(1, len(TRACKS), sharey=True)
    for track, ax in zip(TRACKS, axes):
        ax.set_ylim(bottom, top)
        ax.grid(True, which="both", linewidth=0.3)
        for name, left, right, logarithmic in track:
            if name not in curves:
                continue
            twin = ax.twiny() if ax.lines else ax
            if logarithmic:
                twin.set_xscale("log")
            twin.set_xlim(left, right)
            twin.plot(curves[name][inside], depth[inside], linewidth=0.6)
            twin.set_xlabel(name, fontsize=7)
            twin.tick_params(labelsize=6)
    axes[0].set_ylabel("Depth (m)")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--las", required=True)
    parser.add_argument("--kind", choices=("png", "pdf"), required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--pages", type=int, default=19)
    parser.add_argument("--dpi", type=int, default=300)
    parser.add_argument("--width", type=float, default=8.5)
    parser.add_argument("--height", type=float, default=11.0)
    arguments = parser.parse_args()
    if arguments.pages < 1 or arguments.dpi < 1 or arguments.width <= 0 or arguments.height <= 0:
        parser.error("pages, dpi, width and height must be above 0")

    import matplotlib
    matplotlib.use("Agg")
    from matplotlib.backends.backend_pdf import PdfPages
    from matplotlib.figure import Figure

    curves = read_las(arguments.las)
    depth = next(iter(curves.values()))
    first, last = float(depth[0]), float(depth[-1])
    step = (last - first) / arguments.pages
    size = (arguments.width, arguments.height)
    os.makedirs(arguments.out, exist_ok=True)

    written = []
    started = time.perf_counter()
    if arguments.kind == "png":
        for page in range(arguments.pages):
            figure = Figure(figsize=size, dpi=arguments.dpi)
            draw_page(figure, curves, first + page * step, first + (page + 1) * step)
            name = os.path.join(arguments.out, f"page_{page + 1}.png")
            figure.savefig(name, dpi=arguments.dpi)
            written.append(name)
    else:
        name = os.path.join(arguments.out, "pages.pdf")
        with PdfPages(name) as pdf:
            for page in range(arguments.pages):
                figure = Figure(figsize=size, dpi=arguments.dpi)
                draw_page(figure, curves, first + page * step, first + (page + 1) * step)
                pdf.savefig(figure)
        written.append(name)
    seconds = time.perf_counter() - started
    print(json.dumps({"seconds": seconds, "pages": arguments.pages,
                      "bytes": sum(os.path.getsize(name) for name in written)}))
    return 0


if __name__ == "__main__":
    sys.exit(main())
