#!/usr/bin/env python3
"""Writes the five texts the program carries inside itself.

    tools/make_help_texts.py [OUT_FOLDER]     (default: resources/help)

The four help texts (A, X, E, B) explain the columns and symbols of the day's
reports; SimoDump.Lst is the sample post-time schedule written at every start
and replaced by the day's own schedule lines. All five are code page 437 text
with CR LF line ends and have fixed sizes, which the program's tests check:

    A-Report.HLP  3054   (X-Report.HLP is the same text)
    E-Report.HLP  6143
    B-Report.HLP  2135
    SimoDump.Lst  4074   (97 races at 11 tracks, 40 characters a line)

Each help text starts with a line holding its own file name and ends with the
publisher's boxed banner. The body is padded with blank lines (and, for an odd
byte count, one trailing space) just before the banner to reach its size.
"""
import pathlib
import sys

SIZES = {"A-Report.HLP": 3054, "X-Report.HLP": 3054, "E-Report.HLP": 6143,
         "B-Report.HLP": 2135, "SimoDump.Lst": 4074}

BANNER = [
    "",
    "        ╔══════════════════════════════════════════════════════╗",
    "        ║                 MARROWFEN  REPORTS                   ║",
    "        ║       QUARNELL  ·  the handicapper's daily file      ║",
    "        ╚══════════════════════════════════════════════════════╝",
]

def place(*items, width=80):
    """A line with each text at its 1-based column (later items overwrite)."""
    line = [" "] * width
    for col, text in items:
        for i, ch in enumerate(text):
            if col - 1 + i < width:
                line[col - 1 + i] = ch
    return "".join(line).rstrip()


def a_caption():
    return place((1, " # Horse"), (22, "│Pace"), (32, "│Final figures"), (53, "│Cmp 2 3 4"),
                 (63, "│ ML     A    X  │"))


def a_header():
    return ("─" * 21 + "┬" + "─" * 9 + "┬" + "─" * 20 + "┬" + "─" * 9 + "┬" + "─" * 6
            + "──┬────┬─" + "─┐")


def a_entry(num, name, pace, figs, cmp, ml, odds1, odds2):
    return f"{num:2d} {name:<18}│{pace}│{figs}│{cmp}│{ml:<5} {odds1} {odds2} │"


def a_footer():
    return ("─" * 21 + "┴" + "─" * 9 + "┴" + "─" * 20 + "┴" + "─" * 9 + "┴" + "─" * 16 + "┘")


def perf(date, trk, rs, cd, dist, pace, fin, graph, bt, nb, strength):
    return (f"│{date} │{trk} {rs:>3} {cd} {dist:<5} {pace} {fin:>3}  │{graph}│"
            f" {bt:2d}/{nb:2d} {strength}│")


