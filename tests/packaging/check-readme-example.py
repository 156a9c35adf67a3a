#!/usr/bin/python3
"""Checks that the README's C++ interface section quotes the example program
word for word: its first cpp block is the file's text.

    check-readme-example.py README.md EXAMPLE.cpp
"""

import sys

HEADING = "## C++ interface"


def quoted_block(readme):
    lines = readme.splitlines(keepends=True)
    try:
        start = next(i for i, line in enumerate(lines) if line.rstrip("\n") == HEADING)
        opening = next(i for i in range(start + 1, len(lines)) if lines[i].rstrip("\n") == "```cpp")
        closing = next(i for i in range(opening + 1, len(lines)) if lines[i].rstrip("\n") == "```")
    except StopIteration:
        sys.exit("README.md: no %r section with a cpp block" % HEADING)
    return "".join(lines[opening + 1:closing])


def main():
    readme_path, example_path = sys.argv[1:3]
    with open(readme_path, encoding="utf-8") as f:
        block = quoted_block(f.read())
    with open(example_path, encoding="utf-8") as f:
        example = f.read()
    if block != example:
        sys.exit("README.md's %r block differs from %s" % (HEADING, example_path))
    print("README.md quotes %s" % example_path)


if __name__ == "__main__":
    main()
