#!/usr/bin/env python3
"""Generates import text for the benchmarks.

    gen_input.py LINES AGENTS SEED OUTPUT

Every line names 1 to 5 distinct agents joined by " & ", then "total" and an
amount with two decimals; amounts of 1,000 and more carry a thousands
separator about half of the time. Every one of the AGENTS names occurs at
least once (when LINES allows). The same arguments give the same file.
"""
import random
import sys

FIRST = [
    "Ann", "Bob", "Cy", "Dana", "Eli", "Fay", "Gus", "Hana", "Ivo", "Jade",
    "Kai", "Lea", "Milo", "Nora", "Otis", "Pia", "Quin", "Rosa", "Sven", "Tess",
    "Uma", "Vito", "Wren", "Xena", "Yves", "Zoe", "Abel", "Bea", "Cato", "Dora",
    "Emil", "Flo", "Gina", "Hugo", "Iris", "Jon", "Kira", "Lars", "Mina", "Ned",
]
SYLLABLES = [
    "ba", "ke", "ri", "mo", "su", "la", "ne", "vi", "do", "pe",
    "ra", "gi", "ho", "ze", "wu", "fa", "ci", "ly", "ma", "sor",
]
# 20 x 20 x 20 surnames
SURNAMES = [(a + b + c).capitalize() for a in SYLLABLES for b in SYLLABLES for c in SYLLABLES]
MAX_AGENTS = len(FIRST) * len(SURNAMES)
# Share of lines by agent count 1..5.
COUNT_WEIGHTS = [30, 30, 20, 10, 10]
KEYWORDS = ["total", "total", "total", "Total", "TOTAL"]


def agent_name(i):
    return FIRST[i % len(FIRST)] + " " + SURNAMES[i // len(FIRST)]


def amount_text(rng):
    cents = rng.randrange(1, 10_000_000)  # 0.01 .. 99,999.99
    whole, frac = divmod(cents, 100)
    if whole >= 1000 and rng.random() < 0.5:
        return f"{whole:,}.{frac:02d}"
    return f"{whole}.{frac:02d}"


def main(argv):
    if len(argv) != 5:
        sys.stderr.write(__doc__)
        return 2
    lines, agents, seed, output = int(argv[1]), int(argv[2]), int(argv[3]), argv[4]
    if not 1 <= agents <= MAX_AGENTS:
        sys.stderr.write(f"AGENTS must be 1..{MAX_AGENTS}\n")
        return 2
    rng = random.Random(seed)
    # A random choice of names from the pool, so that column order differs
    # from first-met order.
    names = [agent_name(i) for i in rng.sample(range(MAX_AGENTS), agents)]
    counts = rng.choices(range(1, 6), weights=COUNT_WEIGHTS, k=lines)
    out = []
    for line_no in range(lines):
        n = min(counts[line_no], agents)
        picked = rng.sample(range(agents), n)
        # The first lines name every agent once.
        if line_no < agents and line_no not in picked:
            picked[0] = line_no
        line = " & ".join(names[j] for j in picked)
        out.append(f"{line} {rng.choice(KEYWORDS)} {amount_text(rng)}\n")
    with open(output, "w", encoding="utf-8", newline="\n") as f:
        f.writelines(out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
