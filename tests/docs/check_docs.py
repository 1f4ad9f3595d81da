#!/usr/bin/env python3
"""Keeps README.md and docs/*.md true: every relative link resolves (a #anchor to a heading of the
page it names), and every block marked runnable runs on the built tools and exits 0.

Usage: check_docs.py --source DIR --tools DIR --data DIR [--only PAGE]

A runnable block is a fence opened with ```sh right after the line <!-- runnable -->. A fence
right after <!-- file: NAME --> is saved as NAME for the runnable blocks after it. The blocks of
one page run in order in one scratch folder that holds build/tools (links to the built tools) and
build/run (a copy of the data files), with HOME set to that folder.

The library table of docs/developing.md ("### The libraries") must name every library the CMake
files of the code folders make, in its folder, with exactly the libraries it links.

The tools' manual pages (tools/man/TOOL.1.in) must list every option the tool's --help lists, and
the lines starting with "$ " in a page's EXAMPLES section run the same way, with build/tools on
PATH."""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

LINK = re.compile(r'(?<!!)\[[^\]]*\]\(([^)\s]+)\)|!\[[^\]]*\]\(([^)\s]+)\)')
FENCE = re.compile(r'^(\s*)(```+|~~~+)(.*)$')
MARKER = re.compile(r'^\s*<!--\s*(runnable|file:\s*(\S+))\s*-->\s*$')


def slug(heading):
    """The anchor GitHub gives a heading."""
    text = re.sub(r'`', '', heading.strip().lower())
    text = re.sub(r'[^\w\- ]', '', text)
    return text.replace(' ', '-')


def parse(path):
    """Returns (links, anchors, blocks) of a Markdown page; blocks are (kind, name, text, line)."""
    links, blocks = [], []
    anchors = {}
    lines = open(path, encoding='utf-8').read().split('\n')
    marker = None
    i = 0
    while i < len(lines):
        line = lines[i]
        fence = FENCE.match(line)
        if fence:
            indent, close = len(fence.group(1)), fence.group(2)
            body = []
            start = i + 1
            i += 1
            while i < len(lines) and not lines[i].strip().startswith(close):
                body.append(lines[i][indent:] if lines[i][:indent].isspace() else lines[i].lstrip())
                i += 1
            if marker is not None:
                kind, name = marker
                if kind == 'runnable' and fence.group(3).strip() != 'sh':
                    raise SystemExit(f'{path}:{start}: a runnable block must be a ```sh fence')
                blocks.append((kind, name, '\n'.join(body) + '\n', start))
            marker = None
            i += 1
            continue
        found = MARKER.match(line)
        if found:
            marker = ('runnable', None) if found.group(1) == 'runnable' else ('file', found.group(2))
        elif line.strip():
            marker = None
        if line.startswith('#'):
            name = slug(line.lstrip('#'))
            count = anchors.get(name, 0)
            anchors[name] = count + 1
            if count:
                anchors[f'{name}-{count}'] = 1
        if not line.startswith('    '):
            for m in LINK.finditer(re.sub(r'`[^`]*`', '', line)):
                links.append((m.group(1) or m.group(2), i + 1))
        i += 1
    return links, anchors, blocks


def check_links(source, pages):
    failures = []
    anchor_cache = {}
    for page in pages:
        links, anchors, _ = parse(page)
        anchor_cache[os.path.abspath(page)] = anchors
    for page in pages:
        links, _, _ = parse(page)
        where = os.path.relpath(page, source)
        for target, line in links:
            if re.match(r'^[a-z][a-z0-9+.-]*:', target):
                continue  # http:, mailto: and the like are not checked
            path, _, anchor = target.partition('#')
            full = os.path.normpath(os.path.join(os.path.dirname(page), path)) if path else os.path.abspath(page)
            if not os.path.exists(full):
                failures.append(f'{where}:{line}: link to {target}: no such file')
                continue
            if anchor and full.endswith('.md'):
                if full not in anchor_cache:
                    anchor_cache[full] = parse(full)[1]
                if anchor not in anchor_cache[full]:
                    failures.append(f'{where}:{line}: link to {target}: no heading with that anchor')
    return failures


