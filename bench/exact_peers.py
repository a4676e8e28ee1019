#!/usr/bin/python3
"""The exact method beside SciPy and R, on the same cases in the same run.

Needs Debian's python3-numpy, python3-scipy, r-base-core and r-cran-mvtnorm
(`scripts/ensure-packages --benchmark-peers` installs them), and the built
`exact_cases` program (build/default/bin by default).

  bench/exact_peers.py timing [--sets 100] [--seed 1] [--percentile P]
      random 5-dimension sets of the shipped correlation tables at 0.01
      percentage points: median and largest time of each engine, and the
      ratios of SciPy's and R's times to ours, case by case.
  bench/exact_peers.py bivariate [--cases 300] [--seed 24] [--out FILE]
      makes the engine tests' fixture of bivariate normal probabilities with
      unequal limits and mostly strong correlations, by SciPy's adaptive
      quadrature of the one-dimensional integral, independent of the engine's
      Gauss-Legendre forms.
  bench/exact_peers.py reference [--cases 1200] [--seed 27] [--out FILE]
      makes the fixture of random cases (2 to 5 dimensions, strong and
      negative correlations, percentiles 1 to 99, both Users) with R's figures
      (TVPACK to 1e-14 for 2 and 3 dimensions, Miwa's algorithm or GenzBretz for 4 and 5),
      checked against SciPy's, which exact_method_bench reads.

Every case is a probability P(X <= z) of a standard multivariate normal; a
Smallest User case is given to the peers as P(-X <= -z), the same question.
"""

import argparse
import math
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SHIPPED = os.path.join(ROOT, "share", "SYSTEM")
FIXTURE = os.path.join(ROOT, "bench", "data", "exact_reference.tsv")


def need(module, package):
    try:
        return __import__(module)
    except ImportError:
        sys.exit(f"exact_peers.py needs Debian's {package} (scripts/ensure-packages --benchmark-peers)")


np = need("numpy", "python3-numpy")
need("scipy", "python3-scipy")
from scipy import special  # noqa: E402
from scipy.stats import multivariate_normal  # noqa: E402


def read_table(path):
    """A shipped .cor file as (names, matrix), completed from mirrors as the program reads it."""
    with open(path, encoding="latin-1") as f:
        lines = f.read().split("\n")
    header = [c.replace('"', "") for c in lines[0].rstrip("\r").split("\t")]
    names = [c for c in header[1:] if c.strip()]
    index = {name: i for i, name in enumerate(names)}
    m = np.zeros((len(names), len(names)))
    for line in lines[1:]:
        cells = [c.replace('"', "") for c in line.rstrip("\r").split("\t")]
        if not cells[0].strip() or cells[0] not in index:
            continue
        for k, cell in enumerate(cells[1 : len(names) + 1]):
            try:
                m[index[cells[0]], k] = float(cell)
            except ValueError:
                pass
    m = np.where(m == 0.0, m.T, m)
    np.fill_diagonal(m, 1.0)
    return names, m


def shipped_tables(least):
    tables = []
    for name in sorted(os.listdir(SHIPPED)):
        if name.endswith(".cor"):
            names, m = read_table(os.path.join(SHIPPED, name))
            if len(names) >= least:
                tables.append((name, names, m))
    return tables


def usable(m):
    """What the program designs with: every |r| in 0.000001..0.999, smallest eigenvalue at least 0.001."""
    off = m[~np.eye(len(m), dtype=bool)]
    return bool(np.all(np.abs(off) >= 1e-6) and np.all(np.abs(off) <= 0.999) and np.linalg.eigvalsh(m)[0] >= 1e-3)


def percentile(rng):
    # Whole, half and tenth percentiles as the windows offer them, 1 to 99.
    return round(rng.choice([rng.randint(1, 99), rng.randint(2, 198) / 2, rng.randint(10, 990) / 10]), 1)


