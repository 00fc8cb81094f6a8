#!/usr/bin/env python3
"""Writes report_after_paste.txt: the text report the window should write for
the shown frame below. Padding is done here independently of the C++ code,
column by column as the report layout lays it down (32/10/10, " |  ",
32/10/8), so the golden file checks the program rather than restating it.

Run from this folder: python3 make_report_golden.py
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "support"))
from report_layout import report_lines, write_report  # noqa: E402

LINE_TEXT = ("VVV DE BJ1SF BJ1SF "
             "AAAA2B964C1EA5564A07A540CCA5C80F1B4000503C7F41FF03E8FFFF8000F3801274699F")

# Value box texts, chosen by hand; 0 and 1 are those of the worked example of
# line 6, 11 is a mode text longer than its column.
VALUES = [
    "Telemetry", "4.3", "150", "3.32", "286", "3.3", "22", "15",
    "0.09", "OFF", "ON", "Mode 5: CW Beacon and Telemetry and Linear Transponder",
    "-600.00", "5.00", "OK", "FAIL", "OFF", "ON", "ON", "OFF",
    "120", "2.5", "142.05", "18", "17", "-12", "35", "-40",
    "60", "3", "4660", "43981", "65535", "OFF", "2", "ON",
    "0", "OFF", "7", "ON", "1", "18", "3", "4",
    "5", "2", "OFF", "4.5",
]


write_report("report_after_paste.txt", report_lines(LINE_TEXT, VALUES))
