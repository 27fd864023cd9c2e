#!/usr/bin/python3
# Compares a bot sweep (perfect and unsteady hand, docs/bot.md) with the table of assets/levels/README.md:
#   scripts/dev/check-sweep.py perfect.md unsteady.md assets/levels/README.md
import sys
def rows(path):
    out = {}
    for line in open(path):
        c = [x.strip() for x in line.strip().strip('|').split('|')]
        if len(c) > 2 and c[0].startswith('l') and c[0][1:].isdigit():
            out[c[0]] = c
    return out
p, u, r = rows(sys.argv[1]), rows(sys.argv[2]), rows(sys.argv[3])
bad = 0
for lv, row in r.items():
    want = p[lv][:6] + [u[lv][2], u[lv][3]]
    if row != want:
        print(lv, row, want); bad += 1
print(len(r), "levels,", bad, "differ")
sys.exit(bad > 0)