def shipped_case(rng, tables, n):
    while True:
        table, names, m = rng.choice(tables)
        chosen = rng.sample(range(len(names)), n)
        sub = m[np.ix_(chosen, chosen)]
        if usable(sub):
            return f"{table}: " + ", ".join(names[i] for i in chosen), sub


def strong_case(rng, n):
    """One or two size factors with loadings 0.8 to 0.998 and random signs: strong, often negative."""
    while True:
        factors = rng.choice([1, 1, 2])
        loadings = np.array([[rng.uniform(0.8, 0.998) * rng.choice([1, 1, -1])] + [rng.uniform(-0.3, 0.3)] * (factors - 1)
                             for _ in range(n)])
        loadings /= np.maximum(1.0, np.linalg.norm(loadings, axis=1, keepdims=True) / 0.998)
        m = loadings @ loadings.T
        np.fill_diagonal(m, 1.0)
        m = np.round(m, 5)
        np.fill_diagonal(m, 1.0)
        if usable(m):
            return "strong", m


def write_cases(path, cases):
    with open(path, "w") as f:
        for case in cases:
            n = len(case["limits"])
            upper = [case["matrix"][i][j] for i in range(n) for j in range(i + 1, n)]
            f.write("\t".join([case["id"], case["side"], str(n)] + [repr(float(z)) for z in case["limits"]] +
                              [f"{r:.5f}" for r in upper]) + "\n")


def upper_question(case):
    """The case as P(Y <= b) for the peers: the Smallest User's P(X >= z) is P(-X <= -z)."""
    z = np.array(case["limits"], dtype=float)
    return (z if case["side"] == "largest" else -z), np.array(case["matrix"], dtype=float)


R_SCRIPT = r"""
suppressMessages(library(mvtnorm))
args <- commandArgs(trailingOnly = TRUE)
lines <- readLines(args[1]); abseps <- as.numeric(args[2]); repeats <- as.integer(args[3])
out <- file(args[4], "w")
for (line in lines) {
  f <- strsplit(line, "\t")[[1]]; n <- as.integer(f[3])
  z <- as.numeric(f[4:(3 + n)]); if (f[2] == "smallest") z <- -z
  # The file gives the upper triangle row by row, which is the lower one column by column, R's order.
  s <- diag(n); s[lower.tri(s)] <- as.numeric(f[-(1:(3 + n))]); s[upper.tri(s)] <- t(s)[upper.tri(s)]
  # The reference: two and three dimensions by Genz's TVPACK to 1e-14; more by Miwa's recursive
  # integration on grids of 2048 and 4096 steps, its error the difference, where the two agree to 1e-9
  # (else GenzBretz to 1e-7, at most 5e7 points, with the error it states); timings by GenzBretz at the
  # error asked for.
  reference <- abseps < 1e-6
  set.seed(1)
  p <- NULL
  if (reference && n <= 3) {
    p <- pmvnorm(upper = z, corr = s, algorithm = TVPACK(abseps = 1e-14))
    error <- attr(p, "error")
    if (is.na(error)) error <- 1e-14  # its bivariate function states none: it is exact to rounding
  } else if (reference) {
    coarse <- pmvnorm(upper = z, corr = s, algorithm = Miwa(steps = 2048))
    fine <- pmvnorm(upper = z, corr = s, algorithm = Miwa(steps = 4096))
    # Miwa's grid errors can hide from the difference by about 1e-9 (a figure below 0 shows it).
    if (abs(fine - coarse) <= 1e-9 && fine >= 0) {
      p <- fine
      error <- max(abs(fine - coarse), 1e-9)
    }
  }
  if (is.null(p)) {
    p <- pmvnorm(upper = z, corr = s,
                 algorithm = GenzBretz(maxpts = if (reference) 5e7 else 25000, abseps = abseps, releps = 0))
    error <- attr(p, "error")
  }
  algorithm <- GenzBretz(abseps = abseps, releps = 0)
  micros <- NA
  if (repeats > 1) {
    # proc.time counts milliseconds: repeat the case until the whole takes long enough to time.
    count <- 1
    repeat {
      t0 <- proc.time()[["elapsed"]]
      for (k in 1:count) pmvnorm(upper = z, corr = s, algorithm = algorithm)
      spent <- proc.time()[["elapsed"]] - t0
      if (spent >= 0.05) break
      count <- count * 2
    }
    micros <- spent / count * 1e6
  }
  cat(sprintf("%s\t%.17g\t%.3g\t%.6g\n", f[1], p, error, micros), file = out)
}
close(out)
"""


