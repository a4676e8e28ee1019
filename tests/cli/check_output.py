#!/usr/bin/env python3
"""Reads every command's json and csv as a script would (json module, jq, csv, pandas when installed) and
checks them against the schema tables of src/cli/README.md.

usage: check_output.py TOOL DATA_FOLDER README
"""
import csv
import io
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

TOOL, DATA, README = (os.path.abspath(path) for path in sys.argv[1:4])
failures = []


def fail(message):
    failures.append(message)
    print("FAIL:", message)


def run(*args, expect=0):
    # Bytes, so that csv's CRLF line ends stay as written.
    result = subprocess.run([TOOL, "--data", DATA, *args], capture_output=True, cwd=WORK,
                            stdin=subprocess.DEVNULL, env={**os.environ, "XDG_DATA_HOME": WORK})
    if result.returncode != expect:
        fail(f"{' '.join(args)}: status {result.returncode}, {result.stderr.decode(errors='replace').strip()}")
    return result.stdout.decode("utf-8", errors="replace")


def read_schema(path):
    """{command: [(member, type)]} from the '### command' tables."""
    schema, command = {}, None
    for line in open(path, encoding="utf-8"):
        heading = re.match(r"^### (\w+)\s*$", line)
        if heading:
            command = heading.group(1)
            schema[command] = []
            continue
        row = re.match(r"^\| `([^`]+)` \| ([^|]+?) \|", line)
        if command and row:
            schema[command].append((row.group(1), row.group(2).strip()))
    return schema


def split(members):
    """Top-level members with their item members: [(name, type, [(member, type)])]."""
    top = []
    for name, kind in members:
        if "[]." in name:
            parent, member = name.split("[].")
            top[-1][2].append((member, kind))
            if top[-1][0] != parent:
                fail(f"{name} does not follow {parent}")
        else:
            top.append((name, kind, []))
    return top


def json_type_ok(value, kind):
    nullable = kind.endswith(" or null")
    base = kind.removesuffix(" or null")
    if value is None:
        return nullable
    if base == "number":
        return isinstance(value, (int, float)) and not isinstance(value, bool)
    if base == "boolean":
        return isinstance(value, bool)
    if base == "string":
        return isinstance(value, str)
    if base.startswith("array["):
        return isinstance(value, list)
    if base == "object":
        return isinstance(value, dict) and bool(value)
    return False


def check_json(command, text, members):
    rows = json.loads(text)
    if not rows:
        fail(f"{command}: no rows")
    for row in rows:
        names = [name for name, _, _ in members]
        if list(row) != names:
            fail(f"{command}: members {list(row)}, documented {names}")
            continue
        for name, kind, items in members:
            if not json_type_ok(row[name], kind):
                fail(f"{command}.{name}: {row[name]!r} is not {kind}")
            if kind.startswith("array["):
                limit = int(kind[6:-1])
                if len(row[name]) > limit:
                    fail(f"{command}.{name}: more than {limit} items")
                for item in row[name]:
                    if list(item) != [member for member, _ in items]:
                        fail(f"{command}.{name}[]: members {list(item)}")
                    for member, member_kind in items:
                        if not json_type_ok(item.get(member), member_kind):
                            fail(f"{command}.{name}[].{member}: {item.get(member)!r} is not {member_kind}")
    return rows


def csv_columns(members):
    columns = []
    for name, kind, items in members:
        if kind.startswith("array["):
            for i in range(1, int(kind[6:-1]) + 1):
                columns += [(f"{name}_{i}_{member}", member_kind) for member, member_kind in items]
        else:
            columns.append((name, kind))
    return columns