def scratch_folder(tools, data):
    root = tempfile.mkdtemp(prefix='docs-examples-')
    os.makedirs(os.path.join(root, 'build', 'tools'))
    for name in sorted(os.listdir(tools)):
        path = os.path.join(tools, name)
        if os.path.isfile(path) and os.access(path, os.X_OK):
            os.symlink(path, os.path.join(root, 'build', 'tools', name))
    shutil.copytree(data, os.path.join(root, 'build', 'run'))
    return root


def run_examples(source, pages, tools, data):
    failures = []
    for page in pages:
        blocks = parse(page)[2]
        if not any(kind == 'runnable' for kind, *_ in blocks):
            continue
        where = os.path.relpath(page, source)
        root = scratch_folder(tools, data)
        try:
            for kind, name, text, line in blocks:
                if kind == 'file':
                    with open(os.path.join(root, name), 'w', encoding='utf-8') as f:
                        f.write(text)
                    continue
                commands = [l[2:] for l in text.split('\n') if l.startswith('$ ')]
                script = '\n'.join(commands) + '\n' if commands else text
                env = dict(os.environ, HOME=root)
                run = subprocess.run(['bash', '-e', '-u', '-o', 'pipefail', '-c', script], cwd=root, env=env,
                                     stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
                status = 'ok' if run.returncode == 0 else f'FAILED with status {run.returncode}'
                print(f'{where}:{line}: runnable block {status}')
                if run.returncode != 0:
                    failures.append(f'{where}:{line}: the block exits with status {run.returncode}:\n'
                                    + script + '--- output:\n' + run.stdout.decode(errors='replace'))
        finally:
            shutil.rmtree(root, ignore_errors=True)
    return failures


# The roff escapes the pages' examples use, as the shell must see them.
ROFF_ESCAPES = [('\\-', '-'), ('\\e', '\\'), ('\\(aq', "'"), ('\\(dq', '"'), ('\\&', '')]


def man_examples(page):
    """The commands of a manual page's EXAMPLES section: its lines that start with "$ ", unescaped."""
    commands, in_examples = [], False
    with open(page, encoding='utf-8') as f:
        for line in f.read().split('\n'):
            if line.startswith('.SH'):
                in_examples = line.split(None, 1)[1].strip('"') == 'EXAMPLES' if ' ' in line else False
            elif in_examples and line.startswith('$ '):
                for escaped, plain in ROFF_ESCAPES:
                    line = line.replace(escaped, plain)
                commands.append(line[2:])
    return commands


def check_man_pages(source, tools, data):
    """Each tool's page lists every option its --help does, and its examples run, with the built
    tools on PATH, in a scratch folder."""
    failures = []
    man = os.path.join(source, 'tools', 'man')
    for name in sorted(os.listdir(man)):
        tool = name[:-len('.1.in')]
        page = os.path.join(man, name)
        with open(page, encoding='utf-8') as f:
            text = f.read().replace('\\-', '-')
        helped = subprocess.run([os.path.join(tools, tool), '--help'], stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT).stdout.decode(errors='replace')
        for option in sorted(set(re.findall(r'(?<![\w-])--[a-z][a-z-]*', helped))):
            if not re.search(r'(?<![\w-])' + re.escape(option) + r'(?![\w-])', text):
                failures.append(f'tools/man/{name}: {tool} --help lists {option}, the page does not')
        commands = man_examples(page)
        if not commands:
            failures.append(f'tools/man/{name}: no examples')
            continue
        root = scratch_folder(tools, data)
        try:
            env = dict(os.environ, HOME=root, PATH=os.path.join(root, 'build', 'tools') + os.pathsep + os.environ['PATH'])
            script = '\n'.join(commands) + '\n'
            run = subprocess.run(['bash', '-e', '-u', '-o', 'pipefail', '-c', script], cwd=root, env=env,
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
            print(f'tools/man/{name}: examples {"ok" if run.returncode == 0 else "FAILED"}')
            if run.returncode != 0:
                failures.append(f'tools/man/{name}: the examples exit with status {run.returncode}:\n' + script
                                + '--- output:\n' + run.stdout.decode(errors='replace'))
        finally:
            shutil.rmtree(root, ignore_errors=True)
    return failures


# Outside libraries by the name the table gives them.
OUTSIDE = {'OpenGL::GL': 'GL', 'OpenGL::GLU': 'GLU', 'GLUT::GLUT': 'GLUT', 'CLI11::CLI11': 'CLI11',
           'PkgConfig::CAIRO': 'cairo', 'GIF::GIF': 'giflib', 'Threads::Threads': 'threads'}
CODE_FOLDERS = ['core', 'assets', 'pathsearch', 'octile', 'tools', 'web'] + ['apps/' + n for n in (
    'gridroute', 'tilewalk', 'streamview', 'lookaround')]


def cmake_libraries(source):
    """{library: (folder, set of linked names)} from the code folders' CMakeLists.txt."""
    found = {}
    for folder in CODE_FOLDERS:
        path = os.path.join(source, folder, 'CMakeLists.txt')
        if not os.path.exists(path):
            continue
        text = re.sub(r'#[^\n]*', '', open(path, encoding='utf-8').read())
        for m in re.finditer(r'add_library\(\s*([\w:]+)\s+(STATIC|SHARED|OBJECT)\s+([^)]*)\)', text):
            first = m.group(3).split()[0]
            sub = os.path.dirname(first)
            where = folder + '/' + (sub + '/' if sub and not sub.startswith('$') else '')
            found[m.group(1)] = (where, set())
        for m in re.finditer(r'target_link_libraries\(\s*([\w:]+)\s+([^)]*)\)', text):
            if m.group(1) in found:
                names = [n for n in m.group(2).split() if n not in ('PUBLIC', 'PRIVATE', 'INTERFACE')]
                found[m.group(1)][1].update(OUTSIDE.get(n, n) for n in names)
    return found


def check_library_table(source):
    page = os.path.join(source, 'docs', 'developing.md')
    text = open(page, encoding='utf-8').read()
    if '### The libraries' not in text:
        return [f'{page}: no "### The libraries" table']
    part = text.split('### The libraries', 1)[1]
    table = {}
    for line in part.split('\n'):
        cells = [c.strip() for c in line.strip().strip('|').split('|')]
        if len(cells) == 4 and cells[0].startswith('`'):
            links = set(re.findall(r'`([^`]+)`|\*([^*]+)\*', cells[2]))
            table[cells[0].strip('`')] = (cells[1].strip('`'), {a or b for a, b in links})
        elif table and not line.startswith('|'):
            break
    failures = []
    built = cmake_libraries(source)
    for name, (folder, links) in sorted(built.items()):
        if name not in table:
            failures.append(f'{page}: the library table has no row for {name} ({folder})')
        elif table[name] != (folder, links):
            failures.append(f'{page}: the row of {name} says {table[name][0]} linking {sorted(table[name][1])}; '
                            f'the CMake files say {folder} linking {sorted(links)}')
    for name in sorted(set(table) - set(built)):
        failures.append(f'{page}: the library table names {name}, which no CMake file makes')
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--source', required=True)
    parser.add_argument('--tools', help='folder of the built tools; without it no block runs')
    parser.add_argument('--data', help='folder of the generated data files')
    parser.add_argument('--only', help='check this page alone (links are still resolved everywhere)')
    args = parser.parse_args()
    source = os.path.abspath(args.source)
    docs = os.path.join(source, 'docs')
    pages = [os.path.join(source, 'README.md')] + sorted(
        os.path.join(docs, n) for n in os.listdir(docs) if n.endswith('.md'))
    if args.only:
        pages = [os.path.abspath(args.only)]
    failures = check_links(source, pages)
    if not args.only:
        failures += check_library_table(source)
    if args.tools:
        failures += run_examples(source, pages, os.path.abspath(args.tools), os.path.abspath(args.data))
        if not args.only:
            failures += check_man_pages(source, os.path.abspath(args.tools), os.path.abspath(args.data))
    for failure in failures:
        print(failure, file=sys.stderr)
    print(f'{len(pages)} pages checked, {len(failures)} problems')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