def run_r(cases_path, abseps, repeats, processes=1):
    """R's figures (and times) for the cases in the file, in that many R processes side by side."""
    with open(cases_path) as f:
        lines = f.read().splitlines(keepends=True)
    chunks = [lines[k::processes] for k in range(processes)]
    with tempfile.TemporaryDirectory() as folder:
        script = os.path.join(folder, "peer.R")
        with open(script, "w") as f:
            f.write(R_SCRIPT)
        running = []
        for k, chunk in enumerate(chunks):
            part = os.path.join(folder, f"cases{k}.tsv")
            with open(part, "w") as f:
                f.writelines(chunk)
            out = os.path.join(folder, f"out{k}.tsv")
            try:
                running.append((subprocess.Popen(["Rscript", script, part, repr(abseps), str(repeats), out]), out))
            except FileNotFoundError:
                sys.exit("exact_peers.py needs Debian's r-base-core and r-cran-mvtnorm "
                         "(scripts/ensure-packages --benchmark-peers)")
        result = {}
        for process, out in running:
            if process.wait() != 0:
                sys.exit("R failed (is r-cran-mvtnorm installed? scripts/ensure-packages --benchmark-peers)")
            with open(out) as f:
                for line in f:
                    key, p, error, micros = line.rstrip("\n").split("\t")
                    result[key] = (float(p), float(error), float("nan") if micros == "NA" else float(micros))
        return result


def frozen_normal(mean, cov, keywords):
    """The distribution with its accuracy set once, so that each timed call is the integration alone."""
    try:
        from scipy.stats._multivariate import multivariate_normal_frozen
        return multivariate_normal_frozen(mean=mean, cov=cov, **keywords)
    except (ImportError, TypeError):

        class Plain:
            def cdf(self, x):
                return multivariate_normal.cdf(x, mean=mean, cov=cov, **keywords)

        return Plain()


def run_scipy(cases, abseps, repeats, processes=1):
    if processes > 1:
        import multiprocessing

        with multiprocessing.Pool(processes) as pool:
            parts = pool.starmap(run_scipy, [(cases[k::processes], abseps, repeats) for k in range(processes)])
        return {key: value for part in parts for key, value in part.items()}
    result = {}
    for case in cases:
        b, s = upper_question(case)
        keywords = dict(abseps=abseps, releps=0.0)
        if abseps < 1e-6:
            keywords["maxpts"] = 10**7  # a cross-check of the reference: some cases would take hours
        dist = frozen_normal(np.zeros(len(b)), s, keywords)
        p = dist.cdf(b)
        micros = float("nan")
        if repeats > 1:
            count = 1
            while True:
                start = time.perf_counter()
                for _ in range(count):
                    dist.cdf(b)
                spent = time.perf_counter() - start
                if spent >= 0.05:
                    break
                count *= 2
            micros = spent / count * 1e6
        result[case["id"]] = (float(p), float("nan"), micros)
    return result


def run_ours(cases_path, program, error):
    try:
        out = subprocess.run([program, cases_path, repr(error)], check=True, capture_output=True, text=True).stdout
    except FileNotFoundError:
        sys.exit(f"build the exact_cases program first (cmake --build --preset default): {program} is missing")
    result = {}
    for line in out.splitlines():
        key, p, stated, micros = line.split("\t")
        result[key] = (float(p), float(stated), float(micros))
    return result