def check_csv(command, text, members):
    if "\r\n" not in text:
        fail(f"{command}: csv lines do not end in CRLF")
    reader = csv.reader(io.StringIO(text, newline=""))
    heading = next(reader)
    columns = csv_columns(members)
    # An object's members are named after the data (the dimensions of a request): its columns are the
    # run of headings that start with its name and "_".
    expanded, at = [], 0
    for name, kind in columns:
        if kind.removesuffix(" or null") == "object":
            run_ = []
            while at < len(heading) and heading[at].startswith(name + "_"):
                run_.append((heading[at], "string"))
                at += 1
            if not run_:
                fail(f"{command}: no csv columns for the object {name}")
            expanded += run_
        else:
            expanded.append((name, kind))
            at += 1
    columns = expanded
    if heading != [name for name, _ in columns]:
        fail(f"{command}: csv headings {heading}, documented {[name for name, _ in columns]}")
        return
    for row in reader:
        for (name, kind), field in zip(columns, row):
            nullable = kind.endswith(" or null")
            base = kind.removesuffix(" or null")
            slot = re.search(r"_\d+_", name) is not None  # an item slot a row may leave empty
            if base == "string" or (field == "" and (nullable or slot)) or (field == "n/a" and nullable):
                continue
            if base == "number":
                try:
                    float(field)
                except ValueError:
                    fail(f"{command} csv {name}: {field!r} is not a number")
            elif base == "boolean" and field not in ("true", "false"):
                fail(f"{command} csv {name}: {field!r} is not true or false")


def jq(expression, text):
    return subprocess.run(["jq", "-r", expression], input=text, capture_output=True, text=True,
                          check=True).stdout.split()


WORK = tempfile.mkdtemp()
schema = read_schema(README)
design = ["design", "--smallest", "Stature=5", "--smallest", "Sitting height=5", "--largest", "Stature=95",
          "--largest", "Sitting height=auto", "--target-largest", "90", "--points", "10000"]
calls = {
    "groups": [["groups"], ["--infant", "groups"]],
    "dimensions": [["dimensions"]],
    "from": [["from", "--dimension", "Stature", "--dimension", "Sitting height", "--dimension", "Weight"],
             ["--units", "imperial", "from", "--dimension", "Stature", "--optional-largest", "1.5"]],
    "to": [["to", "--dimension", "Stature", "--value", "1000", "--value", "1755.5", "--value", "2500",
            "--dimension", "Weight", "--dimension", "Sitting height"]],
    "connected": [["connected", "--dimension", "Stature", "--connected", "Sitting height", "--connected",
                   "Weight", "--at", "97", "--optional-name", "Helmet", "--optional-smallest", "5"]],
    "design": [design + ["--seed", "1"], ["design", "--largest", "Stature=95"]],
    "summary": [["summary"]],
    "import": [["import", "--list"]],
    "cases": [["cases", "--dimension", "Stature", "--dimension", "Sitting height", "--predict", "Weight"]],
}
if set(calls) != set(schema):
    fail(f"commands {sorted(calls)}, documented {sorted(schema)}")
with open(os.path.join(WORK, "table.csv"), "w", encoding="utf-8") as table:
    table.write("dimension,unit,mean,sd,n\nStature,mm,1750,70,500\n")
run("import", "--summary", "table.csv", "--name", "Own", "--age", "all", "--sex", "male")
for command, invocations in calls.items():
    members = split(schema.get(command, []))
    for args in invocations:
        check_json(command, run("--format", "json", *args), members)
        check_csv(command, run("--format", "csv", *args), members)

# What a script does with them: average seeds, see every figure as a number of full precision.
uppers = []
for seed in range(1, 6):
    uppers += [float(v) for v in jq(".[].upper_design_percentile", run("--format", "json", *design, "--seed",
                                                                      str(seed)))]
if len(uppers) != 5 or all(round(v, 1) == v for v in uppers):
    fail(f"design figures are rounded: {uppers}")
print(f"mean Upper Design Percentile of 5 seeds: {sum(uppers) / len(uppers):.5f}")
bounds = jq('.[] | "\\(.percentile)\\(.bound)"',
            run("--format", "json", "to", "--dimension", "Stature", "--value", "1000", "--value", "2500",
                "--dimension", "Weight"))
if bounds != ["0.01<", "99.99>"]:
    fail(f"to bounds {bounds}")
try:
    import pandas
except ImportError:
    print("pandas is not installed: csv read with the csv module only")
else:
    frame = pandas.read_csv(io.StringIO(run("--format", "csv", *design, "--seed", "1")))
    for column in ("upper_design_percentile", "largest_standard_error", "accommodated"):
        if frame[column].dtype.kind != "f":
            fail(f"pandas reads {column} as {frame[column].dtype}")
shutil.rmtree(WORK, ignore_errors=True)
sys.exit(1 if failures else 0)
