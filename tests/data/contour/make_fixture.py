#!/usr/bin/env python3
"""Writes an ANPASS.DAT fixture: python3 make_fixture.py OUT key=value ... [--lines N]."""
import sys

NAMES = ("typ uTyp eps eps1 eps2 eps3 eps4 phi1 phi2 phi3 phi4 r0 r0st r0fl r1fl r2fl "
         "r3fl r1st r2st r3st cyl dg dg2 abf d0 d1 d2 d3 vb bev rb bb err3 sw1 spt r21 "
         "r22 r23 ovdi r11 r12 r13 r31 r32 r33").split()

def main(argv):
    out, *pairs = argv
    lines = 45
    values = {}
    for p in pairs:
        if p.startswith("--lines="):
            lines = int(p.split("=", 1)[1])
            continue
        k, v = p.split("=", 1)
        assert k in NAMES, k
        values[k] = v
    with open(out, "wb") as f:
        for name in NAMES[:lines]:
            f.write((values.get(name, "?") + "\r\n").encode("cp1252"))

if __name__ == "__main__":
    main(sys.argv[1:])
