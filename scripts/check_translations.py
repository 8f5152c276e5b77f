#!/usr/bin/env python3
"""Fails when a translation file leaves a window text untranslated.

Usage: check_translations.py LUPDATE TS_FILE SOURCE...

Checks the .ts file as it is (no unfinished, vanished or empty translation), then runs lupdate
over the sources into a copy of it, so that a text added to the sources but not yet to the
.ts file (it would show in Polish) fails too, as does an entry the sources no longer have.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET


def messages(path):
    out = {}
    for context in ET.parse(path).getroot().iter("context"):
        name = context.findtext("name")
        for m in context.iter("message"):
            t = m.find("translation")
            forms = t.findall("numerusform") if t is not None else []
            texts = [f.text or "" for f in forms] if forms else [t.text or "" if t is not None else ""]
            kind = t.get("type", "") if t is not None else "missing"
            out[(name, m.findtext("source"))] = (kind, texts)
    return out


def problems(msgs):
    bad = []
    for (context, source), (kind, texts) in sorted(msgs.items()):
        if kind in ("unfinished", "vanished", "obsolete", "missing"):
            bad.append(f"{context}: {source!r} is {kind}")
        elif any(not t.strip() for t in texts):
            bad.append(f"{context}: {source!r} has an empty translation")
    return bad


def main():
    if len(sys.argv) < 4:
        print(__doc__)
        return 2
    lupdate, ts, sources = sys.argv[1], sys.argv[2], sys.argv[3:]
    committed = messages(ts)
    bad = problems(committed)
    with tempfile.TemporaryDirectory() as tmp:
        fresh_path = os.path.join(tmp, os.path.basename(ts))
        shutil.copy(ts, fresh_path)
        run = subprocess.run([lupdate, "-source-language", "pl", "-no-obsolete", "-locations",
                              "none", *sources, "-ts", fresh_path], capture_output=True, text=True)
        if run.returncode != 0:
            print(run.stdout + run.stderr)
            return 1
        fresh = messages(fresh_path)
    for key in sorted(set(fresh) - set(committed)):
        bad.append(f"{key[0]}: {key[1]!r} is in the sources but not in {os.path.basename(ts)}")
    for key in sorted(set(committed) - set(fresh)):
        bad.append(f"{key[0]}: {key[1]!r} is no longer in the sources")
    for line in bad:
        print(line)
    if bad:
        print(f"{len(bad)} problem(s); run the update_translations target and translate")
        return 1
    print(f"{ts}: {len(committed)} texts, all translated")
    return 0


if __name__ == "__main__":
    sys.exit(main())
