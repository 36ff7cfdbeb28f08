# The benchmark's table from lines "PROGRAM mapped_ms drawn_ms closed_ms exit_code cpu_ms
# peak_rss_kb private_dirty_kb": per program, min / median / max of the drawn time, the medians
# of the rest, and the medians as ratios to the floor's; then the notice's medians as ratios to
# yad's, to the minimal Qt program's (floor-qt) and to the themed Win32 dialog's (themed), where
# those ran.
#   awk -v programs="NAME..." -f bench/table.awk RESULTS        (the floor is named "floor")
function sorted(values, n,    i, j, t) {
    for (i = 2; i <= n; i++) for (j = i; j > 1 && values[j - 1] > values[j]; j--) { t = values[j]; values[j] = values[j - 1]; values[j - 1] = t }
}
function stat(name, column,    n, i, values) {
    n = 0
    for (i = 1; i <= rows; i++) if (who[i] == name) values[++n] = data[i, column]
    if (n == 0) return "-"
    sorted(values, n)
    median[name, column] = (n % 2) ? values[(n + 1) / 2] : (values[n / 2] + values[n / 2 + 1]) / 2
    return sprintf("%g / %g / %g", values[1], median[name, column], values[n])
}
{ rows++; who[rows] = $1; for (c = 2; c <= 8; c++) data[rows, c] = $c; if ($5 != 0) bad[$1]++ }
END {
    split(programs, list, " ")
    stat("floor", 2); stat("floor", 3); stat("floor", 6)
    print "| program | runs | drawn ms (min / median / max) | mapped ms | closed ms | CPU ms | peak RSS MB | private dirty MB | drawn / floor | mapped / floor | CPU / floor |"
    print "|---|---|---|---|---|---|---|---|---|---|---|"
    for (k = 1; k in list; k++) {
        p = list[k]; runs = 0
        for (i = 1; i <= rows; i++) if (who[i] == p) runs++
        d = stat(p, 3); stat(p, 2); stat(p, 4); stat(p, 6); stat(p, 7); stat(p, 8)
        printf "| %s | %d%s | %s | %g | %g | %g | %.1f | %.1f | %.2f | %.2f | %.2f |\n", p, runs, bad[p] ? " (" bad[p] " non-zero exits)" : "", d,
            median[p, 2], median[p, 4], median[p, 6], median[p, 7] / 1024, median[p, 8] / 1024,
            median[p, 3] / median["floor", 3], median[p, 2] / median["floor", 2], median[p, 6] / median["floor", 6]
    }
    for (k = 1; k in list; k++) {
        p = list[k]
        if (p != "yad" && p != "floor-qt" && p != "themed" || !(("notice", 3) in median)) continue
        printf "\nnotice / %s: drawn %.2f, mapped %.2f, CPU %.2f, peak RSS %.2f, private dirty %.2f\n", p, median["notice", 3] / median[p, 3],
            median["notice", 2] / median[p, 2], median["notice", 6] / median[p, 6], median["notice", 7] / median[p, 7], median["notice", 8] / median[p, 8]
    }
}
