#!/usr/bin/env python3
"""Checks that every library links only what the README's layer table allows, and includes only headers of
libraries it links.

The table in the README's Layout section lists the libraries lowest first; a library may link only the
libraries its row names, and those must stand above it in the table (lower layers). The build writes what
each library really links into zq_libraries.txt."""
import os
import re
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
# Our own programs and tests may link anything.
FREE_FOLDERS = ('tests', 'tools', 'bench')


def read_table(readme):
    text = open(readme, encoding='utf-8').read()
    layout = text[text.index('## Layout'):]
    rows = []
    for line in layout.splitlines():
        if not line.startswith('|'):
            if rows:
                break
            continue
        cells = [c.strip() for c in line.strip().strip('|').split('|')]
        names = re.findall(r'`([^`]+)`', cells[0])
        if not names:
            continue  # header and rule lines
        if 'every library above' in cells[-1]:
            rows.append((names[0], [r[0] for r in rows]))
        else:
            rows.append((names[0], re.findall(r'`([^`]+)`', cells[-1])))
    return rows


def read_libraries(path):
    libs = {}
    for line in open(path, encoding='utf-8'):
        name, folder, sources, links, interface = line.rstrip('\n').split('|')
        folder_abs = os.path.join(ROOT, folder)
        files = [s if os.path.isabs(s) else os.path.normpath(os.path.join(folder_abs, s))
                 for s in sources.split(';') if s]
        deps = [re.sub(r'^\$<LINK_ONLY:(.*)>$', r'\1', d) for d in links.split(';') if d]
        # Private links of a static library pass on as $<LINK_ONLY:...>: linked, but their headers are not.
        public = [d for d in interface.split(';') if d and not d.startswith('$<LINK_ONLY:')]
        libs[name] = {'folder': folder, 'files': files, 'links': deps, 'public': public}
    return libs


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, 'build', 'test')
    libs = read_libraries(os.path.join(build, 'zq_libraries.txt'))
    table = read_table(os.path.join(ROOT, 'README.md'))
    problems = []

    order = {}
    for index, (name, allowed) in enumerate(table):
        if name in order:
            problems.append(f'{name} stands twice in the table')
        order[name] = index
        for other in allowed:
            if other not in order:
                problems.append(f'{name} may link {other}, which does not stand below it in the table')

    ours = {n for n, lib in libs.items()
            if n != 'zq_pch' and not lib['folder'].split('/')[0] in FREE_FOLDERS}
    allowed = dict(table)
    for name in sorted(ours):
        if name not in allowed:
            problems.append(f'{name} ({libs[name]["folder"]}) is missing from the table')
    for name in sorted(ours & allowed.keys()):
        for dep in libs[name]['links']:
            if dep in libs and dep not in allowed[name]:
                problems.append(f'{name} links {dep}, which its row does not allow')

    # The headers a library may include: its own, those of what it links, and what those pass on publicly.
    def visible(name):
        seen = {name}
        todo = [d for d in libs[name]['links'] if d in libs]
        while todo:
            dep = todo.pop()
            if dep not in seen:
                seen.add(dep)
                todo += [d for d in libs[dep]['public'] if d in libs]
        return seen

    owners = {}
    for name in ours:
        for f in libs[name]['files']:
            if f.endswith('.h'):
                owners.setdefault(os.path.basename(f), set()).add(name)
    include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
    for name in sorted(ours):
        reach = visible(name)
        for f in libs[name]['files']:
            if not os.path.exists(f):
                continue
            for header in include.findall(open(f, encoding='utf-8', errors='replace').read()):
                found = owners.get(os.path.basename(header))
                if found and not found & reach:
                    rel = os.path.relpath(f, ROOT)
                    problems.append(f'{rel} includes {header} of {"/".join(sorted(found))}, '
                                    f'which {name} does not link')

    for p in problems:
        print('layering:', p)
    if not problems:
        print(f'layering: {len(ours)} libraries keep to the table')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
