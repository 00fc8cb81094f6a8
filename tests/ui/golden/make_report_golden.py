#!/usr/bin/env python3
"""Writes report_after_paste.txt: the text report the window must write after
the sample log's first frame has been pasted and is shown.

The value texts are not taken from the window: they are the first record of
the batch decoder's display-text golden file (../../cli/golden/
beacons-display.csv), which decodes the same frame. The padding is done here,
column by column as the report layout lays it down (32/10/10, " |  ",
32/10/8), independently of the C++ code.

Run from this folder: python3 make_report_golden.py
"""

import csv
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "support"))
from report_layout import FIELDS, report_lines, write_report  # noqa: E402

# The third line of samples/beacons.txt, as the window's tests paste it.
LINE_TEXT = ("BJ1SGXW2FTLMDEAAAA2B0V6CAFBT4CI3RAR52A3490AB1A3D5B5R565A5054ABT3E"
             "9T7D300F1B49MRET5639I391FFA400AF836012B8A05F40394F204A5AR")

with open("../../cli/golden/beacons-display.csv", newline="") as table:
    rows = list(csv.reader(table))
header, first = rows[0], rows[1]
assert header[1:] == [caption for caption, _ in FIELDS]
VALUES = first[1:]

write_report("report_after_paste.txt", report_lines(LINE_TEXT, VALUES))