def timing(arguments):
    rng = random.Random(arguments.seed)
    tables = shipped_tables(5)
    cases = []
    for k in range(arguments.sets):
        label, m = shipped_case(rng, tables, 5)
        side = rng.choice(["largest", "smallest"])
        limits = [float(special.ndtri(percentile(rng) / 100.0)) for _ in range(5)]
        if arguments.percentile:
            # The common question: every dimension of the Largest User at one percentile.
            side = "largest"
            limits = [float(special.ndtri(arguments.percentile / 100.0))] * 5
        cases.append({"id": f"t{k}", "side": side, "limits": limits, "matrix": m.tolist(), "label": label})
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "cases.tsv")
        write_cases(path, cases)
        ours = run_ours(path, arguments.program, 1e-4)
        scipy_figures = run_scipy(cases, 1e-4, 2)
        r_figures = run_r(path, 1e-4, 2)
    at = f"all at the {arguments.percentile:g}th" if arguments.percentile else "random percentiles and sides"
    print(f"{len(cases)} random 5-dimension sets of the shipped tables ({at}), 0.01 percentage points, one core")
    print(f"{'engine':<10} {'median us':>10} {'max us':>10} {'median ratio to ours':>22} {'least ratio':>12}")
    ours_times = [ours[c["id"]][2] for c in cases]
    print(f"{'ours':<10} {statistics.median(ours_times):>10.0f} {max(ours_times):>10.0f}")
    for name, figures in (("SciPy", scipy_figures), ("R", r_figures)):
        times = [figures[c["id"]][2] for c in cases]
        ratios = [figures[c["id"]][2] / ours[c["id"]][2] for c in cases]
        print(f"{name:<10} {statistics.median(times):>10.0f} {max(times):>10.0f} {statistics.median(ratios):>22.1f}"
              f" {min(ratios):>12.1f}")
    differences = [abs(ours[c["id"]][0] - r_figures[c["id"]][0]) * 100 for c in cases]
    print(f"largest difference from R: {max(differences):.2g} percentage points "
          f"(R's own error up to {max(r_figures[c['id']][1] for c in cases) * 100:.2g})")
    slowest = max(cases, key=lambda c: ours[c["id"]][2])
    print(f"slowest for us: {slowest['label']} ({slowest['side']}), {ours[slowest['id']][2]:.0f} us")


def reference(arguments):
    rng = random.Random(arguments.seed)
    tables = shipped_tables(2)
    cases = []
    for k in range(arguments.cases):
        n = rng.choice([2, 3, 4, 4, 5, 5, 5])
        label, m = shipped_case(rng, [t for t in tables if len(t[1]) >= n], n) if rng.random() < 0.4 else strong_case(rng, n)
        same = rng.random() < 0.2
        first = percentile(rng)
        limits = [float(special.ndtri((first if same else percentile(rng)) / 100.0)) for _ in range(n)]
        cases.append({"id": f"c{k}", "side": rng.choice(["largest", "smallest"]), "limits": limits,
                      "matrix": m.tolist(), "label": label})
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "cases.tsv")
        write_cases(path, cases)
        # Each engine in a few processes side by side: at 1e-7 a case takes up to minutes.
        r_figures = run_r(path, 1e-7, 1, 6)
        scipy_figures = run_scipy(cases, 1e-7, 1, 6)
        rows = open(path).read().splitlines()
    os.makedirs(os.path.dirname(arguments.out), exist_ok=True)
    with open(arguments.out, "w") as f:
        f.write("# Random cases for the exact method: id, Largest or Smallest User, dimensions, the limits z, the\n"
                "# correlations above the diagonal row by row, then P(X <= z) (Largest) or P(X >= z) (Smallest)\n"
                "# by R's mvtnorm::pmvnorm (TVPACK to 1e-14 for 2 and 3 dimensions; for more Miwa's algorithm on 2048\n"
                "# and 4096 steps where they agree to 1e-9, then to 1e-9, else GenzBretz to 1e-7) and by SciPy (to 1e-7 or 10^7\n"
                "# points), and the error of R's figure (the two Miwa figures' difference, or what GenzBretz states).\n"
                f"# Made by bench/exact_peers.py reference --cases {arguments.cases} --seed {arguments.seed}.\n")
        worst = 0.0
        for row, case in zip(rows, cases):
            p_r, error_r, _ = r_figures[case["id"]]
            p_s = scipy_figures[case["id"]][0]
            worst = max(worst, abs(p_r - p_s))
            f.write(f"{row}\t{p_r:.17g}\t{p_s:.17g}\t{error_r:.3g}\n")
    print(f"{len(cases)} cases written to {arguments.out}; R and SciPy agree to {worst:.2g}")
    if worst > 1e-5:
        sys.exit("R and SciPy disagree: the reference is not to be trusted")


