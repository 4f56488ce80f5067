#!/bin/sh
# The whole `celes render` process of a headless 1920x1080 JPEG chart against `kstars --dump` of the
# same size (Debian's kstars), by the two measures that do not depend on the machine's load:
#
#   instructions  one run of each under callgrind (valgrind --tool=callgrind): every instruction
#                 the process executes, the dynamic linker and the libraries included. The same on
#                 every run; celes should take at most a thirtieth of KStars' count.
#   CPU time      user + system time of each process as the kernel accounts it (wait4), the two
#                 programs run in turn, one run of each, RUNS times; the medians are compared.
#                 System time is mostly page faults and mapping libraries; celes should take at
#                 most a fifteenth of KStars' time.
#
# Also prints the minor page faults of each (median) and the peak memory of an 8192x8192 render.
# Without KStars, celes's own figures are printed alone.
#
#   bench/render_vs_kstars.sh [path/to/celes] [runs]
#
# Needs valgrind and python3; GNU time (/usr/bin/time) for the peak memory.
#
# Figures on the 2-core development machine (Debian 12, Qt 6.4.2, libjpeg-turbo 2.1.5, KStars 3.6),
# celes's 1920x1080 planisphere at the current time, 20 runs in turn:
#   instructions  celes  85.0 M   kstars  2,970 to 3,648 M   1/35 to 1/43
#   CPU time      celes  24.8 ms  kstars  1,075 ms           1/43   (page faults 2,983 against 13,530)
# KStars' own count changes from run to run (its threads and timers); celes's is the same to 0.1%.
# Of celes's instructions 49.5 M are the JPEG encoder (quality 100, baseline, 4:2:0, accurate
# integer transform: the cheapest of the three at this quality, see userdata/jpeg_codec.cpp),
# 12.6 M the dynamic linker binding Qt Gui and the 40 libraries it brings, 14.7 M the chart
# (3 M of it loading the faces), 3.7 M reading celes.dat. Merely loading Qt Gui costs a program
# 13 M instructions and 9 ms of CPU time here, a third of celes's.
set -eu

CELES=${1:-build/celes}
RUNS=${2:-20}
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }
command -v python3 >/dev/null || { echo "python3 is not installed" >&2; exit 1; }
[ -x "$CELES" ] || { echo "no celes program at $CELES" >&2; exit 1; }
CELES=$(cd "$(dirname "$CELES")" && pwd)/$(basename "$CELES")

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
# KStars keeps its deep-sky database under the home folder and stops with a message box when that
# folder does not exist; a home of its own keeps the user's settings out of the measurement.
mkdir -p "$WORK/home/.local/share/kstars" "$WORK/runtime"
chmod 700 "$WORK/runtime"
export HOME="$WORK/home" XDG_RUNTIME_DIR="$WORK/runtime" QT_QPA_PLATFORM=offscreen

set -- "$CELES render --size 1920x1080 -o $WORK/celes.jpg"
if command -v kstars >/dev/null; then
    set -- "$@" "kstars --dump $WORK/kstars.jpg --width 1920 --height 1080"
    # The first start builds KStars' database; it is not part of the measurement.
    kstars --dump "$WORK/kstars.jpg" --width 1920 --height 1080 >/dev/null 2>&1 || true
fi

# Instructions: one callgrind run each (KStars takes a minute or two under it). KStars 3.6 now and
# then crashes before it writes its chart; such a run is not counted and is made again.
i=0
for cmd in "$@"; do
    i=$((i + 1))
    for attempt in 1 2 3; do
        rm -f "$WORK/celes.jpg" "$WORK/kstars.jpg"
        # shellcheck disable=SC2086
        valgrind --tool=callgrind --callgrind-out-file="$WORK/callgrind.$i" $cmd >/dev/null 2>&1 || true
        case $i in 1) out=$WORK/celes.jpg ;; *) out=$WORK/kstars.jpg ;; esac
        [ -s "$out" ] && break
        [ "$attempt" = 3 ] && { echo "${cmd%% *} wrote no chart under callgrind" >&2; exit 1; }
    done
done

python3 - "$WORK" "$RUNS" "$@" <<'EOF'
import os, statistics, sys

work, runs, commands = sys.argv[1], int(sys.argv[2]), [c.split() for c in sys.argv[3:]]
names = [c[0].rsplit("/", 1)[-1] for c in commands]

def instructions(path):
    with open(path) as f:
        for line in f:
            if line.startswith("summary:") or line.startswith("totals:"):
                return int(line.split()[1])
    raise SystemExit(f"no instruction count in {path}")

counts = [instructions(f"{work}/callgrind.{i + 1}") for i in range(len(commands))]

# CPU time and page faults: the programs in turn, two warm-up rounds first. A run that fails (KStars
# now and then crashes before writing its chart) is not counted; the rounds go on until each program
# has its runs.
cpu = [[] for _ in commands]
faults = [[] for _ in commands]
crashes = [0 for _ in commands]
devnull = os.open(os.devnull, os.O_RDWR)
round = 0
while min(len(t) for t in cpu) < runs:
    for k, cmd in enumerate(commands):
        if len(cpu[k]) >= runs:
            continue
        # Spawned without a copy of this interpreter (vfork), so the faults counted are the program's.
        pid = os.posix_spawnp(cmd[0], cmd, os.environ,
                              file_actions=[(os.POSIX_SPAWN_DUP2, devnull, 1), (os.POSIX_SPAWN_DUP2, devnull, 2)])
        _, status, usage = os.wait4(pid, 0)
        if status != 0:
            crashes[k] += 1
            if k == 0 or crashes[k] > runs:
                raise SystemExit(f"{names[k]} failed (status {status})")
            continue
        if round >= 2:
            cpu[k].append(usage.ru_utime + usage.ru_stime)
            faults[k].append(usage.ru_minflt)
    round += 1

for k, name in enumerate(names):
    print(f"{name:8} {counts[k] / 1e6:9.1f} M instructions  {statistics.median(cpu[k]) * 1000:8.1f} ms CPU "
          f"(user + system, median of {runs})  {int(statistics.median(faults[k])):6} page faults")
for k, name in enumerate(names):
    if crashes[k]:
        print(f"{name}: {crashes[k]} failed runs not counted")
if len(commands) == 2:
    ir = counts[1] / counts[0]
    tr = statistics.median(cpu[1]) / statistics.median(cpu[0])
    print(f"instructions: celes takes 1/{ir:.1f} of kstars --dump's (target 1/30: {'met' if ir >= 30 else 'NOT met'})")
    print(f"CPU time:     celes takes 1/{tr:.1f} of kstars --dump's (target 1/15: {'met' if tr >= 15 else 'NOT met'})")
EOF

if [ -x /usr/bin/time ]; then
    /usr/bin/time -f "8192x8192 render: peak %M KB, %e s" "$CELES" render --size 8192x8192 -o "$WORK/big.jpg"
fi
