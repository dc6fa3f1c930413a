#!/usr/bin/awk -f
# Baseline for the benchmark: parses "A & B total 1,250.00" lines and sums
# each agent's share with the default percentages (50/50, 33.3 x 3 rounded to
# 0.1, 25 x 4, 20 x 5; one agent takes the whole amount). Prints one line per
# agent: name, a tab, the sum. No grid, no checks: the cost of just reading.
BEGIN { pct[2] = 50; pct[3] = 33.3; pct[4] = 25; pct[5] = 20 }
{
    low = tolower($0)
    p = index(low, "total")
    if (p == 0) next
    list = substr($0, 1, p - 1)
    amount = substr($0, p + 5)
    gsub(/,/, "", amount)
    amount += 0
    n = split(list, names, "&")
    for (i = 1; i <= n; i++) {
        name = names[i]
        gsub(/^ +| +$/, "", name)
        key = tolower(name)
        if (!(key in shown)) shown[key] = name
        if (n == 1) share = amount
        else if (n == 3) share = sprintf("%.1f", amount * pct[3] / 100) + 0
        else share = sprintf("%.2f", amount * pct[n] / 100) + 0
        sum[key] += share
    }
    grand += amount
}
END {
    printf "Total\t%.2f\n", grand
    for (key in sum) printf "%s\t%.2f\n", shown[key], sum[key]
}
