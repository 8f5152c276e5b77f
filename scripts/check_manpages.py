#!/usr/bin/env python3
"""Fails when a manual page and its program's --help disagree.

Usage: check_manpages.py gui PAGE PROGRAM     (ampernik: --help, its options)
       check_manpages.py cli PAGE PROGRAM     (ampernik-cli: --help and COMMAND --help)

The page is the roff source. Its options are the .TP entries of OPTIONS, and for the CLI
each command is a .SS of COMMANDS, named by its first word, whose .TP entries are that
command's options. Every option and command of --help must be on the page, in its place, and
every one on the page must be in --help. The page must also have the sections a reader looks
for (SYNOPSIS, OPTIONS, EXIT STATUS, FILES) and render without a warning from groff.
"""
import os
import re
import shutil
import subprocess
import sys

OPTION = re.compile(r"(?<![\w-])(--?[A-Za-z][\w-]*)")
NEEDED_SECTIONS = ["NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "FILES"]


def plain(roff):
    """A roff line without its font escapes, with its hyphens as typed."""
    text = roff.replace("\\-", "-").replace("\\(em", "-")
    text = re.sub(r"\\f[BIRP]", "", text)
    text = re.sub(r"\\f\[[A-Z]*\]", "", text)
    return text.replace('"', " ")


def page_structure(path):
    """{section: {subsection or "": [options of its .TP entries]}} and the sections' texts."""
    sections = {}
    texts = {}
    section = subsection = None
    lines = open(path, encoding="utf-8").read().split("\n")
    for i, line in enumerate(lines):
        if line.startswith(".SH "):
            section = plain(line[4:]).strip()
            subsection = ""
            sections.setdefault(section, {"": []})
            texts.setdefault(section, "")
        elif line.startswith(".SS ") and section is not None:
            words = plain(line[4:]).split()
            subsection = words[0] if words else ""
            sections[section].setdefault(subsection, [])
            texts[section] += plain(line[4:]) + "\n"
        elif line.startswith(".TP") and section is not None and i + 1 < len(lines):
            tag = plain(lines[i + 1])
            tag = re.sub(r"^\.[A-Z]+\s*", "", tag)
            # The tag names the options; what follows a blank is its argument.
            sections[section][subsection] += [
                m for m in OPTION.findall(tag) if m.startswith("-")
            ]
        elif section is not None:
            texts[section] += plain(line) + "\n"
    return sections, texts


def help_text(program, args):
    env = dict(os.environ, LANGUAGE="", LC_ALL="C.UTF-8", LANG="C.UTF-8")
    r = subprocess.run([program] + args + ["--help"], capture_output=True, text=True, env=env,
                       timeout=60)
    if r.returncode != 0:
        sys.exit(f"{program} {' '.join(args)} --help exited {r.returncode}: {r.stderr}")
    return r.stdout


def help_options(text):
    """The options of a help text: the first column of its indented lines that start with -."""
    found = []
    for line in text.splitlines():
        if not re.match(r"^\s+-", line):
            continue
        column = re.split(r"\s{2,}", line.strip())[0]
        for token in re.split(r"[\s,]+", column):
            if token.startswith("-") and OPTION.fullmatch(token):
                found.append(token)
    return found


def cli_commands(text):
    commands, inside = [], False
    for line in text.splitlines():
        if re.match(r"^\S.*:\s*$", line):
            inside = line.strip() == "Subcommands:"
            continue
        m = re.match(r"^\s+([a-z][\w-]*)\s", line)
        if inside and m:
            commands.append(m.group(1))
    return commands


def cli_positionals(text):
    names, inside = [], False
    for line in text.splitlines():
        if re.match(r"^\S.*:\s*$", line):
            inside = line.strip() == "Positionals:"
            continue
        m = re.match(r"^\s+([a-z][\w-]*)\s", line)
        if inside and m:
            names.append(m.group(1))
    return names


def compare(what, on_page, in_help, problems):
    for o in sorted(set(in_help) - set(on_page)):
        problems.append(f"{what}: {o} is in --help but not on the page")
    for o in sorted(set(on_page) - set(in_help)):
        problems.append(f"{what}: {o} is on the page but not in --help")


def check_rendering(path, problems):
    man = shutil.which("man")
    if not man:
        return
    env = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80")
    r = subprocess.run([man, "--warnings", "-E", "UTF-8", "-l", path], capture_output=True,
                       text=True, env=env, timeout=60)
    if r.returncode != 0 or r.stderr.strip():
        problems.append(f"man --warnings: {r.stderr.strip() or 'exit ' + str(r.returncode)}")


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("gui", "cli"):
        sys.exit(__doc__)
    kind, page, program = sys.argv[1:]
    sections, texts = page_structure(page)
    problems = []
    for s in NEEDED_SECTIONS:
        if s not in sections:
            problems.append(f"the page has no {s} section")
    if "EXIT STATUS" in sections and not re.search(r"\b0\b", texts.get("EXIT STATUS", "")):
        problems.append("EXIT STATUS names no status")
    options = sections.get("OPTIONS", {}).get("", [])

    if kind == "gui":
        text = help_text(program, ["--lang", "en"])
        compare("options", options, help_options(text), problems)
    else:
        top = help_text(program, [])
        compare("options", options, help_options(top), problems)
        commands = cli_commands(top)
        on_page = sections.get("COMMANDS", {})
        compare("commands", [c for c in on_page if c], commands, problems)
        for c in commands:
            if c not in on_page:
                continue
            text = help_text(program, [c])
            # The options every command has are the page's OPTIONS.
            own = [o for o in help_options(text) if o not in options]
            compare(f"{c}", on_page[c], own, problems)
            for p in cli_positionals(text):
                heading = [ln for ln in texts["COMMANDS"].splitlines() if ln.startswith(c + " ")]
                if not heading or p.upper() not in heading[0]:
                    problems.append(f"{c}: its argument {p.upper()} is not in its heading")
    check_rendering(page, problems)
    for p in problems:
        print(f"{page}: {p}")
    if problems:
        sys.exit(1)
    print(f"{page}: in step with {os.path.basename(program)} --help")


if __name__ == "__main__":
    main()