def bivariate(arguments):
    from scipy import integrate

    def phi2(h, k, r):
        # P(X <= h, Y <= k) = integral to h of phi(x) Phi((k - r x) / sqrt(1 - r^2)) dx.
        s = math.sqrt((1.0 - r) * (1.0 + r))
        f = lambda x: math.exp(-0.5 * x * x) / math.sqrt(2 * math.pi) * special.ndtr((k - r * x) / s)
        # Split where the conditional share turns, so that quad sees two smooth pieces.
        turn = min(max(k / r if r != 0 else h, -40.0), h)
        pieces = [(-40.0, turn), (turn, h)] if -40.0 < turn < h else [(-40.0, h)]
        return sum(integrate.quad(f, a, b, epsabs=1e-15, epsrel=1e-13, limit=500)[0] for a, b in pieces)

    rng = random.Random(arguments.seed)
    with open(arguments.out, "w") as f:
        f.write("# P(X <= h, Y <= k) for standard normals with correlation r: h, k, r, probability.\n"
                "# By SciPy's adaptive quadrature of the integral to h of phi(x) Phi((k - r x) / sqrt(1 - r^2)).\n"
                f"# Made by bench/exact_peers.py bivariate --cases {arguments.cases} --seed {arguments.seed}.\n")
        f.write("1\t2\t0.95\t%.15g\n" % phi2(1.0, 2.0, 0.95))
        for _ in range(arguments.cases - 1):
            h = round(rng.uniform(-3.5, 3.5), 3)
            k = round(rng.uniform(-3.5, 3.5), 3)
            sign = rng.choice([1, -1])
            r = sign * (round(rng.uniform(0.925, 0.9995), 4) if rng.random() < 0.7 else round(rng.uniform(0.0, 0.925), 4))
            f.write("%g\t%g\t%g\t%.15g\n" % (h, k, r, phi2(h, k, r)))
    print(f"{arguments.cases} cases written to {arguments.out}")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    t = sub.add_parser("timing")
    t.add_argument("--sets", type=int, default=100)
    t.add_argument("--seed", type=int, default=1)
    t.add_argument("--percentile", type=float, default=None, help="every dimension at this percentile")
    t.add_argument("--program", default=os.path.join(ROOT, "build", "default", "bin", "exact_cases"))
    r = sub.add_parser("reference")
    r.add_argument("--cases", type=int, default=1200)
    r.add_argument("--seed", type=int, default=27)
    r.add_argument("--out", default=FIXTURE)
    b = sub.add_parser("bivariate")
    b.add_argument("--cases", type=int, default=300)
    b.add_argument("--seed", type=int, default=24)
    b.add_argument("--out", default=os.path.join(ROOT, "tests", "core", "stats", "bivariate_reference.tsv"))
    arguments = parser.parse_args()
    {"timing": timing, "reference": reference, "bivariate": bivariate}[arguments.command](arguments)


if __name__ == "__main__":
    main()
