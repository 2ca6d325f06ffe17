#!/usr/bin/python3
"""Reads the running program's date field over AT-SPI, as a screen reader
does: prints its text once the field is found, then again for each line read
on standard input, until that ends. Used by tests/system/test_echelle_x11.py."""

import sys

from accessibilite import champ_date, texte


def main():
    champ = champ_date()
    if champ is None:
        print("lit-date: no date field on the accessibility bus", file=sys.stderr)
        return 1
    print(texte(champ), flush=True)
    for _ in sys.stdin:
        print(texte(champ), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