def graph(fin, par):
    cells = [" "] * 21
    col = max(0, min(20, (fin - 40) // 3))
    ref = max(0, min(20, (par - 40) // 3))
    for i in range(col):
        cells[i] = "─"
    if ref != col:
        cells[ref] = "|"
    cells[col] = "■"
    return "".join(cells)


def annotate(items):
    """Arrow lines under a sample line: items are (column, label, bracket),
    from the rightmost column to the leftmost; a bracket "└──┬──┘" joins a
    few columns into one arrow at its junction."""
    lines = []
    pending = []
    for col, _, bracket in items:
        pending.append(col + bracket.index("┬") if bracket else col)
    starts = [col for col, _, _ in items]
    for i, (col, label, bracket) in enumerate(items):
        parts = [(c, "│") for c in starts[i + 1:]]
        if bracket:
            lines.append(place(*([(c, "│") for c in starts[i + 1:]] + [(col, bracket)])))
            col = pending[i]
            parts = [(c, "│") for c in starts[i + 1:]]
        parts.append((col, "└ " + label))
        lines.append(place(*parts))
    return lines


TOP = "┌────────┬───────"
CAPTION = place((1, "│"), (10, "│"), (11, "trk"), (16, "rs"), (19, "cd"), (22, "dist"),
                (28, "E  M  L"), (37, "fin"), (43, "graph"), (66, "bt/nb"), (72, "strength"))
BOTTOM = "└────────┴────────────┘"

A_TEXT = [
    " A-Report.HLP  ·  X-Report.HLP          How to read the A and X reports",
    "┌────────────────────────────────────────────────────────────────────────┐",
    "│ The A report lists every race of one track, one line for each horse.   │",
    "│ The X report is its partner: the same table for the same track, with   │",
    "│ the horses ranked by their late pace instead of their final figures.   │",
    "└────────────────────────────────────────────────────────────────────────┘",
    "",
    a_caption(),
    a_header(),
    a_entry(4, "Copper Lantern", "82*76 71+", "71. 74- 78~ 80  82/ ", " *  +  * ", " 5-2",
            " 2.5", " 3.0"),
    place((2, "^"), (4, "^"), (23, "^"), (33, "^"), (55, "^"), (65, "^"), (73, "^"), (78, "^")),
    place((2, "│"), (4, "│"), (23, "│"), (33, "│"), (55, "│"), (65, "│"), (68, "odds └────┘")),
    place((2, "│"), (4, "│"), (23, "│"), (33, "│"), (55, "│"), (65, "└ morning line")),
    place((2, "│"), (4, "│"), (23, "│"), (33, "│"), (55, "└ comparisons")),
    place((2, "│"), (4, "│"), (23, "│"), (33, "└ five final speed figures")),
    place((2, "│"), (4, "│"), (23, "└ pace ratings: early, middle, late")),
    place((2, "│"), (4, "└ the horse's name")),
    place((2, "└ program number")),
    "",
    " PACE  Three ratings taken from the horse's recent five races: for the",
    "       early third, the middle third and the late third of a race. A",
    "       higher rating is a faster pace. The mark after a rating is a star",
    "       or a plus when the horse leads the field in that third.",
    "",
    " FINAL FIGURES  The five latest final speed figures, listed from the",
    "       oldest on the left to the newest on the right. Blank places stand",
    "       for races the horse has not run yet.",
    "",
    " SYMBOLS after a figure:",
    "     .   the race was run on a sloppy or muddy track",
    "     -   the race was run on the turf",
    "     ~   a change of distance around one mile (sprint to route or back)",
    "     /   the next race came after a gap of 90 days or more",
    "",
    " STAR AND PLUS  * marks the best and + the second best horse of the",
    "       race in a category. The three comparison columns 2, 3 and 4",
    "       compare the horses over their last two, last three and last four",
    "       races; a horse starred in all three has been the best of the",
    "       field however far back you look.",
    "",
    " ML    The morning line of the track's own odds maker.",
    "",
    " ODDS  The two columns at the right are odds to one: the A rating line",
    "       and the X rating line. Their chances add up to one in each race.",
    "       When a horse is scratched, mark its line with \"!\" in the editor",
    "       (ScratchX): the line is removed and both columns are rescaled to",
    "       the horses left, so the chances add up to one again.",
    "",
    " The X report is not checked for printing when the list is built; check",
    " it by hand to print it beside its A report.",
]

E_TEXT = [
    " E-Report.HLP                          How to read the E report",
    "┌────────────────────────────────────────────────────────────────────────┐",
    "│ The E report shows, race by race, one block of lines for each horse:   │",
    "│ its latest races, newest first, with pace ratings and a graph of its   │",
    "│ final speed figures. The options set how many race lines are kept.     │",
    "└────────────────────────────────────────────────────────────────────────┘",
    "",
    " ONE HORSE'S BLOCK, ANNOTATED",
    "",
    place((3, "days since the last race")),
    place((3, "│"), (7, "age and sex"), (20, "program number, name and trainers")),
    place((3, "│"), (7, "│"), (20, "│")),
    TOP[:2] + "┴" + TOP[3:6] + "┴" + TOP[7:] + "  4 COPPER LANTERN        Tr: M.Hollin (was D.Arbel)",
    "│ 21d 4c │ Kee 6.0f   claiming 25000    ML  5-2",
    CAPTION,
    perf("12Oct25", "Kee", "+3", "ft", "6.0f", "82 76 71", 78, graph(78, 84), 5, 3, "75 80 77"),
    *annotate([(72, "c", "└──┬───┘"), (70, "b", ""), (67, "a", ""), (57, "reference line", ""),
               (55, "the figure on the graph", ""), (39, "final speed figure", ""),
               (28, "pace ratings E M L", "└──┬──┘"), (22, "distance, T for turf", ""),
               (19, "track condition", ""), (16, "relative track speed", ""),
               (11, "track of that race", ""), (2, "date of that race", "")]),
    place((1, "│"), (10, "│"), (15, "·  ·  ·  63 days away  ·  ·  ·"), (51, "<- a gap line")),
    BOTTOM + "  <- the end of the block",
    "",
    "   a horses beaten      b horses not beaten      c race-strength triplet",
    "",
    " DAYS SINCE  Days since the horse's last race; 90 or more is a layoff.",
    "",
    " AGE AND SEX  The age in years and c colt, f filly, g gelding, h horse,",
    "       m mare, r ridgling.",
    "",
    " TRAINERS  The present trainer; \"was\" names the trainer of the last race",
    "       when the horse has changed stables since.",
    "",
    " DATE AND TRACK  The day of that race and the code of the track where it",
    "       was run, as in the track groups of the options.",
    "",
    " RS  Relative track speed of that day: plus when the track ran faster",
    "       than its par, minus when slower, in figure points.",
    "",
    " CD  Track condition: ft fast, gd good, sy sloppy, my muddy, sl slow,",
    "       hy heavy; on the turf fm firm, yl yielding, sf soft.",
    "",
    " DIST  Distance in furlongs; a T behind it marks a turf race.",
    "",
    " E M L  Pace ratings of the early, middle and late third of the race.",
    "",
    " FIN  The final speed figure of the race.",
    "",
    " GRAPH  The final figure drawn as a bar against the reference line |,",
    "       which stands at the par of today's race: a bar that reaches past",
    "       the line is a race better than today's par. Each step of the bar",
    "       is three figure points, from 40 at the left edge.",
    "",
    " BT/NB  Horses beaten and horses not beaten in that race; a winner has",
    "       nobody left unbeaten.",
    "",
    " STRENGTH  The race-strength triplet: the pace, the final figure and the",
    "       class of the field that the horse met in that race.",
    "",
    " GAP LINES  A dotted line between two races shows a time away from the",
    "       races of 45 days or more.",
    "",
    " A WORKED EXAMPLE",
    "",
    TOP + "  7 HARBOUR SIGNAL          Tr: P.Quill",
    "│ 35d 5g │ Kee 8.5f   allowance         ML  3-1",
    CAPTION,
    perf("16Oct25", "Kee", "-2", "ft", "8.5f", "79 81 84", 86, graph(86, 82), 8, 0, "80 84 82"),
    perf("20Sep25", "CDx", "+1", "gd", "8.0f", "77 80 79", 81, graph(81, 82), 5, 2, "78 81 80"),
    place((1, "│"), (10, "│"), (15, "·  ·  ·  58 days away  ·  ·  ·")),
    perf("24Jul25", "Kee", "+4", "fm", "8.5fT", "74 75 80", 77, graph(77, 82), 4, 5, "76 79 78"),
    perf("29Jun25", "Bel", "-1", "ft", "7.0f", "80 77 72", 73, graph(73, 82), 2, 7, "77 76 79"),
    BOTTOM,
    "",
    " Harbour Signal won his last race with a final figure of 86, past the",
    " reference line, and beat all eight rivals. His late pace rating has",
    " risen race by race, and he ran on the turf before his time away. He",
    " comes back 35 days after his last race with the same trainer, over",
    " the same distance at the same track.",
    "",
    " KEEPING FEWER LINES",
    "",
    " The options choose how many race lines each horse keeps (1 to 14).",
    " With fewer lines chosen, each block keeps its header, its first lines",
    " (the newest races) with the gap lines between them, and its bottom",
    " line; the older races are left out of the list's copy of the report.",
    " The full report is kept beside it and comes back when more lines are",
    " chosen; the day's file always keeps every line.",
    "",
    " NOTES AND WORKS  Under each race line a note tells the trip, the",
    "       jockey, the weight and the odds; the works line at the end of",
    "       the block lists the latest morning workouts.",
    "",
    " THE RACE HEADER",
    "",
    " Above the first block of each race a double box names the track, the",
    " race number, the distance and surface, the kind of race with its purse",
    " or claiming price, and the post time. Under it stands the par of the",
    " race: the final figure that the winners of such races usually run. It",
    " is the figure at which the reference line of every graph stands.",
    "",
    " READING A RACE",
    "",
    " Look first at the newest race line of each horse and compare its final",
    " figure with the par. Then look down the block: a horse whose bars reach",
    " the reference line again and again is more reliable than one that did",
    " it once. The pace ratings show how the race may be run: several high",
    " early ratings promise a fast early pace, which helps the horses with",
    " high late ratings. The strength triplet tells whether a good figure",
    " came against a strong field or a weak one, and the relative track",
    " speed whether the track itself made the figures look better or worse.",
]

B_TEXT = [
    " B-Report.HLP                          How to read the B report",
    "┌────────────────────────────────────────────────────────────────────────┐",
    "│ The B report is the one-race summary: under the boxed race header it   │",
    "│ lists the field with its odds and shows the leading horses' latest     │",
    "│ races in the blocks of the E report (see E-Report.HLP).                │",
    "└────────────────────────────────────────────────────────────────────────┘",
    "",
    "╔" + "═" * 70 + "╗",
    "║" + " Kee  Race 5   8.5f dirt   allowance   post 3:12".ljust(70) + "║",
    "╚" + "═" * 70 + "╝",
    TOP + "  7 HARBOUR SIGNAL          Tr: P.Quill",
    "│ 35d 5g │ Kee 8.5f   allowance         ML  3-1",
    perf("16Oct25", "Kee", "-2", "ft", "8.5f", "79 81 84", 86, graph(86, 82), 8, 0, "80 84 82"),
    perf("20Sep25", "CDx", "+1", "gd", "8.0f", "77 80 79", 81, graph(81, 82), 5, 2, "78 81 80"),
    BOTTOM,
    "",
    " The header names the track, the race number, the distance and surface,",
    " the kind of race and the post time. Each block reads as in the E",
    " report: days since the last race and age and sex on the left, then the",
    " race lines with date, track, relative speed, condition, distance, the",
    " three pace ratings, the final figure and its graph against today's par,",
    " horses beaten and not beaten, and the race-strength triplet.",
    "",
    " The odds table of the field reads as in the A report (A-Report.HLP):",
    " the two odds columns at the right are rescaled by the editor when a",
    " scratched horse is marked with \"!\". Only the leading horses of the",
    " field get a block here; the E report of the same race shows them all.",
    " The B reports are listed in blocks of 15, one block for each track.",
    " They are shown when kind B is chosen in the options (ReportKinds).",
]


def crlf(lines):
    return b"".join(line.rstrip().encode("cp437") + b"\r\n" for line in lines)


def help_text(lines, size):
    head = crlf(lines)
    tail = crlf(BANNER)
    missing = size - len(head) - len(tail)
    if missing < 0:
        raise SystemExit(f"help text too long by {-missing} bytes: {lines[0]!r}")
    pad = b"\r\n" * (missing // 2)
    if missing % 2:
        head = head[:-2] + b" \r\n"
    data = head + pad + tail
    assert len(data) == size
    return data


# Schedule: (track, first post h, m, minutes between races, races, distances)
TRACKS = [
    ("Aqu", 12, 20, 29, 9), ("Tam", 12, 26, 27, 9), ("GPx", 12, 35, 30, 9),
    ("Pim", 12, 45, 31, 9), ("Mth", 12, 50, 28, 9), ("Bel", 13, 5, 30, 9),
    ("Del", 13, 10, 29, 9), ("Kee", 13, 12, 33, 9), ("WOx", 13, 15, 32, 9),
    ("CDx", 13, 30, 31, 8), ("SAx", 15, 30, 30, 8),
]
DISTANCES = ["6.0f", "8.5f", "5.5f", "7.0f", "8.0f", "6.5f", "9.0f", "5.0f", "8.3f"]


def schedule():
    races = []
    for t, (code, hour, minute, step, count) in enumerate(TRACKS):
        for r in range(count):
            start = hour * 60 + minute + r * step
            dist = DISTANCES[(r * 3 + t) % len(DISTANCES)]
            turf = "T" if (r + t) % 4 == 3 and dist != "5.0f" else " "
            races.append((start, t, r + 1, code, dist, turf))
    races.sort()
    out = b""
    for start, _, number, code, dist, turf in races:
        hour, minute = divmod(start, 60)
        hour = (hour - 1) % 12 + 1
        line = f"{hour}:{minute:02d}".rjust(13) + f" - {number:2d} {code}  -  {dist:>4} {turf}"
        line = line.ljust(40)
        assert len(line) == 40
        out += line.encode("ascii") + b"\r\n"
    assert len(races) == 97
    return out


def main():
    out = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "resources/help")
    out.mkdir(parents=True, exist_ok=True)
    texts = {
        "A-Report.HLP": help_text(A_TEXT, SIZES["A-Report.HLP"]),
        "E-Report.HLP": help_text(E_TEXT, SIZES["E-Report.HLP"]),
        "B-Report.HLP": help_text(B_TEXT, SIZES["B-Report.HLP"]),
        "SimoDump.Lst": schedule(),
    }
    texts["X-Report.HLP"] = texts["A-Report.HLP"]
    for name, data in texts.items():
        assert len(data) == SIZES[name], (name, len(data))
        (out / name).write_bytes(data)


if __name__ == "__main__":
    main()
